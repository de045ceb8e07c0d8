/*
 * Asks for a number of smoothing passes and stays open until ParseSmoothTimes takes the text or
 * the user cancels. OnOK changes m_nTimes after a successful parse, so a cancelled run leaves the
 * count as it was.
 */
#include "views/graph/CDlgSmoothTimes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "views/core/CGraphDataEditCore.h"

CDlgSmoothTimes::CDlgSmoothTimes(QWidget* parent) : CModalDialog(parent) {
    setWindowTitle(QString::fromUtf8("平滑次数设置"));
    setModal(true);
    m_editTimes = new QLineEdit(this);
    m_buttonOk = new QPushButton(QString::fromUtf8("确定"), this);
    m_buttonCancel = new QPushButton(QString::fromUtf8("取消"), this);
    m_buttonOk->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromUtf8("平滑次数："), this));
    row->addWidget(m_editTimes);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_buttonOk);
    buttons->addWidget(m_buttonCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(row);
    main->addLayout(buttons);
    connect(m_buttonOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_buttonCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

// Runs through InitModal, so a repeated run does not start with the earlier result; ModalResult
// reads the 0 as IDCANCEL.
void CDlgSmoothTimes::OnInitDialog() {
    m_nResult = 0;
    m_editTimes->setText(QString::fromStdString(StrFormat("%d", m_nTimes)));
}

void CDlgSmoothTimes::OnOK() {
    int times = 0;
    if (!CGraphDataEditCore::ParseSmoothTimes(m_editTimes->text().toStdString(), &times)) {
        VQMessageBox("平滑次数设置错误。", MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    m_nTimes = times;
    m_nResult = IDOK;
    done(QDialog::Accepted);
}

void CDlgSmoothTimes::OnCancel() {
    m_nResult = IDCANCEL;
    // done() is called directly because reject() is overridden to come back to OnCancel.
    done(QDialog::Rejected);
}
