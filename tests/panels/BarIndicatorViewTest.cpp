// The bar-indicator window: registration and its limit, the picture's bars,
// lamps and marks (pixels of the view's own image), the channel dialog and the
// colour sheet, and the live feed of a recording through the frame's feeder
// on the manual clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/CSampleRecorder.h"
#include "app/CActionCmdUI.h"
#include "app/CLiveViewFeeder.h"
#include "model/ChannelModel.h"
#include "model/RunState.h"
#include "pages/CPropPageBarColor.h"
#include "pages/CPropSheetBarGraph.h"
#include "panels/CDialogTemplate.h"
#include "platform/CProfile.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "shell/CShellServices.h"
#include "support/IdentityChannel.h"
#include "support/InstalledClock.h"
#include "support/RecordingSink.h"
#include "support/ScratchDir.h"
#include "support/TestApplication.h"
#include "views/bar/CBarIndicatorFrame.h"
#include "views/bar/CBarIndicatorView.h"
#include "views/bar/CDlgBarSignalSelect.h"
#include "views/graph/CVQ6052Doc.h"
#include "views/graph/ViewRegistry.h"

namespace {

COLORREF Pixel(const QImage& img, int x, int y) {
    const QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

class BarViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        ResetChannelSets();
        for (int c = 0; c < kMaxChannels; ++c) IdentityChannel(c, 100.0f);
        std::fill(std::begin(g_alarmFlags), std::end(g_alarmFlags), 0);
        std::fill(std::begin(g_mutationAlarmFlags), std::end(g_mutationAlarmFlags), 0);
        g_nBarViewCount = 0;
        g_bSampling = false;
        g_bPlayback = false;
        m_dir = m_scratch.Path();
        CProfile::Instance().SetPath((m_dir / "VQ6052.ini").string());
    }
    void TearDown() override {
        SetModalDialogHook(nullptr);
        CShellServices::SetColorDialogFunction(nullptr);
        delete m_area;
        CProfile::Instance().SetPath("");
        ResetChannelSets();
        g_nBarViewCount = 0;
        std::fill(std::begin(g_alarmFlags), std::end(g_alarmFlags), 0);
        std::fill(std::begin(g_mutationAlarmFlags), std::end(g_mutationAlarmFlags), 0);
    }
    static void Active(const std::vector<int>& channels) {
        g_channelCount = static_cast<int32_t>(channels.size());
        for (size_t i = 0; i < channels.size(); ++i) g_channelList[i] = channels[i];
    }
    QMdiArea* Area() {
        if (!m_area) {
            m_area = new QMdiArea;
            m_area->resize(1000, 700);
            m_area->show();
        }
        return m_area;
    }
    // A view of the given size, drawn once.
    static CBarIndicatorView* MakeView(int w, int h) {
        auto* v = new CBarIndicatorView;
        v->resize(w, h);
        v->DrawBars();
        return v;
    }

    QMdiArea* m_area = nullptr;
    ScratchDir m_scratch{"vqbarui"};
    std::filesystem::path m_dir;
    InstalledClock m_clock;
};

TEST_F(BarViewTest, FifthWindowIsRefusedAndClosingKeepsTheOthersInOrder) {
    Active({0, 1});
    std::vector<CBarIndicatorFrame*> frames;
    for (int i = 0; i < 4; ++i) {
        frames.push_back(CBarIndicatorFrame::OpenBarWindow(Area(), ""));
        ASSERT_NE(frames.back(), nullptr) << i;
    }
    EXPECT_EQ(g_nBarViewCount, 4);
    EXPECT_EQ(CBarIndicatorFrame::OpenBarWindow(Area(), ""), nullptr);
    EXPECT_EQ(Area()->subWindowList().size(), 4);
    EXPECT_EQ(g_nBarViewCount, 4);

    CBarIndicatorView* first = frames[0]->GetBarView();
    CBarIndicatorView* third = frames[2]->GetBarView();
    CBarIndicatorView* fourth = frames[3]->GetBarView();
    frames[1]->close();
    ASSERT_EQ(g_nBarViewCount, 3);
    EXPECT_EQ(g_pBarViews[0], first);
    EXPECT_EQ(g_pBarViews[1], third);
    EXPECT_EQ(g_pBarViews[2], fourth);
    EXPECT_EQ(g_pBarViews[3], nullptr);
    // The room is there again.
    EXPECT_NE(CBarIndicatorFrame::OpenBarWindow(Area(), ""), nullptr);
    EXPECT_EQ(g_nBarViewCount, 4);
    EXPECT_EQ(frames[0]->GetDocument()->GetTitle(), "棒图指示窗");
}

// Opening a layout empties the registry while older bar windows stay open;
// closing one of those later leaves the newer windows registered.
TEST_F(BarViewTest, ClosingAnUnregisteredWindowKeepsTheRegistry) {
    Active({0});
    CBarIndicatorFrame* old = CBarIndicatorFrame::OpenBarWindow(Area(), "");
    ASSERT_NE(old, nullptr);
    g_nBarViewCount = 0;
    g_pBarViews[0] = nullptr;
    CBarIndicatorFrame* fresh = CBarIndicatorFrame::OpenBarWindow(Area(), "");
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(g_nBarViewCount, 1);
    old->close();
    EXPECT_EQ(g_nBarViewCount, 1);
    EXPECT_EQ(g_pBarViews[0], fresh->GetBarView());
}

TEST_F(BarViewTest, WindowsReadTheirOwnProfileKey) {
    Active({0, 1, 2, 3});
    WriteProfileString("BarChannel", "BarView1", "003");
    WriteProfileString("BarChannel", "BarView2", "001002");
    CBarIndicatorFrame* a = CBarIndicatorFrame::OpenBarWindow(Area(), "");
    CBarIndicatorFrame* b = CBarIndicatorFrame::OpenBarWindow(Area(), "");
    CBarIndicatorFrame* c = CBarIndicatorFrame::OpenBarWindow(Area(), "");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->GetBarView()->GetChannelText(), "003");
    EXPECT_EQ(b->GetBarView()->GetChannelText(), "001002");
    EXPECT_EQ(c->GetBarView()->GetChannelText(), "000001002003");  // no key: the active set
}

// The bar of channel 0 (full scale 100) with maximum 80, value 50 and
// minimum 20: from the bottom up yellow (minimum), green (value), red
// (maximum), white above; the alarm limit marker at 60, the lamp and the
// jump mark.
TEST_F(BarViewTest, BarsFillFromTheBottomInTheirColours) {
    Active({0, 1});
    IdentityChannel(0, 100.0f, 1, 60.0f);
    std::unique_ptr<CBarIndicatorView> v(MakeView(200, 300));
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->m_fMax[0] = 80.0f;
        v->m_fValue[0] = 50.0f;
        v->m_fMin[0] = 20.0f;
        v->m_nAlarmMark[0] = 1;
        v->m_nJumpMark[0] = 1;
    }
    ASSERT_TRUE(v->DrawBars());
    const QImage img = v->GetImage();
    ASSERT_EQ(img.size(), QSize(200, 300));
    const RECT r = v->m_rcBar[0];
    ASSERT_EQ(r, (RECT{35, 25, 45, 75}));  // 200 pixels: two columns
    const int x = r.left + 5;
    EXPECT_EQ(Pixel(img, x, r.bottom - 5), RGB(255, 255, 0));    // minimum: 10 px
    EXPECT_EQ(Pixel(img, x, r.bottom - 15), RGB(0, 255, 0));     // value: 25 px
    EXPECT_EQ(Pixel(img, x, r.bottom - 35), RGB(255, 0, 0));     // maximum: 40 px
    EXPECT_EQ(Pixel(img, x, r.bottom - 45), RGB(255, 255, 255)); // bar background
    EXPECT_EQ(Pixel(img, r.left, r.top + 2), RGB(128, 128, 0));  // bar frame 0x008080
    EXPECT_EQ(Pixel(img, 150, 290), RGB(192, 192, 192));         // view background
    EXPECT_EQ(Pixel(img, r.left - 4, r.top + 5), RGB(0, 128, 128));  // a scale tick 0x808000
    EXPECT_EQ(Pixel(img, r.right + 8, r.top + 5), RGB(255, 0, 0));   // alarm lamp
    EXPECT_EQ(Pixel(img, r.right + 5, r.bottom - 30), RGB(128, 128, 128));  // limit marker at 60
    EXPECT_EQ(Pixel(img, r.right + 18, r.top + 10), RGB(0, 128, 128));     // jump step
    // Channel 1's cell is the second column; without alarm participation it
    // has neither lamp nor marker.
    EXPECT_EQ(v->m_rcBar[1], (RECT{115, 25, 125, 75}));
    EXPECT_EQ(Pixel(img, 115 + 10 + 8, 25 + 5), RGB(192, 192, 192));
}

// A value twice the full scale fills the bar; the value and the maximum
// stay what they are, and a later, smaller value does not replace the
// maximum.
TEST_F(BarViewTest, ValueBeyondTheFullScaleFillsTheBarAndKeepsItsValue) {
    Active({0});
    std::unique_ptr<CBarIndicatorView> v(MakeView(150, 200));
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->m_fValue[0] = 200.0f;
        v->m_fMax[0] = 200.0f;
        v->m_fMin[0] = 10.0f;
    }
    v->DrawBars();
    const QImage img = v->GetImage();
    EXPECT_FLOAT_EQ(v->m_fValue[0], 200.0f);
    EXPECT_FLOAT_EQ(v->m_fMax[0], 200.0f);
    EXPECT_EQ(Pixel(img, 40, 26), RGB(0, 255, 0));
    EXPECT_EQ(v->ValueTexts(0), (std::vector<std::string>{"200.00", "200.00", "10.00"}));
    const int16_t frame[1] = {150};
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->m_bFirstValue = 0;
        v->FeedFrame(frame, 1);
    }
    EXPECT_FLOAT_EQ(v->m_fMax[0], 200.0f);
    EXPECT_FLOAT_EQ(v->m_fValue[0], 150.0f);
}

// A channel whose values are all negative: maximum -30, value -40, minimum
// -50 of 100. Each bar is as high as its value's size, and every one shows:
// the minimum's 25 pixels, the value's 20 over it, the maximum's 15 lowest.
TEST_F(BarViewTest, NegativeValuesShowEveryBar) {
    Active({0});
    std::unique_ptr<CBarIndicatorView> v(MakeView(150, 200));
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->m_fMax[0] = -30.0f;
        v->m_fValue[0] = -40.0f;
        v->m_fMin[0] = -50.0f;
    }
    ASSERT_TRUE(v->DrawBars());
    const QImage img = v->GetImage();
    const RECT r = v->m_rcBar[0];
    const int x = r.left + 5;
    EXPECT_EQ(Pixel(img, x, r.bottom - 5), RGB(255, 0, 0));      // maximum: 15 px
    EXPECT_EQ(Pixel(img, x, r.bottom - 18), RGB(0, 255, 0));     // value: 20 px
    EXPECT_EQ(Pixel(img, x, r.bottom - 23), RGB(255, 255, 0));   // minimum: 25 px
    EXPECT_EQ(Pixel(img, x, r.bottom - 30), RGB(255, 255, 255)); // bar background
    EXPECT_EQ(v->ValueTexts(0), (std::vector<std::string>{"-30.00", "-40.00", "-50.00"}));
}

TEST_F(BarViewTest, NarrowViewStacksOneCellPerRow) {
    std::vector<int> all;
    for (int c = 0; c < 32; ++c) all.push_back(c);
    Active(all);
    std::unique_ptr<CBarIndicatorView> v(MakeView(150, 32 * 130));
    ASSERT_EQ(v->m_nChannelCount, 32);
    EXPECT_EQ(v->m_rcBar[31], (RECT{35, 31 * 130 + 25, 45, 31 * 130 + 75}));
    const QImage img = v->GetImage();
    EXPECT_EQ(Pixel(img, 40, 31 * 130 + 50), RGB(255, 255, 255));  // the last bar is drawn
}

TEST_F(BarViewTest, ChannelDialogRefusesThirtyThreeAndTakesNone) {
    std::vector<int> all;
    for (int c = 0; c < 40; ++c) all.push_back(c);
    Active(all);
    std::unique_ptr<CBarIndicatorView> v(MakeView(400, 300));
    ASSERT_EQ(v->m_nChannelCount, 32);
    InstalledSink sink{IDOK};
    int kept = -1;
    SetModalDialogHook([&](QDialog& d) {
        auto& dlg = dynamic_cast<CDlgBarSignalSelect&>(d);
        EXPECT_EQ(dlg.m_listChosen->count(), 32);
        EXPECT_EQ(dlg.m_listAvailable->count(), 8);
        EXPECT_EQ(dlg.m_listAvailable->item(0)->text(), "CH033");
        dlg.m_listAvailable->item(0)->setSelected(true);
        dlg.m_btnAdd->click();  // 33 chosen
        EXPECT_EQ(dlg.m_listAvailable->count(), 7);
        dlg.m_btnOk->click();
        kept = dlg.result();
        EXPECT_EQ(sink.Texts(), std::vector<std::string>{"一个棒图窗口内至多可以显示32个通道的信号"});
        // Everything back: none chosen.
        dlg.m_listChosen->selectAll();
        dlg.m_btnRemove->click();
        EXPECT_EQ(dlg.m_listChosen->count(), 0);
        EXPECT_EQ(dlg.m_listAvailable->count(), 40);
        dlg.m_btnOk->click();
        return dlg.result();
    });
    v->OnSignalSelect();
    EXPECT_EQ(kept, 0);  // the refused OK left it open
    EXPECT_EQ(v->m_nChannelCount, 0);
    const QImage img = v->GetImage();
    EXPECT_EQ(Pixel(img, 40, 50), RGB(192, 192, 192));  // no bar left
}

TEST_F(BarViewTest, ChannelDialogChoiceIsAscendingWithLimits) {
    Active({9, 4, 1, 6});
    IdentityChannel(9, 40.0f, 1, 30.0f);
    WriteProfileString("BarChannel", "BarView1", "004");
    std::unique_ptr<CBarIndicatorView> v(MakeView(400, 300));
    SetModalDialogHook([&](QDialog& d) {
        auto& dlg = dynamic_cast<CDlgBarSignalSelect&>(d);
        // Sorted: the available list reads CH002, CH007, CH010.
        EXPECT_EQ(dlg.m_listAvailable->item(0)->text(), "CH002");
        EXPECT_EQ(dlg.m_listAvailable->item(2)->text(), "CH010");
        emit dlg.m_listAvailable->itemDoubleClicked(dlg.m_listAvailable->item(2));  // CH010
        dlg.m_btnOk->click();
        return dlg.result();
    });
    v->OnSignalSelect();
    ASSERT_EQ(v->GetChannelText(), "004009");
    EXPECT_FLOAT_EQ(v->m_fFullScale[1], 40.0f);
    EXPECT_EQ(v->m_nAlarmEnabled[1], 1);
}

TEST_F(BarViewTest, ColourSheetAppliesAndSavesOnOkOnly) {
    Active({0});
    std::unique_ptr<CBarIndicatorView> v(MakeView(150, 200));
    CShellServices::SetColorDialogFunction([](QWidget*, COLORREF* c) {
        EXPECT_EQ(*c, 0u);  // the colour dialog starts from black
        *c = RGB(0, 0, 255);
        return true;
    });
    SetModalDialogHook([&](QDialog& d) {
        auto& sheet = dynamic_cast<CPropSheetBarGraph&>(d);
        EXPECT_EQ(sheet.windowTitle(), "图形属性");
        EXPECT_FALSE(sheet.m_pPage->IsModified());
        sheet.m_pPage->m_swatch[CBarIndicatorState::kViewBack]->click();
        EXPECT_EQ(v->m_colors[CBarIndicatorState::kViewBack], 0xC0C0C0u);  // not before OK
        sheet.m_btnCancel->click();
        return sheet.result();
    });
    v->OnGraphProperties();
    EXPECT_EQ(v->m_colors[CBarIndicatorState::kViewBack], 0xC0C0C0u);
    EXPECT_EQ(GetProfileInt("BarColors", "View Back", -1), -1);

    SetModalDialogHook([&](QDialog& d) {
        auto& sheet = dynamic_cast<CPropSheetBarGraph&>(d);
        sheet.m_pPage->m_swatch[CBarIndicatorState::kViewBack]->click();
        sheet.m_btnOk->click();
        return sheet.result();
    });
    v->OnGraphProperties();
    EXPECT_EQ(v->m_colors[CBarIndicatorState::kViewBack], RGB(0, 0, 255));
    EXPECT_EQ(GetProfileInt("BarColors", "View Back", -1), static_cast<int>(RGB(0, 0, 255)));
    EXPECT_EQ(Pixel(v->GetImage(), 140, 190), RGB(0, 0, 255));
}

TEST_F(BarViewTest, CommandsAndTheirStates) {
    std::unique_ptr<CBarIndicatorView> v(MakeView(150, 200));
    EXPECT_TRUE(v->HasCommand(32773));
    EXPECT_TRUE(v->HasCommand(32777));
    for (int id : {32972, 32974, 32975}) {
        QAction action;
        action.setEnabled(true);
        CActionCmdUI ui(id, &action);
        ASSERT_TRUE(v->OnUpdateCmdMsg(id, &ui));
        EXPECT_FALSE(action.isEnabled()) << id;
    }
    for (int id : {32773, 32777}) {
        QAction action;
        action.setEnabled(true);
        CActionCmdUI ui(id, &action);
        ASSERT_TRUE(v->OnUpdateCmdMsg(id, &ui));
        EXPECT_TRUE(action.isEnabled()) << id;
        EXPECT_FALSE(ui.m_bEnableChanged) << id;
    }
}

// A recording's kept frames through the frame's feeder: every frame reaches
// the bars, which paint every quarter second of frames (25 at 100 Hz); a new
// run starts the extremes again.
TEST_F(BarViewTest, RecordingFeedsEveryFrameAndPaintsEveryQuarterSecond) {
    Active({3, 5});
    CBarIndicatorFrame* frame = CBarIndicatorFrame::OpenBarWindow(Area(), "");
    ASSERT_NE(frame, nullptr);
    CBarIndicatorView* v = frame->GetBarView();
    v->resize(300, 200);
    QCoreApplication::processEvents();
    CLiveViewFeeder feeder;
    LiveMonitorSettings s;
    s.sampleFrequency = 100.0f;
    s.overviewPoints = 1024;
    s.recordLength = 1024;
    feeder.Begin(s);
    EXPECT_EQ(feeder.BarInterval(), 25);
    int16_t cur[2];
    for (int n = 0; n < 24; ++n) {
        cur[0] = static_cast<int16_t>(n);
        cur[1] = static_cast<int16_t>(-n);
        feeder.FeedFrame(KeptFrame{cur, 2, true, true, n, n + 1}, 0);
    }
    EXPECT_EQ(feeder.BarPaintCount(), 0);
    EXPECT_FLOAT_EQ(v->m_fValue[0], 23.0f);
    EXPECT_FLOAT_EQ(v->m_fMin[0], 0.0f);
    EXPECT_FLOAT_EQ(v->m_fMin[1], -23.0f);
    EXPECT_EQ(v->m_bValuesComplete, 1);
    cur[0] = 90;
    cur[1] = 0;
    g_alarmFlags[3] = 1;
    feeder.FeedFrame(KeptFrame{cur, 2, true, true, 24, 25}, 0);
    EXPECT_EQ(feeder.BarPaintCount(), 1);
    EXPECT_EQ(v->m_nAlarmMark[0], 1);
    // The paint was only queued; the picture already holds the bar.
    const RECT r = v->m_rcBar[0];
    EXPECT_EQ(Pixel(v->GetImage(), r.left + 5, r.bottom - 44), RGB(0, 255, 0));  // 90 of 100: 45 px

    feeder.Begin(s);  // the next run
    EXPECT_EQ(v->m_bFirstValue, 1);
    cur[0] = 7;
    feeder.FeedFrame(KeptFrame{cur, 2, true, true, 0, 1}, 0);
    EXPECT_FLOAT_EQ(v->m_fMax[0], 7.0f);
    EXPECT_FLOAT_EQ(v->m_fMin[0], 7.0f);
    QCoreApplication::processEvents();
}

// The sampling thread feeds and paints a shown window: the image changes on
// that thread and the window repaints once the user-interface thread runs
// its events; that thread never waited for the worker.
TEST_F(BarViewTest, WorkerThreadPaintsTheImageAndOnlyQueuesTheRepaint) {
    Active({0});
    CBarIndicatorFrame* frame = CBarIndicatorFrame::OpenBarWindow(Area(), "");
    ASSERT_NE(frame, nullptr);
    CBarIndicatorView* v = frame->GetBarView();
    QCoreApplication::processEvents();
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    v->installEventFilter(&counter);
    CLiveViewFeeder feeder;
    LiveMonitorSettings s;
    s.sampleFrequency = 4.0f;  // a paint every frame
    s.overviewPoints = 1024;
    s.recordLength = 1024;
    feeder.Begin(s);
    ASSERT_EQ(feeder.BarInterval(), 1);
    std::thread worker([&] {
        int16_t cur[1] = {100};
        feeder.FeedFrame(KeptFrame{cur, 1, true, true, 0, 1}, 0);
    });
    worker.join();
    EXPECT_EQ(feeder.BarPaintCount(), 1);
    const RECT r = v->m_rcBar[0];
    // Value, maximum and minimum are all the full scale: the minimum bar, drawn last, fills it.
    EXPECT_EQ(Pixel(v->GetImage(), r.left + 5, r.top + 1), RGB(255, 255, 0));
    EXPECT_EQ(counter.paints, 0);
    for (int i = 0; i < 5 && counter.paints == 0; ++i) QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
    v->removeEventFilter(&counter);
}

}  // namespace
