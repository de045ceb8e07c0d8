/*
 * Lets the user edit an integer that another thread may read while the dialog is open. The
 * constructor builds the controls and then loads that integer into the edit. OK parses the text
 * and writes it back with an atomic store only if it passes the check; Cancel closes the dialog
 * without touching it.
 */
#include "panels/CDlgPlayInterval.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <atomic>

#include "panels/core/SettingsDialogRules.h"
#include "panels/CDialogTemplate.h"
#include "platform/MessageBox.h"

using DialogUnits::Rect;

CDlgPlayInterval::CDlgPlayInterval(int& interval, QWidget* parent) : CModalDialog(parent), m_nFrameInterval(interval) {
    DialogUnits::SetupDialog(this, 187, 49, "回放间隔设定", 9);
    auto* label = new QLabel(QStringLiteral("回放间隔："), this);
    label->setGeometry(Rect(8, 14, 42, 9));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("1112"));
    m_edit->setGeometry(Rect(51, 12, 52, 12));
    auto* unit = new QLabel(QStringLiteral("毫秒"), this);
    unit->setGeometry(Rect(110, 14, 19, 9));
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setGeometry(Rect(137, 5, 45, 14));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setGeometry(Rect(137, 24, 45, 14));
    connect(m_ok, &QPushButton::clicked, this, &CDlgPlayInterval::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    OnInitDialog();
}

void CDlgPlayInterval::OnInitDialog() {
    // The dialog holds only a reference, so the integer must outlive it. atomic_ref makes this
    // plain int readable without tearing, matching the store in OnOK.
    const int v = std::atomic_ref<int>(m_nFrameInterval).load();
    // Cast directly, -5 would appear as 4294967291, so a negative value is shown as 0.
    m_nInterval = v < 0 ? 0u : static_cast<unsigned>(v);
    m_edit->setText(QString::number(m_nInterval));
}

void CDlgPlayInterval::OnOK() {
    unsigned value = 0;
    const IntervalCheck check = CheckPlaybackInterval(m_edit->text().toStdString(), &value);
    if (check != IntervalCheck::Ok) {
        VQMessageBox(check == IntervalCheck::NotUnsigned ? std::string(kNotUnsignedText) : IntervalRangeText(),
                     MsgButtons::Ok, MsgIcon::Warning);
        m_edit->setFocus();
        // With the refused text selected, the next keystroke replaces it.
        m_edit->selectAll();
        return;
    }
    m_nInterval = value;
    // The playback thread reads it before every pause.
    std::atomic_ref<int>(m_nFrameInterval).store(static_cast<int>(value));
    done(QDialog::Accepted);
}
