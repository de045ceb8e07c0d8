/*
 * Runs one workbook export behind a C entry point: the arguments are packed into a request, and
 * CExcelExport::Run gets it together with a progress object. With a QApplication that object
 * forwards to a modal progress window whose answer can stop the export; without one it only keeps
 * events flowing. The window and the progress object live on the stack for the length of the call.
 */
#include "export_excel/VQExportExcel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "export_excel/CDlgProgress.h"
#include "export_excel/core/CExcelExport.h"
#include "export_excel/core/CExcelExportProgress.h"

namespace {

// Feeds the export's progress into the progress window.
class CDialogProgress : public CExcelExportProgress {
public:
    CDialogProgress(CDlgProgress& dlg, QCoreApplication* app) : m_dlg(dlg), m_app(app) {}
    void SetRange(int rows) override { m_dlg.SetRange(rows); }
    void SetProgress(int row) override { m_dlg.SetProgress(row); }
    bool ContinueExport() override { return m_dlg.JudgeExit(m_app) != 0; }

private:
    CDlgProgress& m_dlg;
    QCoreApplication* m_app;
};

// Without a widget application there is no window to show: the export still
// runs, and the application's events are still processed once per row.
class CEventsOnlyProgress : public CExcelExportProgress {
public:
    void SetRange(int) override {}
    void SetProgress(int) override {}
    bool ContinueExport() override {
        // With no application object there are no events to process.
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
        return true;
    }
};

void CentreOnScreen(QWidget& w) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // The size must be settled first, as the position is worked out from half the width and
    // height.
    w.adjustSize();
    QRect area = screen->availableGeometry();
    w.move(area.center() - QPoint(w.width() / 2, w.height() / 2));
}

}  // namespace

extern "C" int VQExportExcelEx(int channelsPerModule, const char* timeTitle, int withTime,
                               const double* times, int decimals, int withHeader,
                               const short* channelIds, const double* data, int rows, int channels,
                               const char* path, QCoreApplication* app) {
    CExcelExport::Request r;
    r.channelsPerModule = channelsPerModule;
    // A null title becomes an empty one, as does a null path below.
    r.timeTitle = timeTitle ? timeTitle : "";
    r.withTime = withTime != 0;
    r.times = times;
    r.decimals = decimals;
    r.withHeader = withHeader != 0;
    r.channelIds = channelIds;
    r.data = data;
    r.rows = rows;
    r.channels = channels;
    r.path = path ? path : "";
    if (!app) app = QCoreApplication::instance();
    // The running application decides whether widgets can be shown, not the one passed in app.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        CEventsOnlyProgress events;
        return CExcelExport::Run(r, events);
    }

    CDlgProgress dlg;
    dlg.setWindowModality(Qt::ApplicationModal);
    CentreOnScreen(dlg);
    // show() returns at once, unlike exec(), so the export can run on this thread while the window
    // is up.
    dlg.show();
    CDialogProgress progress(dlg, app);
    int result = CExcelExport::Run(r, progress);
    dlg.hide();
    return result;
}
