// Operations of the main frame whose parts are not built yet. Each does
// nothing (and succeeds where its caller goes on) until its part replaces it:
// the part then deletes the function here and defines it in its own file.
#include <QDockWidget>
#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>

#include "app/CMainFrame.h"
#include "app/CVQ6052App.h"
#include "model/ChannelModel.h"
#include "platform/Numbers.h"

void CMainFrame::OfferToSavePendingCorrections() {}

// Until the channel-parameter bar is built, the dock shows the parameters
// that were sent to the instruments, read-only, in the bar's first tab's
// columns.
void CMainFrame::RefreshParamBar() {
    if (!m_wndParamBar) return;
    auto* table = qobject_cast<QTableWidget*>(m_wndParamBar->widget());
    if (!table) {
        table = new QTableWidget(m_wndParamBar);
        table->setObjectName(QStringLiteral("ParamTable"));
        const QStringList titles = {QStringLiteral("  通道号  "), QStringLiteral("  测量内容  "),
                                    QStringLiteral(" 工程单位(EU) "), QStringLiteral(" b(x) "),
                                    QStringLiteral(" 满度值 "), QStringLiteral(" c "),
                                    QStringLiteral(" a(x^2) ")};
        table->setColumnCount(titles.size());
        table->setHorizontalHeaderLabels(titles);
        table->verticalHeader()->setVisible(false);
        table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setAlternatingRowColors(true);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        table->setMinimumHeight(table->verticalHeader()->defaultSectionSize() * 5);
        m_wndParamBar->setWidget(table);
    }
    int rows = std::clamp<int>(g_channelCount, 0, kMaxChannels);
    table->setRowCount(rows);
    auto cell = [table](int row, int col, const std::string& text, bool number) {
        auto* item = new QTableWidgetItem(QString::fromStdString(text));
        item->setTextAlignment(number ? (Qt::AlignRight | Qt::AlignVCenter) : Qt::AlignCenter);
        table->setItem(row, col, item);
    };
    for (int k = 0; k < rows; ++k) {
        int c = g_channelList[k];
        if (c < 0 || c >= kMaxChannels) continue;
        const ChannelRecord& r = g_ChannelTable[c];
        cell(k, 0, GetChannelLabel(c), false);
        cell(k, 1, GetMeasureKindName(r.kind), false);
        cell(k, 2, GetChannelUnit(r), false);
        cell(k, 3, StrFormat("%.3f", r.quadB), true);
        cell(k, 4, StrFormat("%.3f", r.fullScale), true);
        cell(k, 5, StrFormat("%.3f", r.quadC), true);
        cell(k, 6, StrFormat("%.3f", r.quadA), true);
    }
}
