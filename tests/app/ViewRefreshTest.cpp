// Open windows follow a change at once, in the running program over a
// recorded project: after a channel's full scale changes (the refresh the
// channel-parameter bar asks for) and after the sampling frequency changes
// (the sampling-parameters dialog), every window's picture is drawn anew
// with the new scale or axis, not at the next click; the status panes show
// the values of the window brought to the front.
#include "tests/app/RecordedProjectFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include "panels/CDialogTemplate.h"
#include "panels/CDlgSampleParam.h"

namespace {

class ViewRefreshTest : public RecordedProjectTest {
protected:
    void TearDown() override {
        SetModalDialogHook(nullptr);
        RecordedProjectTest::TearDown();
    }
    // Rows of the graph that the curve of line 0 touches.
    static int CurveRows(CVQ6052View* v) {
        const QImage img = v->GetImage();
        const QRgb want = qRgb(GetRValue(v->LineColor[0]), GetGValue(v->LineColor[0]),
                               GetBValue(v->LineColor[0])) & 0xFFFFFF;
        int top = INT32_MAX, bottom = -1;
        for (int y = v->m_nGraphTop + 1; y < v->m_nGraphBottom; ++y)
            for (int x = v->m_nGraphLeft + 1; x < v->m_nGraphRight; ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) == want) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return bottom < 0 ? 0 : bottom - top + 1;
    }
    // The picture the window shows now, and the one it would show if it
    // were drawn again now: the same when the window is up to date.
    static void ExpectCurrent(CVQ6052View* v) {
        const QImage shown = v->GetImage();
        v->RenderScreen();
        EXPECT_TRUE(shown == v->GetImage()) << "the window shows an old picture";
    }
};

// A wave of +-6000 counts around zero in every channel.
int16_t Wave(int, int j) { return static_cast<int16_t>(j % 200 < 100 ? 6000 : -6000); }

TEST_F(ViewRefreshTest, FullScaleChangeRedrawsEveryWindowAtOnce) {
    RecordAndOpen(2048, Wave);
    ASSERT_TRUE(Frame()->Commands().Execute(ID_WINDOW_NEW));
    ASSERT_EQ(g_nViewCount, 2);
    std::vector<CVQ6052View*> views{g_pViews[0], g_pViews[1]};
    for (CVQ6052View* v : views) {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->LineCount = 1;
        v->LineData[0] = g_channelList[1];
        v->ScaleType = 0;  // symmetric about 0 by the full scale
        v->Legend = v->Stat = 0;
        v->CursorNumber = 0;
        v->InitLineScales();
        v->ComputeYRange();
        v->ComputePixelFactors();
    }
    std::vector<int> before;
    for (CVQ6052View* v : views) {
        v->RenderScreen();
        before.push_back(CurveRows(v));
        EXPECT_GT(before.back(), 20);
    }
    // The channel's full scale doubled: the same data takes half the rows.
    const int c = g_channelList[1];
    g_ChannelTable[c].fullScale *= 2.0f;
    ASSERT_TRUE(Frame()->RefreshAllViews());
    for (size_t k = 0; k < views.size(); ++k) {
        SCOPED_TRACE(k);
        const int after = CurveRows(views[k]);
        EXPECT_NEAR(after, before[k] / 2.0, 2.0);
        ExpectCurrent(views[k]);
    }
}

TEST_F(ViewRefreshTest, FrequencyChangeRedrawsTheTimeAxisAtOnce) {
    RecordAndOpen(2048, Wave);
    CVQ6052View* v = m_view;
    CMainFrame* f = Frame();
    f->m_pFrequencyTexts = {"100", "200"};
    f->m_nFrequencyLevelCount = 2;
    f->m_nFrequencyIndex = 0;
    f->m_fSampleFrequency = 100.0f;
    v->RenderScreen();
    const QImage before = v->GetImage();
    SetModalDialogHook([](QDialog& d) {
        auto& dlg = static_cast<CDlgSampleParam&>(d);
        d.show();
        QApplication::processEvents();
        dlg.m_frequency->setCurrentIndex(1);
        dlg.m_ok->click();
        const int result = d.isVisible() ? QDialog::Rejected : d.result();
        d.hide();
        return result;
    });
    ASSERT_TRUE(f->Commands().Execute(ID_SAMPLING_PARAMETERS));
    ASSERT_FLOAT_EQ(f->m_fSampleFrequency, 200.0f);
    // The X labels under the graph read half the times: the strip under the
    // graph changed, nothing waits for a click.
    const QImage after = v->GetImage();
    const QRect labels(0, v->m_nGraphBottom + 3, after.width(), after.height() - v->m_nGraphBottom - 3);
    EXPECT_FALSE(before.copy(labels) == after.copy(labels));
    ExpectCurrent(v);
}

TEST_F(ViewRefreshTest, ActivatingAWindowShowsItsValuesInTheStatusPanes) {
    RecordAndOpen(4096);
    ASSERT_TRUE(Frame()->Commands().Execute(ID_WINDOW_NEW));
    ASSERT_EQ(g_nViewCount, 2);
    QMdiArea* mdi = Frame()->MdiArea();
    auto frameOf = [](CVQ6052View* v) { return qobject_cast<QMdiSubWindow*>(v->parentWidget()); };
    QMdiSubWindow* first = frameOf(g_pViews[0]);
    QMdiSubWindow* second = frameOf(g_pViews[1]);
    // The first window one block on: block 2 of 4.
    mdi->setActiveSubWindow(first);
    ASSERT_TRUE(Frame()->Commands().Execute(ID_BIG_STEP_LATER));
    ASSERT_EQ(g_pViews[0]->CurrentBlock, 1);
    EXPECT_EQ(Frame()->GetPaneText(ID_INDICATOR_CURRENT_BLOCK), "2");
    // The second one still shows its first block.
    mdi->setActiveSubWindow(second);
    EXPECT_EQ(Frame()->GetPaneText(ID_INDICATOR_BLOCKS), "4");
    EXPECT_EQ(Frame()->GetPaneText(ID_INDICATOR_CURRENT_BLOCK), "1");
    EXPECT_EQ(Frame()->GetPaneText(ID_INDICATOR_SHOWN_DATA), "1024");
    mdi->setActiveSubWindow(first);
    EXPECT_EQ(Frame()->GetPaneText(ID_INDICATOR_CURRENT_BLOCK), "2");
}

}  // namespace
