// Cursor modes and their command states, cursor pixels and indexes, the
// coupling of the views' cursors, the peak-cursor reset, the readout values
// and texts, and the layout keys the cursors leave.
#include <memory>

#include "views/core/GraphViewTestSupport.h"

namespace vqtest {
namespace {

// Drives the cursor side of CGraphViewState through its command and calculation methods, then
// compares its fields and text lines with fixed expectations. A test usually takes a sized view,
// fills its buffers and only then changes window, zoom or mode, because the fill helper sets ZoomX
// itself. A cursor is held twice, as a buffer index (CursorDataPosX1) and as a pixel
// (CursorPosX1), and IndexToPixel is the link the checks rely on. NowStartData plus the index
// gives the sample's place in the record, which is how views with different windows are coupled in
// the second fixture.
constexpr int kH = 13;  // text height of the cursor font

class GraphViewCursors : public GraphViewTest {
protected:
    // The base's sized view, with no cursor.
    static std::unique_ptr<CGraphViewState> SizedView() {
        // The base must be named here: this method hides the one it calls, and an unqualified call
        // would recurse without end.
        auto v = GraphViewTest::SizedView();
        // Mode commands toggle, so a mode left on by the base would make the first command of a
        // test switch it off.
        v->CursorNumber = 0;
        return v;
    }
    // The base's virtual lines, zoomed to show the whole window.
    static void FillVirtual(CGraphViewState* v, const std::vector<std::vector<float>>& lines) {
        GraphViewTest::FillVirtual(v, lines);
        // Comes after the fill so that the zoom belongs to the new window. With 1024 samples,
        // index 0 then lies on m_nGraphLeft and index 1023 on m_nGraphRight.
        v->ZoomX = v->ZoomXForWindow();
    }
    // The values run 0 to 99 and start over, so the maximum 99 first appears at index 99 and then
    // repeats. A test that needs one clear peak plants a value above 99, such as 500 or 1000.
    static std::vector<float> Ramp(int n) {
        std::vector<float> r(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) r[static_cast<size_t>(k)] = static_cast<float>(k % 100);
        return r;
    }
};

using V = CGraphViewState;

// The last command decides: repeating the current mode's id gives 0, another mode's id goes
// directly to that mode without passing through off. The readout command knows only on and off, so
// it gives the single cursor from 0 and turns off whatever mode is on, dual included.
TEST_F(GraphViewCursors, ModeCommandsToggleOrSwitchStraightAcross) {
    const struct {
        const char* name;
        std::vector<int> ids;
        int mode;
    } cases[] = {
        {"single on", {V::kIdCursorSingle}, 1},
        {"single twice", {V::kIdCursorSingle, V::kIdCursorSingle}, 0},
        {"single then peak", {V::kIdCursorSingle, V::kIdCursorPeak}, 3},
        {"dual then valley", {V::kIdCursorDual, V::kIdCursorValley}, 4},
        {"valley twice", {V::kIdCursorValley, V::kIdCursorValley}, 0},
        {"readout when off", {V::kIdCursorReadout}, 1},
        {"readout when dual", {V::kIdCursorDual, V::kIdCursorReadout}, 0},
        {"readout twice", {V::kIdCursorReadout, V::kIdCursorReadout}, 0},
    };
    for (const auto& c : cases) {
        auto v = SizedView();
        // The peak and valley modes search the samples, so the buffers have to hold some before
        // the commands run.
        FillVirtual(v.get(), {Ramp(1024)});
        for (int id : c.ids) {
            int r = id == V::kIdCursorReadout ? v->OnCursorReadout(kH) : v->OnCursorMode(id, kH);
            EXPECT_EQ(r, 1) << c.name;
        }
        EXPECT_EQ(v->CursorNumber, c.mode) << c.name;
    }
}

TEST_F(GraphViewCursors, TurningOffClearsTheSelection) {
    auto v = SizedView();
    v->OnCursorMode(V::kIdCursorDual, kH);
    // The flags are set by hand between the two commands: the first turns the dual cursors on, the
    // second turns them off and must drop both selections with them.
    v->m_bCursor1Selected = v->m_bCursor2Selected = 1;
    v->OnCursorMode(V::kIdCursorDual, kH);
    EXPECT_EQ(v->m_bCursor1Selected, 0);
    EXPECT_EQ(v->m_bCursor2Selected, 0);
}

TEST_F(GraphViewCursors, EachModeStartsAtTheFirstShownSample) {
    // A window that does not start at buffer index 0: the pixel at the graph's
    // left edge shows ScreenDataLeft, and every cursor starts there.
    std::vector<float> values(1024, 0.0f);
    // 9 is larger than the 5 at index 400, so a search that began at buffer index 0 instead of
    // ScreenDataLeft would put the peak cursor at 150.
    values[150] = 9.0f;   // before the window
    values[400] = 5.0f;   // the peak of the window
    values[600] = -3.0f;  // its valley
    // The readout box starts at 1,1 and is 100 wide; its height is 2 text rows for one cursor and
    // 6 for two. With kH = 13 the bottoms are 2 x 13 + 1 = 27 and 6 x 13 + 1 = 79.
    const struct {
        int id;
        RECT box;
        SIZE min;
        int index1;
    } cases[] = {
        {V::kIdCursorSingle, {1, 1, 101, 2 * kH + 1}, {50, 20}, 200},
        {V::kIdCursorDual, {1, 1, 101, 6 * kH + 1}, {50, 30}, 200},
        {V::kIdCursorPeak, {1, 1, 101, 2 * kH + 1}, {50, 30}, 400},
        {V::kIdCursorValley, {1, 1, 101, 2 * kH + 1}, {50, 30}, 600},
    };
    for (const auto& c : cases) {
        auto v = SizedView();
        FillVirtual(v.get(), {values});
        v->ScreenDataLeft = 200;
        // Both ends are included: 711 - 200 + 1 = 512 samples, half of the 1024 in the buffer,
        // hence the zoom of 2 below. These lines must follow FillVirtual, which would overwrite
        // ZoomX.
        v->ScreenDataRight = 711;
        v->m_nPoints = 512;
        v->ZoomX = 2.0f;
        // Nonzero leftovers, so that the zeros expected below show that the mode command clears
        // old readout values.
        v->m_fCursorX1 = v->m_fCursorY1[0] = 7.0f;
        ASSERT_EQ(v->OnCursorMode(c.id, kH), 1);
        EXPECT_EQ(v->m_trackerCursor.m_rect, c.box) << c.id;
        EXPECT_EQ(v->m_trackerCursor.m_sizeMin, c.min) << c.id;
        EXPECT_EQ(v->m_trackerCursor.m_nStyle, CRectTracker::solidLine);
        EXPECT_EQ(v->m_trackerCursor.m_nHandleSize, 5);
        EXPECT_EQ(v->CursorDataPosX1, c.index1) << c.id;
        EXPECT_EQ(v->CursorPosX1, v->IndexToPixel(c.index1)) << c.id;
        EXPECT_EQ(v->IndexToPixel(200), v->m_nGraphLeft);
        EXPECT_EQ(v->m_fCursorX1, 0.0f);
        EXPECT_EQ(v->m_fCursorY1[0], 0.0f);
        if (c.id == V::kIdCursorDual) {
            EXPECT_EQ(v->CursorDataPosX2, 711);
            EXPECT_EQ(v->CursorPosX2, v->m_nGraphRight);
        }
    }
}

// The buffers do hold a ramp whose first maximum is at index 99. With m_bDataValid at 0 the search
// must ignore it and leave the cursor at index 0 on the left edge.
TEST_F(GraphViewCursors, SearchModesWithoutDataStayAtTheWindowStart) {
    for (int id : {V::kIdCursorPeak, V::kIdCursorValley}) {
        auto v = SizedView();
        FillVirtual(v.get(), {Ramp(1024)});
        v->m_bDataValid = 0;
        v->OnCursorMode(id, kH);
        EXPECT_EQ(v->CursorDataPosX1, 0) << id;
        EXPECT_EQ(v->CursorPosX1, v->m_nGraphLeft) << id;
    }
}

// The single cursor goes to the middle of the graph with halves cut to integers: 65 + 255 = 320
// and 15 + 180 = 195. The dual command moves the same point to the corner 65,15.
TEST_F(GraphViewCursors, XYCursorStartsAtTheCentreOrTheCorner) {
    auto v = SizedView();
    v->CursorData_XY = 33;
    v->OnCursorMode(V::kIdCursorSingle, kH);
    EXPECT_EQ(v->CursorData_XY, 0);
    EXPECT_EQ(v->m_ptXYCursor, (POINT{65 + 511 / 2, 15 + 361 / 2}));
    v->OnCursorMode(V::kIdCursorDual, kH);
    EXPECT_EQ(v->m_ptXYCursor, (POINT{65, 15}));
}

// Enabled and checked are worked out separately, so a command can be greyed and still ticked. The
// full-record display disables each command listed with it, while X-Y drawing leaves the single
// cursor and the readout usable. The readout is ticked for any cursor mode in the table, here 3,
// and sync follows CursorSync alone.
TEST_F(GraphViewCursors, CommandStatesFollowModeDrawModeAndFullRecord) {
    const struct {
        int id, drawMode, full, cursorNumber, sync;
        bool enabled, checked;
    } cases[] = {
        {V::kIdCursorSingle, 0, 0, 1, 0, true, true},
        {V::kIdCursorSingle, 1, 0, 0, 0, true, false},  // X-Y keeps the single cursor
        {V::kIdCursorSingle, 0, 1, 1, 0, false, true},
        {V::kIdCursorDual, 0, 0, 2, 0, true, true},
        {V::kIdCursorDual, 1, 0, 2, 0, false, true},
        {V::kIdCursorPeak, 1, 0, 0, 0, false, false},
        {V::kIdCursorValley, 0, 0, 4, 0, true, true},
        {V::kIdCursorValley, 0, 1, 0, 0, false, false},
        {V::kIdCursorSync, 0, 0, 0, 1, true, true},
        {V::kIdCursorSync, 0, 1, 0, 0, false, false},
        {V::kIdCursorReadout, 1, 0, 3, 0, true, true},
        {V::kIdCursorReadout, 0, 1, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        auto v = SizedView();
        v->DrawMode = c.drawMode;
        v->m_bFullRecord = c.full;
        v->CursorNumber = c.cursorNumber;
        v->CursorSync = c.sync;
        V::CommandState s = v->GetCursorCommandState(c.id);
        EXPECT_EQ(s.enabled, c.enabled) << c.id << " mode " << c.drawMode << " full " << c.full;
        EXPECT_EQ(s.checked, c.checked) << c.id << " cursor " << c.cursorNumber;
    }
}

TEST_F(GraphViewCursors, SyncToggleDoesNotChangeTheMode) {
    auto v = SizedView();
    v->CursorNumber = 2;
    v->OnCursorSync();
    EXPECT_EQ(v->CursorSync, 1);
    EXPECT_EQ(v->CursorNumber, 2);
    v->OnCursorSync();
    EXPECT_EQ(v->CursorSync, 0);
}

TEST_F(GraphViewCursors, ScreenToDataFollowsThePixelsOrSearchesAgain) {
    auto v = SizedView();
    std::vector<float> values = Ramp(1024);
    values[10] = 500.0f;
    FillVirtual(v.get(), {values});
    EXPECT_EQ(v->CursorScreenToData(), 0);  // cursors off

    v->CursorNumber = 2;
    v->CursorPosX1 = v->IndexToPixel(256);
    v->CursorPosX2 = v->IndexToPixel(768);
    ASSERT_EQ(v->CursorScreenToData(), 1);
    // Several samples can share a pixel at this zoom, so going from index to pixel and back may
    // land on a neighbour; hence the tolerance of 2.
    EXPECT_NEAR(v->CursorDataPosX1, 256, 2);
    EXPECT_NEAR(v->CursorDataPosX2, 768, 2);

    // In peak mode the pixel is not the source: the search finds the 500 at index 10, and both
    // index and pixel are set from it.
    v->CursorNumber = 3;
    v->CursorScreenToData();
    EXPECT_EQ(v->CursorDataPosX1, 10);
    EXPECT_EQ(v->CursorPosX1, v->IndexToPixel(10));
}

TEST_F(GraphViewCursors, DataToScreenXGivesMinusOneOutsideTheWindow) {
    auto v = SizedView();
    FillVirtual(v.get(), {Ramp(1024)});
    v->NowStartData = 4096;
    // DataToScreenX takes sample numbers of the whole record, not buffer indexes. With
    // NowStartData at 4096 the window holds 4096 to 5119, so 4095 and 5120 are the nearest numbers
    // outside it.
    int samples[] = {4095, 4096, 4096 + 512, 4096 + 1023, 4096 + 1024};
    int pixels[5] = {7, 7, 7, 7, 7};
    EXPECT_EQ(v->DataToScreenX(samples, pixels, 0), 0);
    for (int p : pixels) EXPECT_EQ(p, 7);  // nothing written
    ASSERT_EQ(v->DataToScreenX(samples, pixels, 5), 1);
    EXPECT_EQ(pixels[0], -1);
    EXPECT_EQ(pixels[1], v->m_nGraphLeft);
    EXPECT_EQ(pixels[2], v->IndexToPixel(512));
    EXPECT_EQ(pixels[3], v->IndexToPixel(1023));
    EXPECT_EQ(pixels[4], -1);
}

TEST_F(GraphViewCursors, PeakResetActsOnlyInPeakMode) {
    std::vector<float> values = Ramp(1024);
    values[300] = 1000.0f;
    for (int mode : {0, 1, 2, 4}) {
        auto v = SizedView();
        FillVirtual(v.get(), {values});
        v->CursorNumber = mode;
        v->CursorDataPosX1 = 77;
        EXPECT_EQ(v->ResetPeakCursor(kH), 0) << mode;
        EXPECT_EQ(v->CursorDataPosX1, 77) << mode;
    }
    auto v = SizedView();
    FillVirtual(v.get(), {values});
    v->CursorNumber = 3;
    v->CursorDataPosX1 = 77;
    v->m_fCursorY1[0] = 5.0f;
    // A moved and enlarged box, to show that the reset also restores the default box and not just
    // the cursor.
    v->m_trackerCursor.m_rect = RECT{40, 40, 300, 300};
    ASSERT_EQ(v->ResetPeakCursor(kH), 1);
    EXPECT_EQ(v->CursorDataPosX1, 300);
    EXPECT_EQ(v->CursorPosX1, v->IndexToPixel(300));
    EXPECT_EQ(v->m_fCursorY1[0], 0.0f);
    EXPECT_EQ(v->m_trackerCursor.m_rect, (RECT{1, 1, 101, 2 * kH + 1}));
    EXPECT_EQ(v->m_trackerCursor.m_sizeMin, (SIZE{50, 30}));
}

// The opposite direction to CursorScreenToData: the index is the source here and the pixel is
// recomputed from it.
TEST_F(GraphViewCursors, CursorToPixelFollowsTheLiveIndex) {
    auto v = SizedView();
    FillVirtual(v.get(), {Ramp(1024)});
    v->CursorDataPosX1 = 512;
    v->CursorToPixel();
    EXPECT_EQ(v->CursorPosX1, v->IndexToPixel(512));
}

class GraphViewCursorSync : public GraphViewCursors {
protected:
    // The three windows are chosen around view 0's cursor at record sample 5000 + 10 = 5010. View
    // 1 holds 4096 to 5119 and contains it, at index 5010 - 4096 = 914; view 2 starts at 9000,
    // beyond it.
    void SetUp() override {
        GraphViewCursors::SetUp();
        for (auto& v : views) {
            v = SizedView();
            FillVirtual(v.get(), {Ramp(1024)});
            v->CursorNumber = 1;
        }
        views[0]->CursorSync = 1;
        views[0]->NowStartData = 5000;
        views[0]->CursorDataPosX1 = 10;
        views[1]->NowStartData = 4096;
        views[2]->NowStartData = 9000;
    }
    // The pointers are borrowed from the views array, which keeps ownership. Callers store the
    // vector in a local because SyncCursorsAllViews gets only its data pointer and a count.
    std::vector<CGraphViewState*> Registry() {
        return {views[0].get(), views[1].get(), views[2].get()};
    }
    std::unique_ptr<CGraphViewState> views[3];
};

TEST_F(GraphViewCursorSync, OtherViewsShowTheSameAbsoluteSampleClampedIntoTheirWindow) {
    auto reg = Registry();
    std::vector<CGraphViewState*> changed;
    ASSERT_EQ(views[0]->SyncCursorsAllViews(reg.data(), 3, &changed), 1);
    EXPECT_EQ(views[1]->CursorDataPosX1, 914);
    EXPECT_EQ(views[1]->CursorPosX1, views[1]->IndexToPixel(914));
    EXPECT_EQ(views[2]->CursorDataPosX1, 0);  // 5010 - 9000, clamped
    EXPECT_EQ(views[1]->CursorNumber, 1);
    EXPECT_EQ(changed.size(), 2u);
}

TEST_F(GraphViewCursorSync, DualCursorsCarryTheSecondCursor) {
    views[0]->CursorNumber = 2;
    views[0]->CursorDataPosX2 = 800;
    auto reg = Registry();
    views[0]->SyncCursorsAllViews(reg.data(), 3);
    EXPECT_EQ(views[1]->CursorDataPosX2, 1023);  // 5800 - 4096 = 1704, clamped
    // The window now holds 5500 to 6523, so sample 5800 fits at index 300. The earlier clamp
    // leaves no trace, since each call starts again from the source view's position.
    views[1]->NowStartData = 5500;
    views[0]->SyncCursorsAllViews(reg.data(), 3);
    EXPECT_EQ(views[1]->CursorDataPosX2, 300);
}

TEST_F(GraphViewCursorSync, PeakViewsAreSkippedAndAnEmptySlotEndsTheWalk) {
    views[1]->CursorNumber = 3;
    views[1]->CursorDataPosX1 = 42;
    std::vector<CGraphViewState*> reg = {views[0].get(), views[1].get(), nullptr, views[2].get()};
    EXPECT_EQ(views[0]->SyncCursorsAllViews(reg.data(), 4), 0);
    EXPECT_EQ(views[1]->CursorDataPosX1, 42);
    EXPECT_EQ(views[2]->CursorDataPosX1, 0);
    // A walk that went past the empty slot would clamp 5010 - 9000 to 0, which the check above
    // could not tell from an untouched index. Starting from 5 makes the difference visible.
    views[2]->CursorDataPosX1 = 5;
    EXPECT_EQ(views[0]->SyncCursorsAllViews(reg.data(), 4), 0);
    EXPECT_EQ(views[2]->CursorDataPosX1, 5);  // never reached
}

// Both conditions concern the source view: its CursorSync must be on and it must not be in peak
// mode. Otherwise view 1 would have moved to index 914.
TEST_F(GraphViewCursorSync, NothingHappensWithoutSyncOrFromAPeakView) {
    auto reg = Registry();
    views[0]->CursorSync = 0;
    EXPECT_EQ(views[0]->SyncCursorsAllViews(reg.data(), 3), 0);
    views[0]->CursorSync = 1;
    views[0]->CursorNumber = 3;
    EXPECT_EQ(views[0]->SyncCursorsAllViews(reg.data(), 3), 0);
    EXPECT_EQ(views[1]->CursorDataPosX1, 0);
}

TEST_F(GraphViewCursorSync, XYViewsTakeTheIndexIntoTheirXYCursor) {
    views[1]->DrawMode = 1;
    views[1]->ScreenDataRight = 500;
    auto reg = Registry();
    views[0]->SyncCursorsAllViews(reg.data(), 3);
    EXPECT_EQ(views[1]->CursorData_XY, 500);  // 914 clamped into 0..500
    EXPECT_EQ(views[1]->CursorDataPosX1, 0);
    // From an X-Y view its X-Y index goes over as it stands.
    views[1]->CursorSync = 1;
    // No record offset is applied to this index: converted like a time cursor it would be 4096 +
    // 123 - 5000 = -781, clamped to 0, instead of 123.
    views[1]->CursorData_XY = 123;
    views[1]->SyncCursorsAllViews(reg.data(), 3);
    EXPECT_EQ(views[0]->CursorDataPosX1, 123);
}

TEST_F(GraphViewCursors, ReadoutValuesAndTexts) {
    host.m_fMsPerSample = 10.0f;
    host.m_fSetRate = 1.0f;
    auto v = SizedView();
    std::vector<float> a(1024), b(1024);
    for (int k = 0; k < 1024; ++k) {
        a[static_cast<size_t>(k)] = 0.5f * k;
        b[static_cast<size_t>(k)] = -1.0f * k;
    }
    FillVirtual(v.get(), {a, b});
    v->NowStartData = 1000;
    v->m_bTimeInSeconds = 1;
    v->CursorNumber = 2;
    v->CursorDataPosX1 = 10;
    v->CursorDataPosX2 = 30;
    v->ComputeCursorValues();
    EXPECT_FLOAT_EQ(v->m_fCursorX1, 10.1f);  // (1000 + 10) x 10 ms, in seconds
    EXPECT_FLOAT_EQ(v->m_fCursorX2, 10.3f);
    EXPECT_FLOAT_EQ(v->m_fCursorY1[0], 5.0f);
    EXPECT_FLOAT_EQ(v->m_fCursorY2[1], -30.0f);
    const std::vector<std::string> expected = {
        "X1: 10.10", "Y11: 5.00",   "Y12: -10.00", "X2: 10.30", "Y21: 15.00",
        "Y22: -30.00", "dX: 0.20", "dY1: 10.00",  "dY2: -20.00"};
    EXPECT_EQ(v->CursorReadoutLines(), expected);

    v->CursorNumber = 1;
    v->DigitsY = 1;
    // Time needs no sample and is still worked out, (1000 + 5000) x 10 ms = 60 s, while the Y
    // values fall back to 0. DigitsY shortens only the Y texts; X keeps two decimals.
    v->CursorDataPosX1 = 5000;  // outside the window: no value
    v->ComputeCursorValues();
    EXPECT_EQ(v->CursorReadoutLines(),
              (std::vector<std::string>{"X1: 60.00", "Y11: 0.0", "Y12: 0.0"}));
}

// The factor comes from the channel whose kind is kKindPulse, here 5, not from the drawn channel
// 0. It is applied in the text only: m_fCursorX1 stays 2 x 8 = 16 and the line shows 16 x 0.5 =
// 8.00.
TEST_F(GraphViewCursors, TorsionReadoutCountsPulsesTimesThePulseChannelsFactor) {
    host.m_nMeasureMode = 1;
    host.m_fSetRate = 2.0f;
    g_ChannelTable[5].kind = kKindPulse;
    g_ChannelTable[5].quadB = 0.5f;
    SetActiveChannels({0});
    auto v = SizedView();
    v->LineType = 1;
    v->LineCount = 1;
    v->LineData[0] = 0;
    v->m_nPoints = 1024;
    // The line buffers must exist before the raw sample below is written into them.
    ASSERT_EQ(v->AllocLineBuffers(), 1);
    v->m_bDataValid = 1;
    v->m_pRawData[0][8] = 123;
    v->CursorNumber = 1;
    v->CursorDataPosX1 = 8;
    v->ComputeCursorValues();
    EXPECT_FLOAT_EQ(v->m_fCursorX1, 16.0f);  // rate x sample number
    EXPECT_FLOAT_EQ(v->CursorReadoutXFactor(), 0.5f);
    EXPECT_EQ(v->CursorReadoutLines(), (std::vector<std::string>{"X1: 8.00", "Y11: 123.00"}));
}

TEST_F(GraphViewCursors, XYReadoutShowsTimeAndThePairsValues) {
    host.m_fMsPerSample = 5.0f;
    auto v = SizedView();
    FillVirtual(v.get(), {{1, 2, 3}, {10, 20, 30}, {-1, -2, -3}, {7, 8, 9}});
    v->DrawMode = 1;
    v->CursorNumber = 1;
    v->CursorData_XY = 2;
    v->m_nActiveLine = 3;
    v->ComputeCursorValues();
    EXPECT_FLOAT_EQ(v->m_fXYCursorTime, 10.0f);
    EXPECT_EQ(v->CursorReadoutLines(),
              (std::vector<std::string>{"T: 0.01", "X: -3.00", "Y: 9.00"}));
}

// For 1, 2, 3, 4 the effective value is the root of the mean square: 30 / 4 = 7.5, whose root is
// 2.74 after rounding.
TEST_F(GraphViewCursors, StatisticsTextsShowTheChosenItems) {
    auto v = SizedView();
    FillVirtual(v.get(), {{1, 2, 3, 4}});
    for (BOOL& item : v->StatItem) item = 1;
    v->ComputeStatistics();
    EXPECT_EQ(v->StatisticsLines(),
              (std::vector<std::string>{"最大值: 4.00", "最小值: 1.00", "平均值: 2.50",
                                        "有效值: 2.74", "峰峰值: 3.00"}));
    // Items 1 and 3 are the minimum and the effective value. Clearing them only drops their lines;
    // the statistics need no new computation and the rest keep their order.
    v->StatItem[1] = v->StatItem[3] = 0;
    EXPECT_EQ(v->StatisticsLines(),
              (std::vector<std::string>{"最大值: 4.00", "平均值: 2.50", "峰峰值: 3.00"}));
}

TEST_F(GraphViewCursors, CursorsLeaveTheirLayoutKeys) {
    auto v = SizedView();
    FillVirtual(v.get(), {Ramp(1024)});
    // With the whole buffer shown, the dual cursors start at its two ends, so the record must
    // carry indexes 0 and 1023 together with the matching edge pixels and the six-row box.
    v->OnCursorMode(V::kIdCursorDual, kH);
    v->CursorSync = 1;
    LayoutViewRecord r = v->GetLayoutRecord();
    EXPECT_EQ(r.CursorNumber, 2);
    EXPECT_EQ(r.CursorDataPosX1, 0);
    EXPECT_EQ(r.CursorDataPosX2, 1023);
    EXPECT_EQ(r.CursorPosX1, v->m_nGraphLeft);
    EXPECT_EQ(r.CursorPosX2, v->m_nGraphRight);
    EXPECT_TRUE(r.CursorSync);
    EXPECT_EQ(r.CursorValueWindowStyle, 1);
    EXPECT_EQ(r.cursorValueWindow.bottom, 6 * kH + 1);
    EXPECT_EQ(r.cursorValueWindow.right, 101);
}

}  // namespace
}  // namespace vqtest
