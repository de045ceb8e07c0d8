/*
 * Shows a table of maxima per channel and saves it as text. OnInitDialog fills m_rows and the grid
 * in one go, and saving writes m_rows, so the file holds the rows taken when the grid was last
 * filled. OnSave only asks for the path; SaveTo does the writing and can be called without the
 * file dialog.
 */
#include "views/graph/CDlgMaxStat.h"

#include "panels/CDialogTemplate.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/MessageBox.h"
#include "shell/CShellServices.h"

CDlgMaxStat::CDlgMaxStat(QWidget* parent) : CModalDialog(parent) {
    setWindowTitle(QString::fromUtf8("最大值统计"));
    setModal(true);
    m_grid = new QTableWidget(this);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_buttonSave = new QPushButton(QString::fromUtf8("保存(&S)"), this);
    m_buttonClose = new QPushButton(QString::fromUtf8("关闭(&X)"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_buttonSave);
    buttons->addWidget(m_buttonClose);
    auto* main = new QVBoxLayout(this);
    main->addWidget(m_grid);
    main->addLayout(buttons);
    connect(m_buttonSave, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(m_buttonClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void CDlgMaxStat::OnInitDialog() { FillGrid(); }

void CDlgMaxStat::FillGrid() {
    m_rows = CMaxStatCore::BuildRows();
    m_grid->setColumnCount(CMaxStatCore::kColumns);
    m_grid->setHorizontalHeaderLabels({QString::fromUtf8("通道号"), QString::fromUtf8("最大应变"),
                                       QString::fromUtf8("最大应力"), QString::fromUtf8("最大力")});
    // Rows and columns must exist before the cells are set, as setItem does nothing outside the
    // table. The table owns its items and deletes the one it replaces, so FillGrid can run again.
    m_grid->setRowCount(static_cast<int>(m_rows.size()));
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        const MaxStatRow& r = m_rows[static_cast<size_t>(i)];
        m_grid->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(r.label)));
        // Column 0 is the label, so value j goes to column j + 1. The loop reads three texts
        // without checking the size; ValueTexts must return at least that many.
        const std::vector<std::string> values = CMaxStatCore::ValueTexts(r);
        for (int j = 0; j < 3; ++j)
            m_grid->setItem(i, j + 1, new QTableWidgetItem(QString::fromStdString(values[static_cast<size_t>(j)])));
    }
}

void CDlgMaxStat::OnSave() {
    // Text files in the current folder; the dialog asks before replacing a
    // file and puts ".txt" on a name typed without extension.
    CShellServices::FileDialog dialog;
    dialog.save = true;
    dialog.filter = "Text Files(*.txt)";
    dialog.startDir = QDir::currentPath().toStdString();
    dialog.overwritePrompt = true;
    dialog.defaultSuffix = "txt";
    const CShellServices::FileChoice choice = CShellServices::RunFileDialog(this, dialog);
    if (!choice.ok || choice.path.empty()) return;
    SaveTo(choice.path);
}

bool CDlgMaxStat::SaveTo(const std::string& chosen) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = CMaxStatCore::Save(CMaxStatCore::TextFilePath(chosen), m_rows);
    // Override cursors stack, so the one set above needs exactly one restore. It comes before the
    // message box, which would otherwise show under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!ok) VQMessageBox("另存数据为文本文件失败", MsgButtons::Ok, MsgIcon::Warning);
    return ok;
}
