/*
 * Edits the trigger table through a grid whose cells are the working copy: the table is loaded
 * into text cells, list choices rewrite those cells, and OnOK parses them back. A click on a cell
 * or a column title records the target in m_bWholeColumn, m_nTargetColumn and m_nRow; for the
 * participation and level columns it also puts the shared drop-down list there, and
 * OnListSelChange writes to that target. Grid row k is position k in the active channel list, not
 * a channel number.
 */
#include "panels/CDlgChannelTrigger.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include "model/CTriggerTable.h"
#include "panels/CDialogTemplate.h"
#include "panels/core/SettingsDialogRules.h"
#include "platform/Numbers.h"

using DialogUnits::Rect;

namespace {
constexpr int kColLabel = 0, kColOn = 1, kColValue = 2, kColLevel = 3;

// Takes a position in the active list and looks up the channel there. An entry outside the channel
// table gives 0, so a trigger value derived from it is 0 too.
float FullScaleAt(int k) {
    const int ch = g_channelList[k];
    return ch >= 0 && ch < kMaxChannels ? g_ChannelTable[ch].fullScale : 0.0f;
}
}  // namespace

CDlgChannelTrigger::CDlgChannelTrigger(CTriggerTable& table, QWidget* parent) : CModalDialog(parent), m_table(table) {
    for (int k = 0; k < kMaxChannels; ++k) m_fValue[k] = 1.0f, m_fLevel[k] = 0.0f;
    DialogUnits::SetupDialog(this, 272, 117, "通道触发采样设置", 9);
    m_grid = new QTableWidget(this);
    m_grid->setGeometry(Rect(13, 11, 186, 95));
    m_grid->setColumnCount(4);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("通道号   "), QStringLiteral("参加触发"),
                                       QStringLiteral("触发值       "), QStringLiteral("触发电平")});
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    // The four columns share the grid's width; rows as tall as the list.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("1035"));
    m_list->setGeometry(Rect(207, 63, 48, 12));
    m_list->setMaxVisibleItems(12);
    m_list->installEventFilter(this);
    m_edit = new QLineEdit(this);
    m_edit->setGeometry(Rect(207, 84, 40, 14));
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setGeometry(Rect(209, 12, 50, 14));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setGeometry(Rect(209, 36, 50, 14));

    connect(m_ok, &QPushButton::clicked, this, &CDlgChannelTrigger::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &CDlgChannelTrigger::OnTitleClick);
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { OnGridRowColChange(row, column); });
    // A second click on the current cell offers its list again.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // A click on a new cell has already opened the list through currentCellChanged, so it is
        // left alone here. The current cell emits no such change; this call reopens its list, or
        // returns from whole-column to single-row choice after a title click.
        if (!m_list->isVisible() || m_bWholeColumn) OnGridRowColChange(row, column);
    });
    connect(m_list, &QComboBox::activated, this, &CDlgChannelTrigger::OnListSelChange);
    // The list is a child of the dialog and would stay put while the cell under it scrolled away,
    // so scrolling hides it.
    for (QScrollBar* bar : {m_grid->verticalScrollBar(), m_grid->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, m_list, &QWidget::hide);
}

void CDlgChannelTrigger::showEvent(QShowEvent* event) {
    // Fills the grid at the first show only; a later show must not overwrite choices already made
    // with the table's values.
    if (!m_bInitDone) {
        m_bInitDone = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

bool CDlgChannelTrigger::eventFilter(QObject* watched, QEvent* event) {
    // Losing the focus to its own drop-down part is no loss.
    if (watched == m_list && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && !m_list->view()->isVisible())
        m_list->hide();
    return QDialog::eventFilter(watched, event);
}

void CDlgChannelTrigger::OnInitDialog() {
    CTriggerTable& f = m_table;
    const int n = std::min<int>(g_channelCount, kMaxChannels);
    for (int k = 0; k < n; ++k) {
        // A text already stored is kept as it is. An empty one is derived: full scale 5000 at
        // level 0.5 gives 2500, stored both as text and as number.
        if (!f.m_strTriggerValue[k].empty()) continue;
        const float value = FullScaleAt(k) * f.m_fTriggerLevel[k];
        f.m_strTriggerValue[k] = StrFormat("%.0f", static_cast<double>(value));
        f.m_fTriggerValue[k] = value;
    }
    FillGrid();
}

void CDlgChannelTrigger::SetCell(int row, int column, const std::string& text) {
    QTableWidgetItem* item = m_grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setTextAlignment(Qt::AlignCenter);
        m_grid->setItem(row, column, item);
    }
    item->setText(QString::fromStdString(text));
}

std::string CDlgChannelTrigger::CellText(int row, int column) const {
    const QTableWidgetItem* item = m_grid->item(row, column);
    return item ? item->text().toStdString() : std::string();
}

void CDlgChannelTrigger::FillGrid() {
    CTriggerTable& f = m_table;
    const int n = std::min<int>(g_channelCount, kMaxChannels);
    m_grid->setRowCount(n);
    for (int k = 0; k < n; ++k) {
        SetCell(k, kColLabel, GetChannelLabel(g_channelList[k]));
        SetCell(k, kColOn, f.m_bTriggerOn[k] ? kTriggerYes : kTriggerNo);
        SetCell(k, kColValue, f.m_strTriggerValue[k]);
        SetCell(k, kColLevel, TriggerLevelText(f.m_fTriggerLevel[k]));
    }
    m_list->hide();
    m_edit->hide();
}

// Columns other than participation and level have no choices and leave the list empty. The first
// entry is preselected, whatever the cell holds.
void CDlgChannelTrigger::FillList(int column) {
    m_list->clear();
    const std::vector<std::string>* items = column == kColOn      ? &TriggerParticipationItems()
                                            : column == kColLevel ? &TriggerLevelItems()
                                                                  : nullptr;
    if (!items) return;
    for (const std::string& s : *items) m_list->addItem(QString::fromStdString(s));
    m_list->setCurrentIndex(0);
}

// Lays the list over a cell or, with a negative row, over the column's title. Either rectangle
// starts in the coordinates of its own widget and is mapped to the dialog, the list's parent.
void CDlgChannelTrigger::PlaceList(int row, int column) {
    QRect cell;
    if (row < 0) {
        QHeaderView* h = m_grid->horizontalHeader();
        cell = QRect(h->sectionViewportPosition(column), 0, h->sectionSize(column), h->height());
        cell.moveTopLeft(h->mapTo(this, cell.topLeft()));
    } else {
        cell = m_grid->visualItemRect(m_grid->item(row, column));
        cell.moveTopLeft(m_grid->viewport()->mapTo(this, cell.topLeft()));
    }
    // At least the list's own preferred height, as a row may be lower than that.
    m_list->setGeometry(cell.x(), cell.y(), cell.width(), std::max(cell.height(), m_list->sizeHint().height()));
    m_list->raise();
    m_list->show();
    // With the focus here, moving it elsewhere raises the FocusOut that eventFilter uses to hide
    // the list.
    m_list->setFocus();
}

void CDlgChannelTrigger::OnTitleClick(int column) {
    m_bWholeColumn = true;
    m_nTargetColumn = column;
    if (column == kColOn || column == kColLevel) {
        FillList(column);
        PlaceList(-1, column);
    } else {
        m_list->hide();
    }
}

void CDlgChannelTrigger::OnGridRowColChange(int row, int column) {
    // Reset before the bounds check, so a whole-column target does not outlive a move of the
    // current cell.
    m_bWholeColumn = false;
    m_list->hide();
    m_edit->hide();
    if (row < 0 || column < 0) return;
    m_nTargetColumn = column;
    m_nRow = row;
    m_strLabel = CellText(row, kColLabel);
    m_nEditedChannel = ParseChannelLabel(m_strLabel);
    if (column == kColOn || column == kColLevel) {
        FillList(column);
        PlaceList(row, column);
    }
}

void CDlgChannelTrigger::OnListSelChange(int index) {
    if (index < 0) return;
    const std::string text = m_list->itemText(index).toStdString();
    const int rows = m_grid->rowCount();
    if (m_bWholeColumn) {
        for (int r = 0; r < rows; ++r) {
            if (m_nTargetColumn == kColOn) {
                SetCell(r, kColOn, text);
            } else if (m_nTargetColumn == kColLevel) {
                SetCell(r, kColLevel, text);
                // Each row's value uses its own channel's full scale: level 0.5 shows 100 for a
                // full scale of 200 and 2500 for 5000.
                SetCell(r, kColValue, TriggerValueText(FullScaleAt(r), TriggerLevelFromText(text)));
            }
        }
    } else if (m_nRow >= 0 && m_nRow < rows) {
        m_strLabel = CellText(m_nRow, kColLabel);
        m_nEditedChannel = ParseChannelLabel(m_strLabel);
        if (m_nTargetColumn == kColOn) {
            SetCell(m_nRow, kColOn, text);
        } else if (m_nTargetColumn == kColLevel && m_nEditedChannel >= 0 && m_nEditedChannel < kMaxChannels) {
            // The channel was parsed back from the row's label; the range test in the condition
            // keeps it a valid index into g_ChannelTable.
            SetCell(m_nRow, kColLevel, text);
            SetCell(m_nRow, kColValue,
                    TriggerValueText(g_ChannelTable[m_nEditedChannel].fullScale, TriggerLevelFromText(text)));
        }
    }
    m_list->hide();
}

void CDlgChannelTrigger::OnOK() {
    CTriggerTable& f = m_table;
    f.m_bChannelTrigger = 0;
    // Limited to the grid's rows as well as the active positions, since a missing cell would read
    // as an empty text.
    const int n = std::min<int>(std::min<int>(g_channelCount, kMaxChannels), m_grid->rowCount());
    for (int k = 0; k < n; ++k) {
        m_bOn[k] = CellText(k, kColOn) == kTriggerYes ? 1 : 0;
        m_fLevel[k] = TriggerLevelFromText(CellText(k, kColLevel));
        // The value from the level, not from its rounded text: 1% of a full
        // scale of 3 is 0.03, where "0" would fire on any positive sample.
        m_fValue[k] = FullScaleAt(k) * m_fLevel[k];
        m_strValue[k] = TriggerValueText(FullScaleAt(k), m_fLevel[k]);
    }
    // The table is written only after every row has been read into the members.
    for (int k = 0; k < n; ++k) {
        f.m_bTriggerOn[k] = m_bOn[k];
        f.m_strTriggerValue[k] = m_strValue[k];
        f.m_fTriggerValue[k] = m_fValue[k];
        f.m_fTriggerLevel[k] = m_fLevel[k];
    }
    // The flag was cleared at the top and comes back when a row handled here takes part; switches
    // stored at positions from n up do not count.
    for (int k = 0; k < n; ++k)
        if (f.m_bTriggerOn[k]) f.m_bChannelTrigger = 1;
    // accept() is overridden to call OnOK, so closing through it would recurse; done() does not.
    done(QDialog::Accepted);
}
