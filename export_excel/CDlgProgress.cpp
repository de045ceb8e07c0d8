/*
 * Shows a bar and an exit button while a long job runs on the GUI thread. The job polls JudgeExit,
 * which lets pending events run; those may reach OnCancel or eventFilter, which set m_bCancelled
 * or m_bQuit, and the flags decide the answer. Neither flag is cleared again, so a dialog object
 * serves one job.
 */
#include "export_excel/CDlgProgress.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

#include "export_excel/core/CExcelExport.h"

CDlgProgress::CDlgProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_pProgress(new QProgressBar(this)),
      m_pExit(new QPushButton(QString::fromUtf8("退出"), this)) {
    setWindowTitle(QString::fromUtf8("正在进行Excel处理,请稍候......"));
    // An empty range makes the bar a busy indicator until SetRange gives a row count.
    m_pProgress->setRange(0, 0);
    m_pProgress->setValue(0);
    m_pProgress->setTextVisible(false);
    // Otherwise Enter in the dialog could press the exit button.
    m_pExit->setAutoDefault(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 5, 6, 5);
    layout->addWidget(m_pProgress, 1);
    layout->addWidget(m_pExit);
    setMinimumWidth(460);
    connect(m_pExit, &QPushButton::clicked, this, &CDlgProgress::OnCancel);
}

CDlgProgress::~CDlgProgress() {
    if (m_pWatchedApp) m_pWatchedApp->removeEventFilter(this);
}

void CDlgProgress::SetRange(int n) { m_pProgress->setRange(0, n < 0 ? 0 : n); }

void CDlgProgress::SetProgress(int n) { m_pProgress->setValue(n); }

std::string CDlgProgress::GetChannelStrID(int id, int perModule) {
    return CExcelExport::ChannelLabel(id, perModule);
}

int CDlgProgress::JudgeExit(QCoreApplication* app) {
    if (!app) app = QCoreApplication::instance();
    if (app != m_pWatchedApp) {
        if (m_pWatchedApp) m_pWatchedApp->removeEventFilter(this);
        m_pWatchedApp = app;
        // The end of the event loop shows itself as a Quit event to the application.
        if (app) app->installEventFilter(this);
    }
    // Once stopped, the answer stays 0 and no more events are processed here.
    if (m_bCancelled || m_bQuit) return 0;
    if (app) QCoreApplication::processEvents(QEventLoop::AllEvents);
    return m_bCancelled || m_bQuit ? 0 : 1;
}

void CDlgProgress::OnCancel() {
    m_bCancelled = true;
    // The base version is called because reject() below leads back here and would recurse.
    QDialog::reject();
}

void CDlgProgress::reject() { OnCancel(); }

bool CDlgProgress::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pWatchedApp && event->type() == QEvent::Quit) m_bQuit = true;
    // The event is passed on, so the application still receives its Quit.
    return QDialog::eventFilter(watched, event);
}
