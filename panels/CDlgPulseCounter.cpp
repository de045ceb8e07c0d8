#include "panels/CDlgPulseCounter.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "model/ChannelModel.h"
#include "panels/CDialogTemplate.h"
#include "panels/CPulseCounterHost.h"
#include "platform/Numbers.h"

using DialogUnits::Rect;

CDlgPulseCounter::CDlgPulseCounter(CPulseCounterHost* host, QObject* owner) : QDialog(nullptr), m_pFrame(host) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The program ends with its main window, not with this one.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Without a parent nothing else deletes the window; it goes with the
    // frame, touching nothing of the frame then.
    connect(owner, &QObject::destroyed, this, [this] {
        m_pFrame = nullptr;
        delete this;
    });
    DialogUnits::SetupDialog(this, 78, 60, "脉冲记数器", 10);
    m_channel = new QLabel(this);
    m_channel->setObjectName(QStringLiteral("1190"));
    // Wider than the template's 24 units: "CH128" must fit in this font.
    m_channel->setGeometry(Rect(2, 2, 40, 9));
    m_channel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* caption = new QLabel(QStringLiteral("当前脉冲数"), this);
    caption->setGeometry(Rect(18, 11, 39, 10));
    caption->setAlignment(Qt::AlignCenter);
    m_count = new QLabel(QStringLiteral("0"), this);
    m_count->setObjectName(QStringLiteral("1188"));
    m_count->setGeometry(Rect(2, 26, 71, 11));
    m_count->setAlignment(Qt::AlignCenter);
    m_reset = new QPushButton(QStringLiteral("回零(&Z)"), this);
    m_reset->setGeometry(Rect(16, 42, 45, 14));
    m_reset->setAutoDefault(false);
    connect(m_reset, &QPushButton::clicked, this, &CDlgPulseCounter::OnReset);
    OnInitDialog();
}

CDlgPulseCounter::~CDlgPulseCounter() {
    // However the window went, the threads stop sending pulses to it.
    if (m_pFrame) m_pFrame->OnPulseCounterClosed();
}

void CDlgPulseCounter::OnInitDialog() {
    m_count->setText(QString::fromStdString(m_strCount));
    if (!m_pFrame) return;
    m_channel->setText(QString::fromStdString(GetChannelLabel(m_pFrame->GetCountedPulseChannel())));
}

void CDlgPulseCounter::OnPulse(int count) {
    m_nCount += count;
    m_strCount = StrFormat("%d", m_nCount);
    m_count->setText(QString::fromStdString(m_strCount));
}

void CDlgPulseCounter::OnReset() {
    m_nCount = 0;
    m_strCount.assign(1, '0');
    m_count->setText(QString::fromStdString(m_strCount));
    if (!m_pFrame) return;
    m_pFrame->OnPulseCounterReset();
}

void CDlgPulseCounter::OnClose() {
    if (m_pFrame) m_pFrame->OnPulseCounterClosed();
}

void CDlgPulseCounter::closeEvent(QCloseEvent* event) {
    OnClose();
    QDialog::closeEvent(event);
}
