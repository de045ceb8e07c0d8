/*
 * Edits a threshold text and carries a second, hidden text along with it. Both travel as strings:
 * SetTexts stores them, OnInitDialog puts them into the edits, and OnOK takes them back once the
 * threshold is a finite number above 0. A refused or cancelled entry leaves the stored texts as
 * they were.
 */
#include "views/graph/CDlgPulseJudge.h"

#include "panels/CDialogTemplate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/MessageBox.h"
#include "platform/Numbers.h"

CDlgPulseJudge::CDlgPulseJudge(QWidget* parent) : CModalDialog(parent) {
    setWindowTitle(QString::fromUtf8("脉冲条件判断"));
    setModal(true);
    m_editJudge = new QLineEdit(this);
    m_editRate = new QLineEdit(this);
    m_labelRate = new QLabel(QString::fromUtf8("系数:"), this);
    m_buttonOk = new QPushButton(QString::fromUtf8("确定"), this);
    m_buttonCancel = new QPushButton(QString::fromUtf8("取消"), this);
    m_buttonOk->setDefault(true);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QString::fromUtf8("脉冲判断值:"), this), 0, 0);
    grid->addWidget(m_editJudge, 0, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("电压值(V)"), this), 0, 2);
    grid->addWidget(m_labelRate, 1, 0);
    grid->addWidget(m_editRate, 1, 1);
    // The rate factor is kept but not offered.
    m_labelRate->hide();
    m_editRate->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_buttonOk);
    buttons->addWidget(m_buttonCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
    connect(m_buttonOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_buttonCancel, &QPushButton::clicked, this, [this] { OnClose(); });
}

// Changes the members only. The edits pick them up in OnInitDialog, so call this before the dialog
// is run.
void CDlgPulseJudge::SetTexts(const std::string& judge, const std::string& rate) {
    m_strJudgePulseData = judge;
    m_strSetRate = rate;
}

void CDlgPulseJudge::OnInitDialog() {
    m_nResult = 0;
    m_editJudge->setText(QString::fromStdString(m_strJudgePulseData));
    m_editRate->setText(QString::fromStdString(m_strSetRate));
}

void CDlgPulseJudge::OnOK() {
    // A threshold that is no number would be taken as 0 V, and a rise of
    // nothing or less would then count as a pulse at every sample.
    double threshold = 0.0;
    // The finite test has its own job: NaN <= 0.0 is false, so a NaN would get past the last
    // comparison, as would infinity. 0.5 is accepted; 0 and -1 are not.
    if (!ParseWholeNumber(m_editJudge->text().toStdString(), &threshold) || !std::isfinite(threshold) ||
        threshold <= 0.0) {
        VQMessageBox(kBadThresholdText, MsgButtons::Ok, MsgIcon::Warning);
        m_editJudge->setFocus();
        m_editJudge->selectAll();
        return;
    }
    m_strJudgePulseData = m_editJudge->text().toStdString();
    // Taken without a check. The user can't reach the hidden edit, so this is normally the text
    // that SetTexts gave.
    m_strSetRate = m_editRate->text().toStdString();
    m_nResult = IDOK;
    done(QDialog::Accepted);
}

void CDlgPulseJudge::OnClose() {
    m_nResult = IDCANCEL;
    // done() closes directly; reject() is overridden to call OnClose and would lead back here.
    done(QDialog::Rejected);
}
