/*
 * Builds the virtual-channel editor's window and keeps three copies of one list in step: m_core
 * holds the list being edited, the right-hand grid shows it, and m_records carries it to and from
 * the host. FillGrids loads m_core from m_records and redraws both grids; CopyGridToRecords takes
 * the edited list the other way. Mark and label edits reach m_core at once through signals, while
 * the buttons call m_core first and redraw after. Handlers and m_core count rows from 1 and Qt
 * counts from 0, so 1 is added or taken off at each crossing. While m_bFilling is set, grid
 * changes are the program's own and are not sent back to m_core.
 */
#include "panels/CDlgVirtualChannel.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "derived/CVirtualTable.h"
#include "derived/VirtualCompute.h"
#include "model/ChannelModel.h"
#include "panels/CVirtualChannelHost.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "shell/CShellServices.h"

namespace {

// Because the title row is counted here but not by Qt, the grids use this value minus one: at
// least 19 data rows.
constexpr int kMinGridRows = 20;  // title row included
constexpr int kMarkColumn = 2;
constexpr int kLabelColumn = 3;
const char* const kSetFilter = "虚拟通道文件(*.vit)|*.vit||";

// Both overloads read the bytes as UTF-8, so text from m_core and the literals in this file come
// out alike.
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Q(const char* s) { return QString::fromUtf8(s); }

// The list grid has edit triggers for the whole table, so a cell stays closed to typing only if
// its item lacks the editable flag. The caller hands the item to a grid, which then owns it.
QTableWidgetItem* ReadOnlyItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// A set file's dialog, in the current folder; "" when cancelled. The save
// dialog asks nothing about an existing file: the editor asks about the one
// it will write.
std::string ChooseSetFile(QWidget* parent, bool save, const char* title) {
    CShellServices::FileDialog dialog;
    dialog.save = save;
    dialog.filter = kSetFilter;
    dialog.title = title;
    dialog.overwritePrompt = false;
    const CShellServices::FileChoice choice = CShellServices::RunFileDialog(parent, dialog);
    return choice.ok ? choice.path : std::string();
}

}  // namespace

// m_records gets its full size here and is never resized, so an index from 0 to kMaxRecords - 1 is
// valid whatever m_nCount says. The host pointer may be null: each use tests it first.
CDlgVirtualChannel::CDlgVirtualChannel(CVirtualChannelHost* host, QWidget* parent)
    : CModalDialog(parent), m_pHost(host), m_records(CVirtualTable::kMaxRecords) {
    setWindowTitle(Q("虚拟通道设置"));
    setModal(true);
    QFont f(Q("宋体"));
    f.setPointSize(9);
    setFont(f);

    m_editFormula = new QPlainTextEdit(this);
    m_editFormula->setReadOnly(true);
    m_editFormula->setFixedHeight(54);
    m_gridChannels = new QTableWidget(this);
    m_gridVirtual = new QTableWidget(this);
    m_editConstant = new QLineEdit(this);
    m_editLabel = new QLineEdit(this);
    // The face shows the printed sign while the token carries the ASCII operator, so "×" enters
    // '*' and "÷" enters '/'.
    m_buttonPlus = Key("+", '+');
    m_buttonMinus = Key("-", '-');
    m_buttonTimes = Key("×", '*');
    m_buttonDivide = Key("÷", '/');
    m_buttonOpen = Key("(", '(');
    m_buttonClose = Key(")", ')');
    m_buttonConstant = new QPushButton(Q("常数"), this);
    m_buttonBack = new QPushButton(Q("回退"), this);
    m_buttonClear = new QPushButton(Q("清空"), this);
    m_buttonAdd = new QPushButton(Q("增加(&A)"), this);
    m_buttonDelete = new QPushButton(Q("删除(&D)"), this);
    m_buttonModify = new QPushButton(Q("修改(&E)"), this);
    m_buttonApply = new QPushButton(Q("应用"), this);
    m_buttonExit = new QPushButton(Q("退出"), this);
    m_buttonExport = new QPushButton(Q("导出"), this);
    m_buttonImport = new QPushButton(Q("导入"), this);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would
    // take Enter as a click. With that off, Enter reaches keyPressEvent.
    for (QPushButton* b : {m_buttonAdd, m_buttonDelete, m_buttonModify, m_buttonApply, m_buttonExit,
                           m_buttonExport, m_buttonImport, m_buttonConstant, m_buttonBack, m_buttonClear})
        b->setAutoDefault(false);

    m_gridChannels->setColumnCount(2);
    m_gridChannels->setHorizontalHeaderLabels({Q("通道"), Q("单位")});
    m_gridChannels->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gridChannels->setSelectionMode(QAbstractItemView::SingleSelection);
    m_gridChannels->verticalHeader()->hide();
    m_gridChannels->setColumnWidth(0, 52);
    m_gridChannels->setColumnWidth(1, 52);
    m_gridChannels->setFixedWidth(130);

    m_gridVirtual->setColumnCount(5);
    m_gridVirtual->setHorizontalHeaderLabels({Q("序号"), Q("运算公式"), Q("有效"), Q("通道标识"), Q("")});
    // These triggers cover all columns, but only the label cells of rows in the list are made
    // without ReadOnlyItem, so only those open an editor.
    m_gridVirtual->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
    m_gridVirtual->setSelectionMode(QAbstractItemView::SingleSelection);
    m_gridVirtual->verticalHeader()->hide();
    m_gridVirtual->setColumnWidth(0, 40);
    m_gridVirtual->setColumnWidth(1, 200);
    m_gridVirtual->setColumnWidth(2, 46);
    m_gridVirtual->setColumnWidth(3, 90);
    m_gridVirtual->setColumnWidth(4, 20);

    // Layout: the formula on top, the pad and the channels beside the list,
    // the buttons below.
    auto* formulaBox = new QVBoxLayout;
    formulaBox->addWidget(new QLabel(Q("虚拟通道运算公式"), this));
    formulaBox->addWidget(m_editFormula);

    auto* pad = new QGridLayout;
    pad->addWidget(m_buttonPlus, 0, 0);
    pad->addWidget(m_buttonMinus, 0, 1);
    pad->addWidget(m_buttonTimes, 1, 0);
    pad->addWidget(m_buttonDivide, 1, 1);
    pad->addWidget(m_buttonOpen, 2, 0);
    pad->addWidget(m_buttonClose, 2, 1);
    pad->addWidget(m_buttonConstant, 3, 0);
    pad->addWidget(m_buttonBack, 3, 1);
    pad->addWidget(m_buttonClear, 4, 0, 1, 2);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(Q("常数通道"), this), 0, 0);
    fields->addWidget(m_editConstant, 0, 1);
    fields->addWidget(new QLabel(Q("通道标识"), this), 1, 0);
    fields->addWidget(m_editLabel, 1, 1);
    auto* padColumn = new QVBoxLayout;
    padColumn->addLayout(pad);
    padColumn->addLayout(fields);
    padColumn->addStretch();

    auto* middle = new QHBoxLayout;
    middle->addWidget(m_gridChannels);
    middle->addLayout(padColumn);
    middle->addWidget(m_gridVirtual, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_buttonAdd, m_buttonDelete, m_buttonModify, m_buttonApply, m_buttonExport,
                           m_buttonImport, m_buttonExit})
        buttons->addWidget(b);

    auto* main = new QVBoxLayout(this);
    main->addLayout(formulaBox);
    main->addLayout(middle, 1);
    main->addWidget(m_progress);
    main->addLayout(buttons);
    resize(800, 520);

    // The edit is read at the moment of the click, so m_fConstant is current when it goes into the
    // token; text that is no number adds nothing.
    connect(m_buttonConstant, &QPushButton::clicked, this, [this] {
        if (!ReadFields()) return;
        FormulaToken t;
        t.kind = FormulaToken::kConstant;
        t.constant = m_fConstant;
        EditToken(CVirtualChannelEditCore::kAppend, t);
    });
    connect(m_buttonBack, &QPushButton::clicked, this,
            [this] { EditToken(CVirtualChannelEditCore::kRemoveLast); });
    connect(m_buttonClear, &QPushButton::clicked, this,
            [this] { EditToken(CVirtualChannelEditCore::kClear); });
    connect(m_buttonAdd, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_buttonDelete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_buttonModify, &QPushButton::clicked, this, [this] { OnModify(); });
    connect(m_buttonApply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(m_buttonExit, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_buttonExport, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(m_buttonImport, &QPushButton::clicked, this, [this] { OnImport(); });
    // Qt's row 0 becomes row 1 here, the numbering the handlers expect.
    connect(m_gridChannels, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { OnChannelGridDblClick(row + 1); });
    connect(m_gridVirtual, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { OnVirtualGridDblClick(row + 1); });
    // Qt raises itemChanged for the program's own setItem, setText and setBackground calls too.
    // The flag keeps a refill from writing labels back into m_core, and the column test drops
    // changes to formula text and colour.
    connect(m_gridVirtual, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_bFilling || item->column() != kLabelColumn) return;
        m_core.SetLabel(item->row() + 1, item->text().toStdString());
    });
}

// Makes one pad key whose click appends a token of the given kind. kind is captured by value,
// since the click comes long after this call has returned.
QPushButton* CDlgVirtualChannel::Key(const char* text, char kind) {
    auto* b = new QPushButton(Q(text), this);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, kind] {
        FormulaToken t;
        t.kind = kind;
        EditToken(CVirtualChannelEditCore::kAppend, t);
    });
    return b;
}

// Both ends are inclusive, zero-based indexes into g_ChannelTable. FillGrids limits them to the
// table, so they are stored as given.
void CDlgVirtualChannel::SetChannelRange(int first, int last) {
    m_nFirst = first;
    m_nLast = last;
}

// The clamp keeps m_records.begin() + m_nCount inside the vector when FillGrids copies the
// records; a count of -3 becomes 0.
void CDlgVirtualChannel::SetCount(int n) { m_nCount = std::clamp(n, 0, CVirtualTable::kMaxRecords); }

// An index outside the table is ignored. Storing a record does not raise m_nCount, so SetCount is
// needed as well for the record to be listed.
void CDlgVirtualChannel::SetRecord(const VirtualChannelRecord& record, int i) {
    if (i >= 0 && i < CVirtualTable::kMaxRecords) m_records[static_cast<size_t>(i)] = record;
}

// A bad index gives the nearest end record instead of reading outside the vector. The reference
// points into m_records, so a later CopyGridToRecords can change what it shows.
const VirtualChannelRecord& CDlgVirtualChannel::GetRecord(int i) const {
    return m_records[static_cast<size_t>(std::clamp(i, 0, CVirtualTable::kMaxRecords - 1))];
}

// Runs through InitModal. The channel range, count and records must be set by then, because
// FillGrids reads them here.
void CDlgVirtualChannel::OnInitDialog() {
    m_editConstant->setMaxLength(20);
    m_editLabel->setMaxLength(30);
    // Filling in the current constant gives the edit a number from the start (0 shows as
    // 0.000000). Add and Modify read this field as well and would stop on an empty one.
    m_editConstant->setText(Q(StrFormat("%f", static_cast<double>(m_fConstant))));
    FillGrids();
}

// m_fConstant changes only on success; after a failure it keeps the last good value and the focus
// is back in the edit for correction.
bool CDlgVirtualChannel::ReadFields() {
    double v = 0.0;
    // A constant must be a float the formula text can hold: "inf", "nan"
    // and values past the float range are no constants.
    if (!ParseWholeNumber(m_editConstant->text().toStdString(), &v) || !std::isfinite(static_cast<float>(v))) {
        VQMessageBox("请输入一个数字。", MsgButtons::Ok, MsgIcon::Warning);
        m_editConstant->setFocus();
        return false;
    }
    m_fConstant = static_cast<float>(v);
    return true;
}

// The edit is read-only and always redrawn from m_core, so the formula has a single source.
void CDlgVirtualChannel::ShowFormula() { m_editFormula->setPlainText(Q(m_core.FormulaText())); }

// m_core decides whether the token may be added or removed. On refusal the shown formula stays as
// it is and the host beeps.
void CDlgVirtualChannel::EditToken(CVirtualChannelEditCore::EditAction action, const FormulaToken& token) {
    if (!m_core.EditToken(action, token)) {
        if (m_pHost) m_pHost->Beep();
        return;
    }
    ShowFormula();
}

// The token is taken from the cell's text, not from the row, because unused channels are left out
// and rows do not match channel numbers. "Ch12" loses its first two characters and gives channel
// 12. Padding rows have no item, and the empty-text test comes before substr(2), which would throw
// on a shorter string.
void CDlgVirtualChannel::OnChannelGridDblClick(int row) {
    if (row - 1 < 0 || row - 1 > m_nLast - m_nFirst) return;
    QTableWidgetItem* item = m_gridChannels->item(row - 1, 0);
    if (!item || item->text().isEmpty()) return;
    FormulaToken t;
    t.kind = FormulaToken::kChannel;
    t.channel = CAtoi(item->text().toStdString().substr(2));
    EditToken(CVirtualChannelEditCore::kAppend, t);
}

// Rows past the list are padding, so a double click there leaves the selection alone.
void CDlgVirtualChannel::OnVirtualGridDblClick(int row) {
    if (row <= m_core.Count()) SelectRow(row);
}

// Clears the old row first and paints the selected one second, so when both are the same row it
// ends up yellow. Pass -1 when the cells were just rebuilt and there is no old mark to clear.
void CDlgVirtualChannel::PaintSelection(int previous) {
    if (previous >= 1 && previous <= m_gridVirtual->rowCount())
        if (QTableWidgetItem* item = m_gridVirtual->item(previous - 1, 1))
            item->setBackground(QColor(255, 255, 255));
    const int r = m_core.Selected();
    if (r >= 1 && r <= m_gridVirtual->rowCount())
        if (QTableWidgetItem* item = m_gridVirtual->item(r - 1, 1)) item->setBackground(QColor(255, 255, 0));
}

// previous is read before m_core moves its selection, as PaintSelection needs it to clear the old
// mark. Choosing the row already selected does nothing, so the formula being edited is not loaded
// again.
void CDlgVirtualChannel::SelectRow(int row) {
    const int previous = m_core.Selected();
    if (row == previous) return;
    m_core.SelectRow(row);
    PaintSelection(previous);
    if (m_core.Selected() >= 1) ShowFormula();
}

// With 5 channels this gives max(6, 20) - 1 = 19 rows; with 25 it gives 25, one for each channel.
void CDlgVirtualChannel::ResizeVirtualGrid() {
    m_gridVirtual->setRowCount(std::max(m_core.Count() + 1, kMinGridRows) - 1);
}

// Rebuilds one row, numbered from 1, from m_core, or blanks it when it lies past the list. The old
// flag value is put back at the end instead of false, because FillGrids calls this in a loop with
// the flag already set.
void CDlgVirtualChannel::FillVirtualRow(int row) {
    const bool filling = m_bFilling;
    m_bFilling = true;
    const int t = row - 1;
    if (row >= 1 && row <= m_core.Count()) {
        const CVirtualChannelEditCore::Row& r = m_core.GetRow(row);
        m_gridVirtual->setItem(t, 0, ReadOnlyItem(Q(StrFormat("%d", row))));
        m_gridVirtual->setItem(t, 1, ReadOnlyItem(Q(r.formula)));
        auto* mark = new QComboBox(m_gridVirtual);
        mark->addItems({Q(kVirtualMarkOn), Q(kVirtualMarkOff)});
        // The index is set before the signal is connected, so filling the row does not call
        // SetEnabled. Index 0 is the "on" text.
        mark->setCurrentIndex(r.enabled ? 0 : 1);
        // The row number is fixed in the lambda. A row that moves must therefore be filled again,
        // or its box would switch the mark of another channel.
        connect(mark, &QComboBox::currentIndexChanged, this,
                [this, row](int index) { m_core.SetEnabled(row, index == 0); });
        m_gridVirtual->setCellWidget(t, kMarkColumn, mark);
        m_gridVirtual->setItem(t, kMarkColumn, ReadOnlyItem(QString()));
        m_gridVirtual->setItem(t, kLabelColumn, new QTableWidgetItem(Q(r.label)));
        m_gridVirtual->setItem(t, 4, ReadOnlyItem(QString()));
    } else if (t >= 0 && t < m_gridVirtual->rowCount()) {
        // Rows past the list are neither editable nor marked.
        m_gridVirtual->removeCellWidget(t, kMarkColumn);
        for (int c = 0; c < 5; ++c) m_gridVirtual->setItem(t, c, ReadOnlyItem(QString()));
    }
    m_bFilling = filling;
}

void CDlgVirtualChannel::FillGrids() {
    m_bFilling = true;
    // The project's channels.
    std::vector<int> listed;
    // Starting at 0 or above and stopping below kMaxChannels keeps the index inside
    // g_ChannelTable, whatever range was set.
    for (int j = std::max(0, m_nFirst); j <= m_nLast && j < kMaxChannels; ++j)
        if (g_ChannelTable[j].inUse) listed.push_back(j);
    m_gridChannels->clearContents();
    m_gridChannels->setRowCount(std::max(static_cast<int>(listed.size()) + 1, kMinGridRows) - 1);
    for (size_t i = 0; i < listed.size(); ++i) {
        const int j = listed[i];
        const int row = static_cast<int>(i);
        // Channels are shown from 1 with at least two digits: index 0 gives Ch01, index 11 gives
        // Ch12 and index 99 gives Ch100. OnChannelGridDblClick reads the number back from this
        // text.
        m_gridChannels->setItem(row, 0, ReadOnlyItem(Q(StrFormat("Ch%d%d", (j + 1) / 10, (j + 1) % 10))));
        m_gridChannels->setItem(row, 1, ReadOnlyItem(Q(GetFixedText(g_ChannelTable[j].unit))));
    }
    // The list, from the records.
    std::vector<VirtualChannelRecord> records(m_records.begin(), m_records.begin() + m_nCount);
    // Replaces the whole list in m_core, so edits not yet copied to m_records are lost here.
    m_core.FromRecords(records);
    m_gridVirtual->clearContents();
    ResizeVirtualGrid();
    for (int row = 1; row <= m_gridVirtual->rowCount(); ++row) FillVirtualRow(row);
    m_bFilling = false;
    PaintSelection(-1);
    ShowFormula();
}

// Reads m_core and not the widgets, since mark and label edits are already there. Records past the
// new count keep their old content, and m_nCount says how many are valid.
void CDlgVirtualChannel::CopyGridToRecords() {
    const std::vector<VirtualChannelRecord> records = m_core.ToRecords();
    m_nCount = static_cast<int>(records.size());
    for (size_t i = 0; i < records.size(); ++i) m_records[i] = records[i];
}

// The full-list test comes before ReadFields, so a full list is reported even when the constant is
// no number. On any error the grid is left untouched.
void CDlgVirtualChannel::OnAdd() {
    if (m_core.Count() >= CVirtualChannelEditCore::kMaxRows) {
        VQMessageBox(kVirtualTooManyText, MsgButtons::Ok, MsgIcon::Information, kVirtualDialogCaption);
        return;
    }
    if (!ReadFields()) return;
    const int previous = m_core.Selected();
    switch (m_core.Add()) {
    case CVirtualChannelEditCore::kAdded:
        break;
    case CVirtualChannelEditCore::kAddFormulaError:
        // Names the channel the new row would have become: with 3 rows in the list, the message
        // speaks of number 4.
        VQMessageBox(VirtualChannelName(m_core.Count() + 1) + "：" + kVirtualFormulaErrorText, MsgButtons::Ok,
                     MsgIcon::None);
        return;
    case CVirtualChannelEditCore::kTooMany:
    case CVirtualChannelEditCore::kAddTooLong:
        VQMessageBox(kVirtualFormulaTooLongText, MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    ResizeVirtualGrid();
    // A new channel goes to the end of the list, so filling the last row is enough.
    FillVirtualRow(m_core.Count());
    PaintSelection(previous);
    ShowFormula();
}

// r is read before DeleteSelected, so the grid loses the row the user was asked about wherever
// m_core puts its selection afterwards.
void CDlgVirtualChannel::OnDelete() {
    const int r = m_core.Selected();
    if (r < 1 || r > m_core.Count()) return;
    if (VQMessageBox(kVirtualDeleteQuestion, MsgButtons::YesNo, MsgIcon::Question, kVirtualDialogCaption) !=
        IDYES)
        return;
    m_core.DeleteSelected();
    // The rows below move up and are numbered again.
    m_gridVirtual->removeRow(r - 1);
    // removeRow took one row away; this restores the minimum height, for example from 18 back to
    // 19. The loop that follows renumbers the rows and gives each mark box its new row number.
    ResizeVirtualGrid();
    for (int row = r; row <= m_gridVirtual->rowCount(); ++row) FillVirtualRow(row);
    PaintSelection(-1);
    ShowFormula();
}

void CDlgVirtualChannel::OnModify() {
    if (!ReadFields()) return;
    switch (m_core.Modify()) {
    case CVirtualChannelEditCore::kFormulaError:
        VQMessageBox(VirtualChannelName(m_core.Selected()) + "：" + kVirtualFormulaErrorText, MsgButtons::Ok,
                     MsgIcon::None);
        return;
    case CVirtualChannelEditCore::kNoRow:
        VQMessageBox(kVirtualRowDeletedText, MsgButtons::Ok, MsgIcon::None);
        return;
    case CVirtualChannelEditCore::kModifyTooLong:
        VQMessageBox(kVirtualFormulaTooLongText, MsgButtons::Ok, MsgIcon::Warning);
        return;
    case CVirtualChannelEditCore::kModified:
        // Only the formula cell needs redrawing. Its column is not the label column, so the
        // itemChanged handler ignores this setText.
        if (QTableWidgetItem* item = m_gridVirtual->item(m_core.Selected() - 1, 1))
            item->setText(Q(m_core.FormulaText()));
        return;
    }
}

// Without an open project there is nothing to compute and the list goes straight to the host.
// Otherwise the files are computed first, and the host gets the list only when that ends with
// kDone.
void CDlgVirtualChannel::OnApply() {
    CopyGridToRecords();
    if (!m_pHost) return;
    if (!m_pHost->IsProjectOpen()) {
        m_pHost->ApplyVirtualChannels(*this);
        return;
    }
    CVirtualTable table;
    table.SetCount(m_nCount);
    for (int v = 0; v < m_nCount; ++v) table.SetRecord(v, m_records[static_cast<size_t>(v)]);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<int> unparsed;
    const VirtualComputeResult result = ComputeVirtualChannelFiles(
        table, m_pHost->ProjectDir(), m_pHost->ProjectName(), g_channelList, g_channelCount,
        [this](int done, int blocks) {
            // The upper end is at least 1, so a block count of 0 cannot put the maximum below the
            // minimum.
            m_progress->setRange(1, std::max(1, blocks));
            m_progress->setValue(done);
        },
        &unparsed);
    QApplication::restoreOverrideCursor();
    // A project without a readable first channel file ends here silently; a
    // missing channel file or a failed write has been named.
    if (result != VirtualComputeResult::kDone) return;
    if (!unparsed.empty()) {
        std::vector<int> rows;
        // The computation reports record indexes from 0, while the message speaks of list rows
        // from 1.
        for (int v : unparsed) rows.push_back(v + 1);
        VQMessageBox(m_core.UnparsedRowsText(rows), MsgButtons::Ok, MsgIcon::Warning);
    }
    m_pHost->ApplyVirtualChannels(*this);
    m_pHost->ReloadViews();
}

void CDlgVirtualChannel::OnExport() {
    CopyGridToRecords();
    if (!m_pHost) return;
    const std::string chosen = ChooseSetFile(this, true, "导出虚拟通道文件");
    if (chosen.empty()) return;
    // The question is asked for the file that will be written, which may not
    // be the name that was chosen.
    const std::string path = CVirtualChannelEditCore::ExportPath(chosen);
    if (FileExists(path) &&
        VQMessageBox(CVirtualChannelEditCore::OverwriteQuestion(path), MsgButtons::YesNo, MsgIcon::Warning,
                     "导出虚拟通道文件") != IDYES)
        return;
    // Export writes from m_core, to the same path the question was asked about.
    if (!m_core.Export(path))
        VQMessageBox("虚拟通道文件" + path + "写入失败", MsgButtons::Ok, MsgIcon::Warning);
}

void CDlgVirtualChannel::OnImport() {
    if (!m_pHost) return;
    const std::string path = ChooseSetFile(this, false, "引入虚拟通道文件");
    if (path.empty()) return;
    // The inclusive channel range goes along with the path, and kBadChannel and kDamaged leave
    // before the records or grids are touched. An empty set is no error and is shown like any
    // other.
    switch (m_core.Import(path, m_nFirst, m_nLast)) {
    case CVirtualChannelEditCore::kBadChannel:
        VQMessageBox(kVirtualNoChannelText, MsgButtons::Ok, MsgIcon::Warning);
        return;
    case CVirtualChannelEditCore::kDamaged:
        VQMessageBox("虚拟通道文件" + path + "已损坏，无法引入", MsgButtons::Ok, MsgIcon::Warning);
        return;
    case CVirtualChannelEditCore::kEmpty:
    case CVirtualChannelEditCore::kImported:
        break;
    }
    // This must come before FillGrids, which reloads m_core from m_records; the other way round,
    // the old records would replace the imported list.
    CopyGridToRecords();
    FillGrids();
}

// Closes without CopyGridToRecords or a call to the host, so edits made since the last copy stay
// in m_core and go no further.
void CDlgVirtualChannel::OnOK() { done(IDOK); }

// The records are copied first because the host reads them back through GetCount and GetRecord
// during ApplyVirtualChannels. The result is IDCANCEL although the list has been handed over.
void CDlgVirtualChannel::OnCancel() {
    CopyGridToRecords();
    if (m_pHost) m_pHost->ApplyVirtualChannels(*this);
    done(IDCANCEL);
}

// While the list grid itself has the focus, Enter does not close the dialog here but goes on to
// QDialog with the other keys.
void CDlgVirtualChannel::keyPressEvent(QKeyEvent* event) {
    // Enter closes without writing the list back; Esc goes through reject().
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_gridVirtual->hasFocus()) {
        OnOK();
        return;
    }
    QDialog::keyPressEvent(event);
}
