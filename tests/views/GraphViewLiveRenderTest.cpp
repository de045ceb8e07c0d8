// The live picture of a recording Y-t view drawn in part: after every read
// the view that drew only what the new samples changed shows, pixel for
// pixel, what a second view with the same samples shows when it draws its
// whole picture. Cases vary the window's size (more samples than columns and
// fewer), the pens (width, dashes), the grid, the legend, the cursors (also
// one ahead of the samples, whose readout changes when they come), the steps
// of the reads and a change of the scales in the middle.
#include <QPainter>
#include <cmath>
#include <cstdint>

#include "tests/views/GraphUiTestSupport.h"

namespace vqui {
namespace {

constexpr COLORREF kLine[3] = {RGB(255, 0, 0), RGB(0, 120, 0), RGB(20, 20, 200)};

struct LiveCase {
    const char* name;
    int width, height;
    int penWidth;
    int penStyle;
    int grid;
    int legend;
    int cursors;      // 0, 1 or 2
    int cursor2At;    // the second cursor's sample (ahead of the first reads)
    bool liveCursor;  // the first cursor follows the newest sample every 100
    bool rescaleAt300;
};

class GraphViewLiveRenderTest : public GraphUiTest {
protected:
    CVQ6052View* LiveView(const LiveCase& c) {
        CVQ6052View* v = MakeView(c.width, c.height);
        if (!v) return nullptr;
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->DrawMode = 0;
        v->LineType = 1;
        v->LineCount = 3;
        for (int i = 0; i < 3; ++i) {
            v->LineData[i] = i;
            v->LineColor[i] = kLine[i];
            v->LineWidth[i] = i == 1 ? c.penWidth : 1;
            v->LineStyle[i] = i == 2 ? c.penStyle : PS_SOLID;
        }
        v->Grid = c.grid;
        v->Legend = c.legend;
        v->Stat = 0;
        v->CursorNumber = c.cursors;
        v->m_nWindowWidth = 1024;
        v->m_nPoints = 1;
        EXPECT_EQ(v->AllocLineBuffers(), 1);
        v->m_bDataValid = 1;
        v->NowStartData = 0;
        v->ScreenDataLeft = 0;
        v->ScreenDataRight = 0;
        v->CursorDataPosX1 = 0;
        v->CursorDataPosX2 = c.cursor2At;
        v->CursorToPixel();
        v->CursorPosX2 = v->IndexToPixel(c.cursor2At);
        v->CreateGdiObjects();
        return v;
    }
    // A noisy signal with steps and spikes, different for every line.
    static int16_t Sample(int line, int k) {
        uint32_t h = static_cast<uint32_t>(k * 2654435761u) ^ static_cast<uint32_t>(line * 40503u);
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        const double noise = static_cast<double>(h % 1001) - 500.0;
        double v = 2500.0 * std::sin(k * (0.011 + 0.007 * line)) + noise;
        if (k % 97 == 13) v += 3000.0;
        if ((k / 150) % 2 == 1) v -= 1200.0 * line;
        return static_cast<int16_t>(std::lround(std::clamp(v, -8000.0, 8000.0)));
    }
    // The samples up to `newest` reach both views as the live feed puts them.
    static void Feed(CVQ6052View* v, int from, int newest, bool liveCursor) {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        for (int k = from; k <= newest; ++k) {
            for (int i = 0; i < 3; ++i) v->m_pRawData[i][k] = Sample(i, k);
            if (liveCursor && k % 100 == 0) {
                v->CursorDataPosX1 = k;
                v->CursorToPixel();
            }
        }
        v->ScreenDataLeft = 0;
        v->ScreenDataRight = newest;
        v->m_nWindowWidth = v->m_nPoints = newest + 1;
    }
    static void Rescale(CVQ6052View* v) {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->ZoomY = 1.7f;
    }
    // The first pixel where the pictures differ, or "" when they are equal.
    static std::string FirstDifference(const QImage& a, const QImage& b) {
        if (a.size() != b.size()) return "sizes differ";
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                    return "pixel " + std::to_string(x) + "," + std::to_string(y);
        return "";
    }
};

TEST_F(GraphViewLiveRenderTest, APictureDrawnInPartEqualsTheWholePicture) {
    const LiveCase cases[] = {
        {"narrow, thin pens, grid", 480, 300, 1, PS_SOLID, 1, 0, 0, 0, false, false},
        {"wider than the samples", 1500, 420, 1, PS_SOLID, 0, 0, 0, 0, false, false},
        {"wide pen, dashes, legend", 640, 360, 3, PS_DASH, 1, 1, 0, 0, false, false},
        {"dotted wide pen", 700, 380, 2, PS_DOT, 1, 0, 0, 0, false, false},
        {"live cursor", 620, 340, 1, PS_DASHDOT, 1, 0, 1, 0, true, false},
        {"second cursor ahead of the samples", 620, 340, 2, PS_SOLID, 0, 1, 2, 640, false, false},
        {"scales change in the middle", 560, 320, 1, PS_SOLID, 1, 1, 1, 0, true, true},
    };
    // Reads of one sample, of a few, of many.
    const int steps[] = {1, 1, 2, 3, 1, 7, 16, 1, 5, 33, 64, 2, 1, 12, 100, 9, 4, 150, 1, 3};
    for (const LiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_bSampling = true;
        SetActiveChannels({0, 1, 2});
        std::unique_ptr<CVQ6052View> part(LiveView(c)), whole(LiveView(c));
        ASSERT_TRUE(part && whole);
        Feed(part.get(), 0, 0, c.liveCursor);
        Feed(whole.get(), 0, 0, c.liveCursor);
        ASSERT_TRUE(part->RenderLive());
        int newest = 0, reads = 0;
        bool rescaled = false;
        while (newest < 1023) {
            const int next = std::min(1023, newest + steps[reads % std::size(steps)]);
            Feed(part.get(), newest + 1, next, c.liveCursor);
            Feed(whole.get(), newest + 1, next, c.liveCursor);
            if (c.rescaleAt300 && next >= 300 && !rescaled) {
                rescaled = true;
                Rescale(part.get());
                Rescale(whole.get());
            }
            newest = next;
            ++reads;
            ASSERT_TRUE(part->RenderLive());
            ASSERT_TRUE(whole->RenderScreen());
            const std::string diff = FirstDifference(part->GetImage(), whole->GetImage());
            ASSERT_EQ(diff, "") << "after sample " << newest << " (read " << reads << ")";
        }
        // Most reads drew only their columns (while a cursor stood ahead of
        // the samples, every read drew the whole picture); a read that
        // brought nothing draws nothing.
        EXPECT_GT(part->LivePartCount(), c.cursor2At > 0 ? reads / 4 : reads / 2);
        const int64_t drawn = part->LivePartCount() + part->LiveWholeCount();
        ASSERT_TRUE(part->RenderLive());
        EXPECT_EQ(part->LivePartCount() + part->LiveWholeCount(), drawn);
        EXPECT_EQ(FirstDifference(part->GetImage(), whole->GetImage()), "");
        g_bSampling = false;
    }
}

// Outside a recording the live picture is the whole picture.
TEST_F(GraphViewLiveRenderTest, OutsideARecordingThePictureIsDrawnWhole) {
    const LiveCase c{"plain", 500, 300, 1, PS_SOLID, 1, 0, 0, 0, false, false};
    SetActiveChannels({0, 1, 2});
    std::unique_ptr<CVQ6052View> part(LiveView(c)), whole(LiveView(c));
    ASSERT_TRUE(part && whole);
    for (int newest : {100, 250, 600}) {
        Feed(part.get(), 0, newest, false);
        Feed(whole.get(), 0, newest, false);
        ASSERT_TRUE(part->RenderLive());
        ASSERT_TRUE(whole->RenderScreen());
        EXPECT_EQ(FirstDifference(part->GetImage(), whole->GetImage()), "");
    }
    EXPECT_EQ(part->LivePartCount(), 0);
}

}  // namespace
}  // namespace vqui
