// The main frame's channel-parameter bar: made on the first refresh inside
// the dock that the frame's creation put at the bottom, refreshed whenever the
// channel set, the project or the channel table changes.
#include <QDockWidget>
#include <memory>

#include "app/CMainFrame.h"
#include "app/CMainFrameParamBarHost.h"
#include "panels/CChannelParamBar.h"

void CMainFrame::RefreshParamBar() {
    if (!m_wndParamBar) return;
    auto* bar = qobject_cast<CChannelParamBar*>(m_wndParamBar->widget());
    if (!bar) {
        bar = new CChannelParamBar(std::make_unique<CMainFrameParamBarHost>(*this), m_wndParamBar);
        m_wndParamBar->setWidget(bar);
    }
    bar->Refresh();
    // The bar's window text names the dock (a floating bar shows it).
    m_wndParamBar->setWindowTitle(bar->windowTitle());
}
