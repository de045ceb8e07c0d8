// Operations of the main frame whose parts are not built yet. Each does
// nothing (and succeeds where its caller goes on) until its part replaces it:
// the part then deletes the function here and defines it in its own file.
#include <QDockWidget>
#include <QLabel>

#include "app/CMainFrame.h"
#include "app/CVQ6052App.h"
#include "model/ChannelModel.h"

// Windows of a layout file: without the graph window nothing opens, and the
// start falls back to a new window of the first kind.
bool CMainFrame::OpenLayoutWindows(const std::string& path) { return false; }

void CMainFrame::OfferToSavePendingCorrections() {}

// Until the channel-parameter bar is built, the dock says which channels
// the parameters were sent to.
void CMainFrame::RefreshParamBar() {
    if (!m_wndParamBar) return;
    auto* label = qobject_cast<QLabel*>(m_wndParamBar->widget());
    if (!label) {
        label = new QLabel(m_wndParamBar);
        label->setMargin(8);
        label->setWordWrap(true);
        m_wndParamBar->setWidget(label);
    }
    QString text;
    if (g_channelCount <= 0) {
        text = QStringLiteral("未检测到仪器，无可设置的通道。");
    } else {
        text = QStringLiteral("%1 台仪器，%2 个通道：").arg(g_instrumentCount).arg(g_channelCount);
        for (int k = 0; k < g_channelCount && k < kMaxChannels; ++k)
            text += QStringLiteral(" ") + QString::fromStdString(GetChannelLabel(g_channelList[k]));
    }
    label->setText(text);
}
