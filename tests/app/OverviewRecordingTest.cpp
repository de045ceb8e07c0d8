// Overview windows through a whole recording in the running program: opened
// from their command while the simulated bus is recorded, looked at while the
// series fills and scrolls (their curve, peak cursor, labels and a virtual
// line against its formula), then, after the stop, used on the recorded
// files as a user does: the keys, the text and MAT exports and the cut, each
// read back against the data files the recording left.
#include "tests/app/ShellTestSupport.h"

#include <QAction>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMdiArea>
#include <QCheckBox>
#include <QRadioButton>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "acquisition/CSampleRecorder.h"
#include "app/CActionCmdUI.h"
#include "app/CCommandTable.h"
#include "app/CLiveViewFeeder.h"
#include "command/CommandIds.h"
#include "derived/CVirtualTable.h"
#include "model/DataFileHeader.h"
#include "platform/Numbers.h"
#include "shell/CShellServices.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialogs.h"
#include "views/core/CGraphViewHost.h"
#include "views/graph/CDlgDataCut.h"
#include "views/graph/CDlgSaveDataSet.h"
#include "views/graph/CQtExportUi.h"
#include "views/graph/CVQ6052Doc.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"
#include "views/overview/CVQ6052COMPRESSView.h"
#include "tests/support/DataFileSamples.h"

namespace {

using testsupport::Samples;
using testsupport::Floats;

// Overview point k of three samples: their mean, toward zero.
int16_t MeanOfThree(const std::vector<int16_t>& file, size_t first) {
    return static_cast<int16_t>((file[first] + file[first + 1] + file[first + 2]) / 3);
}

// The MAT file as scipy reads it (tests/export/read_mat.py), by variable name.
QJsonObject ReadMatVariables(const std::string& path) {
    const std::string cmd = "/usr/bin/python3 '" + std::string(VQ_SOURCE_DIR) +
                            "/tests/export/read_mat.py' '" + path + "'";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        if (::pclose(p) != 0) ADD_FAILURE() << "reader failed: " << cmd;
    }
    QJsonObject vars;
    const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
    for (const QJsonValue& v : doc.value("vars").toArray())
        vars.insert(v.toObject().value("name").toString(), v.toObject());
    return vars;
}

std::vector<double> MatValues(const QJsonObject& var) {
    std::vector<double> out;
    for (const QJsonValue& v : var.value("values").toArray())
        out.push_back(std::strtod(v.toString().toStdString().c_str(), nullptr));
    return out;
}

// The export dialogs answered by script (the file dialogs by the fixture's
// queue), the MAT library from the build.
class ScriptedExportUi : public CQtExportUi {
public:
    ScriptedExportUi() {
        m_strLibraryDir = VQ_BIN_DIR;
        m_previous = CVQ6052View::SetExportUi(this);
        m_dialogs.Script<CDlgSaveDataSet>() = [this](CDlgSaveDataSet& dlg) -> int {
            if (onSaveData) onSaveData(&dlg);
            dlg.OnOK();
            return dlg.Result() == IDOK ? IDOK : IDCANCEL;
        };
        m_dialogs.Script<CDlgDataCut>() = [this](CDlgDataCut& dlg) -> int {
            proposedStart = dlg.m_nCutStartSample;
            proposedBlocks = dlg.m_nCutBlocks;
            dlg.OnOK();
            cutAccepted = dlg.Result() == IDOK;
            return cutAccepted ? IDOK : IDCANCEL;
        };
    }
    ~ScriptedExportUi() override { CVQ6052View::SetExportUi(m_previous); }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}

    std::function<void(CDlgSaveDataSet*)> onSaveData;
    int proposedStart = -1, proposedBlocks = -1;
    bool cutAccepted = false;

private:
    CExportUi* m_previous = nullptr;
    ScriptedDialogs m_dialogs;
};

bool HasColour(const QImage& img, int x, int top, int bottom, COLORREF c) {
    const QColor want(GetRValue(c), GetGValue(c), GetBValue(c));
    for (int y = top; y <= bottom; ++y)
        if (QColor(img.pixel(x, y)) == want) return true;
    return false;
}

bool CommandEnabled(CVQ6052View* v, int id) {
    QAction action;
    action.setEnabled(false);
    CActionCmdUI ui(id, &action);
    v->OnUpdateCmdMsg(id, &ui);
    return action.isEnabled();
}

void PressKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

class OverviewRecordingTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartWithoutWindows(&m_choices));
        Frame()->m_fStopDelay = 0.0f;
        Frame()->ApplySamplingParameters();
        m_out = JoinPath(m_root, "out");
        MakeDirs(m_out);
    }
    void TearDown() override {
        if (Frame()) {
            g_bSampling = false;
            ServeUntilWorkerEnds();
            Frame()->m_pVirtualTable = m_savedTable;
        }
        CloseAndExit();
        CShellServices::SetFileDialogFunction(nullptr);
        ShellTest::TearDown();
    }
    // One virtual channel: twice channel 0's value.
    void UseVirtualChannel() {
        m_table.SetCount(1);
        VirtualChannelRecord r;
        r.channel = 128;
        r.SetFormula("Ch01 * 2.000000 ");
        r.enabled = 1;
        m_table.SetRecord(0, r);
        if (Frame()->m_pVirtualTable != &m_table) m_savedTable = Frame()->m_pVirtualTable;
        Frame()->m_pVirtualTable = &m_table;
    }
    // Opens an overview from its command (the new window is the last
    // registered one).
    CVQ6052COMPRESSView* OpenOverview() {
        const int before = g_nCompressViewCount;
        Frame()->Commands().Execute(ID_OVERVIEW_WINDOW);
        if (g_nCompressViewCount != before + 1) return nullptr;
        CVQ6052COMPRESSView* v = g_pCompressViews[before];
        v->parentWidget()->resize(700, 400);
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->Grid = 0;
        v->OnSize(RECT{0, 0, 600, 300});
        return v;
    }
    static float Formula(int16_t raw) { return ConvertRawToValue(raw, 0) * 2.0f; }
    // The sampling parameters as the dialog's OK leaves them: a fixed run of
    // `seconds`, or else a compression time of `seconds`.
    void SetSampling(float frequency, bool fixedRun, float seconds) {
        CMainFrame* f = Frame();
        f->m_fSampleFrequency = frequency;
        f->m_bMeasureTime = fixedRun ? 1 : 0;
        f->m_fMeasureTime = seconds;
        f->m_strMeasureTime = StrFormat(fixedRun ? "%.6f" : "%g", seconds);
        f->ApplySamplingParameters();
    }
    // Starts sampling and serves until the sampling thread has ended (the
    // block-count handlers stop it), then joins it.
    void RecordToTheEnd() {
        CMainFrame* f = Frame();
        ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
        ASSERT_TRUE(ServeUntil([f] { return !f->IsWorkerAlive(); }));
        f->JoinSampleThread(false);
    }
    // One recording of a graph window and two overviews (a measured channel,
    // the virtual channel) whose every live picture is judged.
    void JudgeOverviewPictures(float compressionSeconds, int measuredPictures, int virtualPictures,
                               bool measuredInPart);

    std::deque<std::string> m_choices;
    std::string m_out;
    CVirtualTable m_table;
    CVirtualTable* m_savedTable = nullptr;
};

// What a block-count message found in the windows.
struct LiveLook {
    int block = 0;
    int totalDataCount = 0;
    // Overview of a measured channel.
    std::vector<int16_t> series;
    int left = -1, right = -1, points = -1, peak = -1, offset = -1;
    double firstLabel = -1.0;
    // Overview and graph window of the virtual channel.
    std::vector<float> virtualOverview, virtualGraph;
    int virtualRight = -1, graphRight = -1, graphStart = -1;
};

// At 50 Hz with a compression period of 60 s (3072 samples, three samples
// per point) three overviews are opened at the first block: two of measured
// channels, one of the virtual channel; a graph window shows the virtual
// channel from the start. The user stops at the fifth block, when the series
// has scrolled.
TEST_F(OverviewRecordingTest, OverviewsFollowTheRecordingAndThenWorkOnItsFiles) {
    CMainFrame* f = Frame();
    UseVirtualChannel();
    SetSampling(50.0f, false, 60.0f);
    ASSERT_TRUE(f->Commands().Execute(ID_WINDOW_NEW));
    ASSERT_EQ(g_nViewCount, 1);
    CVQ6052View* graph = g_pViews[0];
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        graph->LineType = 2;
        graph->LineCount = 1;
        graph->LineData[0] = 128;
    }
    const std::string dir = JoinPath(m_root, "ov");
    m_choices = {JoinPath(m_root, "ov.v2p")};

    CVQ6052COMPRESSView* ov[3] = {};
    std::vector<LiveLook> looks;
    f->SetMessageHandler(UM_BLOCK_COUNT, [&](uintptr_t, intptr_t) {
        f->OnBlockCountMessage();
        const int block = f->m_nCurrentBlock;
        if (block == 1) {
            for (CVQ6052COMPRESSView*& v : ov) v = OpenOverview();
            if (!ov[2]) return intptr_t(0);
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            ov[0]->CursorNumber = 3;  // the peak cursor
            ov[2]->LineType = 2;
            ov[2]->LineData[0] = 128;
            ov[2]->AllocLineBuffers();
            return intptr_t(0);
        }
        if (!ov[2]) return intptr_t(0);
        // The picture of this moment, with its peak cursor placed.
        ov[0]->RenderScreen();
        LiveLook a;
        a.block = block;
        a.totalDataCount = f->m_nTotalDataCount;
        {
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            CVQ6052COMPRESSView* v = ov[0];
            a.left = v->ScreenDataLeft;
            a.right = v->ScreenDataRight;
            a.points = v->m_nPoints;
            a.peak = v->CursorDataPosX1;
            a.offset = v->m_nCompressOffset;
            a.series.assign(v->m_pRawData[0], v->m_pRawData[0] + a.right + 1);
            a.firstLabel = v->BuildAxisLayout(false, AxisTextMetrics{}).xValues[0];
            a.virtualRight = ov[2]->ScreenDataRight;
            a.virtualOverview.assign(ov[2]->m_pVirtualData[0], ov[2]->m_pVirtualData[0] + a.virtualRight + 1);
            a.graphRight = graph->ScreenDataRight;
            a.graphStart = graph->NowStartData;
            a.virtualGraph.assign(graph->m_pVirtualData[0], graph->m_pVirtualData[0] + a.graphRight + 1);
        }
        looks.push_back(a);
        if (block == 5) f->Commands().Execute(ID_STOP_SAMPLING);
        return intptr_t(0);
    });

    ASSERT_NO_FATAL_FAILURE(RecordToTheEnd());
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
    ASSERT_NE(ov[2], nullptr);
    ASSERT_EQ(g_nCompressViewCount, 3);
    ASSERT_EQ(looks.size(), 4u);  // blocks 2 to 5

    const int c0 = ov[0]->LineData[0];
    EXPECT_EQ(c0, g_channelList[0]);
    EXPECT_EQ(ov[1]->LineData[0], g_channelList[1]);
    const std::vector<int16_t> file0 = Samples(GetChannelDataFilePath(dir, "ov", c0));
    const std::vector<int16_t> fileCh0 = Samples(GetChannelDataFilePath(dir, "ov", 0));
    const std::vector<int16_t> file1 = Samples(GetChannelDataFilePath(dir, "ov", g_channelList[1]));
    const int total = static_cast<int>(file0.size());
    ASSERT_GE(total, 5 * 1024);
    ASSERT_EQ(static_cast<int>(file1.size()), total);
    ASSERT_EQ(static_cast<int>(fileCh0.size()), total);

    // While recording: the count is live; the curve of the filling series
    // is the means of three samples, as far as they are made, and the peak
    // cursor stands on its highest point.
    for (const LiveLook& a : looks) EXPECT_EQ(a.totalDataCount, a.block * 1024) << a.block;
    const LiveLook& two = looks[0];
    ASSERT_EQ(two.block, 2);
    EXPECT_EQ(two.left, 0);
    EXPECT_EQ(two.right, 2048 / 3 - 1);
    EXPECT_EQ(two.points, 2048 / 3);
    int peak = 0;
    for (int k = 0; k <= two.right; ++k) {
        const int16_t mean = MeanOfThree(file0, 3 * static_cast<size_t>(k));
        ASSERT_EQ(two.series[static_cast<size_t>(k)], mean) << k;
        if (mean > MeanOfThree(file0, 3 * static_cast<size_t>(peak))) peak = k;
    }
    EXPECT_EQ(two.peak, peak);
    EXPECT_LE(two.peak, two.right);
    // The virtual line of both windows: twice channel 0's value, over the
    // block being recorded (the overview as far as its last point, the
    // 682nd, at sample 2046).
    EXPECT_EQ(two.graphStart, 1024);
    ASSERT_EQ(two.graphRight, 1023);
    for (int j = 0; j <= two.graphRight; ++j)
        ASSERT_FLOAT_EQ(two.virtualGraph[static_cast<size_t>(j)], Formula(fileCh0[1024 + static_cast<size_t>(j)])) << j;
    ASSERT_EQ(two.virtualRight, 2046 - 1024 - 1);
    for (int j = 0; j <= two.virtualRight; ++j)
        ASSERT_FLOAT_EQ(two.virtualOverview[static_cast<size_t>(j)], Formula(fileCh0[1024 + static_cast<size_t>(j)])) << j;

    // At the fifth block the series has scrolled: the left label is the time
    // of the first shown point, whose frames the file holds at that sample.
    const LiveLook& five = looks[3];
    ASSERT_EQ(five.block, 5);
    ASSERT_EQ(five.right, 1023);
    ASSERT_GT(five.offset, 0);
    EXPECT_EQ(five.offset % 3, 0);
    EXPECT_NEAR(five.firstLabel, five.offset * 0.02 * 1023.0 / 1024.0, 1e-4);
    for (int k = 0; k < 1024; ++k)
        ASSERT_EQ(five.series[static_cast<size_t>(k)], MeanOfThree(file0, five.offset + 3 * static_cast<size_t>(k))) << k;

    // After the stop: every overview knows the record and shows its first
    // window from the files, with nothing left of the live series.
    EXPECT_EQ(f->m_nTotalDataCount, total);
    for (CVQ6052COMPRESSView* v : ov) {
        EXPECT_EQ(v->m_nTotalPoints, total);
        EXPECT_EQ(v->m_nBlockCount, total / 1024);
        EXPECT_EQ(v->m_nCompressOffset, 0);
        EXPECT_EQ(v->m_nCompressBase, 0);
        EXPECT_EQ(v->NowStartData, 0);
        EXPECT_EQ(v->ScreenDataLeft, 0);
        EXPECT_EQ(v->ScreenDataRight, 1023);
        EXPECT_EQ(v->m_nPoints, 1024);
        EXPECT_TRUE(v->m_bDataValid);
    }
    for (int j = 0; j < 1024; ++j) {
        ASSERT_EQ(ov[0]->m_pRawData[0][j], file0[static_cast<size_t>(j)]) << j;
        ASSERT_EQ(ov[1]->m_pRawData[0][j], file1[static_cast<size_t>(j)]) << j;
    }
    const std::vector<float> vir = Floats(GetVirtualDataFilePath(dir, "ov", 0));
    ASSERT_EQ(static_cast<int>(vir.size()), total);
    for (int j = 0; j < 1024; ++j) {
        ASSERT_FLOAT_EQ(vir[static_cast<size_t>(j)], Formula(fileCh0[static_cast<size_t>(j)])) << j;
        ASSERT_FLOAT_EQ(ov[2]->m_pVirtualData[0][j], vir[static_cast<size_t>(j)]) << j;
    }
    EXPECT_EQ(ov[0]->GetDocument()->GetTitle(), "[ov] T " + GetChannelLabel(c0) + " 实时数据全貌");

    // Labels and picture: 1024 samples of 20 ms fill the graph from its left
    // to its right edge, and the last label reads their span.
    ASSERT_TRUE(ov[0]->RenderScreen());
    const QImage img = ov[0]->GetImage();
    const COLORREF line = ov[0]->LineColor[0];
    const int top = ov[0]->m_nGraphTop, bottom = ov[0]->m_nGraphBottom;
    EXPECT_TRUE(HasColour(img, ov[0]->m_nGraphLeft + 1, top, bottom, line));
    EXPECT_TRUE(HasColour(img, ov[0]->m_nGraphRight - 1, top, bottom, line));
    const GraphAxisLayout axis = ov[0]->BuildAxisLayout(false, AxisTextMetrics{});
    EXPECT_DOUBLE_EQ(axis.xValues[0], 0.0);
    EXPECT_NEAR(axis.xValues[2], 1024 * 0.02, 0.001);
    EXPECT_EQ(axis.xLabels[2].text, "20.48");

    // The keys move the window by the compressed points over the record.
    EXPECT_TRUE(CommandEnabled(ov[0], ID_BIG_STEP_LATER));
    PressKey(ov[0], Qt::Key_Down);
    EXPECT_EQ(ov[0]->NowStartData, 1024);
    ASSERT_TRUE(ov[0]->m_bDataValid);
    for (int j = 0; j < 1024; ++j)
        ASSERT_EQ(ov[0]->m_pRawData[0][j], file0[1024 + static_cast<size_t>(j)]) << j;

    // Text export of the shown data: the 1024 samples of this window.
    ScriptedExportUi ui;
    EXPECT_TRUE(CommandEnabled(ov[0], ID_SAVE_AS_TEXT));
    ui.onSaveData = [](CDlgSaveDataSet* d) {
        d->m_radioShownData->click();
        d->m_radioPerChannel->click();
        d->m_checkLabels->setChecked(false);
        d->m_checkTime->setChecked(false);
    };
    m_choices = {JoinPath(m_out, "shown.txt")};
    ASSERT_TRUE(ov[0]->OnCmdMsg(ID_SAVE_AS_TEXT));
    std::string text;
    ASSERT_TRUE(ReadWholeFile(JoinPath(m_out, "shown_" + GetChannelLabel(c0) + ".txt"), &text));
    std::vector<double> rows;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) break;
        rows.push_back(std::strtod(text.substr(at, end - at).c_str(), nullptr));
        at = end + 2;
    }
    ASSERT_EQ(rows.size(), 1024u);
    const double half = 0.5 * std::pow(10.0, -ov[0]->DigitsY) + 1e-6;
    for (size_t j = 0; j < rows.size(); ++j)
        ASSERT_NEAR(rows[j], ConvertRawToValue(file0[1024 + j], c0), half) << j;

    // MAT export of all the data, read back by scipy.
    EXPECT_TRUE(CommandEnabled(ov[0], ID_SAVE_AS_MAT));
    ui.onSaveData = [](CDlgSaveDataSet* d) {
        d->m_radioAllData->click();
        d->m_radioOneFile->click();
    };
    m_choices = {JoinPath(m_out, "all.mat")};
    ASSERT_TRUE(ov[0]->OnCmdMsg(ID_SAVE_AS_MAT));
    const QJsonObject mat = ReadMatVariables(JoinPath(m_out, "all.mat"));
    const std::vector<double> data = MatValues(mat.value("Data").toObject());
    ASSERT_EQ(static_cast<int>(data.size()), total);
    for (int j = 0; j < total; ++j)
        ASSERT_NEAR(data[static_cast<size_t>(j)], ConvertRawToValue(file0[static_cast<size_t>(j)], c0),
                    1e-6 * (1.0 + std::fabs(data[static_cast<size_t>(j)])))
            << j;
    EXPECT_EQ(MatValues(mat.value("SampleFrequency").toObject()), std::vector<double>{50.0});

    // Back at the start the cut proposes the shown block and takes it.
    PressKey(ov[0], Qt::Key_Up);
    EXPECT_EQ(ov[0]->NowStartData, 0);
    EXPECT_TRUE(CommandEnabled(ov[0], ID_CUT_DATA));
    const std::string cut = JoinPath(m_root, "cut");
    m_choices = {cut};
    ASSERT_TRUE(ov[0]->OnCmdMsg(ID_CUT_DATA));
    EXPECT_EQ(ui.proposedStart, 0);
    EXPECT_EQ(ui.proposedBlocks, 1);
    EXPECT_TRUE(ui.cutAccepted);
    const std::vector<int16_t> cutFile = Samples(GetChannelDataFilePath(cut, "cut", c0));
    ASSERT_EQ(cutFile.size(), 1024u);
    EXPECT_TRUE(std::equal(cutFile.begin(), cutFile.end(), file0.begin()));
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
}

// A fixed measuring time of 3000 samples keeps the envelope in columns of
// three samples. At the second block 682 columns are complete: the main
// frame says so, an overview in full-record display holds their extremes as
// the file has them, and its picture reaches as far as they do.
TEST_F(OverviewRecordingTest, FullRecordOfAFixedRunShowsTheColumnsFilledSoFar) {
    CMainFrame* f = Frame();
    SetSampling(50.0f, true, 3000.5f / 50.0f);  // as the sampling parameters dialog's OK does
    const std::string dir = JoinPath(m_root, "fx");
    m_choices = {JoinPath(m_root, "fx.v2p")};

    CVQ6052COMPRESSView* v = nullptr;
    int columns = -1, live = -1;
    std::vector<float> mx, mn;
    QImage img;
    f->SetMessageHandler(UM_BLOCK_COUNT, [&](uintptr_t, intptr_t) {
        f->OnBlockCountMessage();
        if (f->m_nCurrentBlock == 1) {
            v = OpenOverview();
            if (v) {
                std::lock_guard<std::recursive_mutex> lock(g_csData);
                v->m_bFullRecord = 1;
            }
        } else if (f->m_nCurrentBlock == 2 && v) {
            live = f->m_nTotalDataCount;
            columns = GetGraphViewHost().GetCompressColumns();
            v->RenderScreen();
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            mx.assign(v->m_fFullMax[0], v->m_fFullMax[0] + 682);
            mn.assign(v->m_fFullMin[0], v->m_fFullMin[0] + 682);
            img = v->GetImage();
        }
        return intptr_t(0);
    });
    ASSERT_NO_FATAL_FAILURE(RecordToTheEnd());
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
    ASSERT_NE(v, nullptr);

    EXPECT_EQ(live, 2048);
    EXPECT_EQ(columns, 2047 / 3);
    const std::vector<int16_t> file = Samples(GetChannelDataFilePath(dir, "fx", v->LineData[0]));
    ASSERT_EQ(file.size(), 3000u);
    ASSERT_EQ(mx.size(), 682u);
    for (size_t j = 0; j < 682; ++j) {
        const int16_t* s = &file[3 * j];
        ASSERT_EQ(mx[j], *std::max_element(s, s + 3)) << j;
        ASSERT_EQ(mn[j], *std::min_element(s, s + 3)) << j;
    }
    // Column t is drawn at t x width / 1024 from the graph's left.
    ASSERT_FALSE(img.isNull());
    const int left = v->m_nGraphLeft, width = v->m_nGraphWidth;
    const int top = v->m_nGraphTop, bottom = v->m_nGraphBottom;
    const COLORREF line = v->LineColor[0];
    EXPECT_TRUE(HasColour(img, left + 670 * width / 1024, top, bottom, line));
    EXPECT_FALSE(HasColour(img, left + 700 * width / 1024, top, bottom, line));
    EXPECT_EQ(f->m_nTotalDataCount, 3000);
}

// The pulse counter's reset starts the record again from its first sample.
// The overview starts again with it: at the second block after the reset its
// series is the means of the new record's samples as far as they go, its
// labels start at 0, and a fixed-time run's envelope holds the new record's
// 682 columns, not those of the discarded one as well.
TEST_F(OverviewRecordingTest, ARestartedRecordStartsTheOverviewAgain) {
    CMainFrame* f = Frame();
    SetSampling(50.0f, true, 3000.5f / 50.0f);
    const std::string dir = JoinPath(m_root, "rs");
    m_choices = {JoinPath(m_root, "rs.v2p")};

    CVQ6052COMPRESSView* v = nullptr;
    bool restarted = false;
    LiveLook a;
    int columns = -1;
    std::vector<float> mx, mn;
    f->SetMessageHandler(UM_BLOCK_COUNT, [&](uintptr_t, intptr_t) {
        f->OnBlockCountMessage();
        const int block = f->m_nCurrentBlock;
        if (!restarted) {
            if (block == 1) {
                v = OpenOverview();
                f->m_pRecorder->RequestRestart();
                restarted = true;
            }
            return intptr_t(0);
        }
        if (block != 2 || !v || a.block == 2) return intptr_t(0);
        a.block = block;
        a.totalDataCount = f->m_nTotalDataCount;
        columns = GetGraphViewHost().GetCompressColumns();
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        a.left = v->ScreenDataLeft;
        a.right = v->ScreenDataRight;
        a.points = v->m_nPoints;
        a.offset = v->m_nCompressOffset;
        a.series.assign(v->m_pRawData[0], v->m_pRawData[0] + a.right + 1);
        a.firstLabel = v->BuildAxisLayout(false, AxisTextMetrics{}).xValues[0];
        mx.assign(v->m_fFullMax[0], v->m_fFullMax[0] + 682);
        mn.assign(v->m_fFullMin[0], v->m_fFullMin[0] + 682);
        return intptr_t(0);
    });
    ASSERT_NO_FATAL_FAILURE(RecordToTheEnd());
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(a.block, 2);

    // The fixed run counts its samples from the reset.
    EXPECT_EQ(f->m_nTotalDataCount, 3000);
    const std::vector<int16_t> file = Samples(GetChannelDataFilePath(dir, "rs", v->LineData[0]));
    ASSERT_GE(file.size(), 3000u);

    EXPECT_EQ(a.totalDataCount, 2048);
    EXPECT_EQ(a.left, 0);
    EXPECT_EQ(a.right, 2048 / 3 - 1);
    EXPECT_EQ(a.points, 2048 / 3);
    EXPECT_EQ(a.offset, 0);
    EXPECT_DOUBLE_EQ(a.firstLabel, 0.0);
    for (int k = 0; k <= a.right; ++k)
        ASSERT_EQ(a.series[static_cast<size_t>(k)], MeanOfThree(file, 3 * static_cast<size_t>(k))) << k;
    EXPECT_EQ(columns, 2047 / 3);
    for (size_t j = 0; j < 682; ++j) {
        const int16_t* s = &file[3 * j];
        ASSERT_EQ(mx[j], *std::max_element(s, s + 3)) << j;
        ASSERT_EQ(mn[j], *std::min_element(s, s + 3)) << j;
    }
}

// The live feed's paints of a few windows through a recording, and at every
// paint of any of them what each of them holds: its window on the record,
// the newest value of its first line, its overview offset and, in the
// full-record display, the envelope columns it draws. The graph window is
// painted at every read, so what the windows hold is seen at every read.
class PictureLog {
public:
    static constexpr int64_t kFrameIntervalMs = 40;  // 25 pictures a second

    void Watch(CVQ6052View* v) {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        m_views.push_back(v);
    }
    void Attach(CLiveViewFeeder& feeder) {
        CLiveViewFeeder::PictureWatch watch;
        watch.painted = [this](const CVQ6052View* v, int64_t, int64_t ms) { Painted(v, ms); };
        feeder.SetPictureWatch(std::move(watch));
    }
    // Every time one of the windows held something its last picture did not
    // show, the window was painted within one frame interval; no picture
    // repeated the one before it. Returns the paints of the window.
    int Check(const CVQ6052View* v, const char* what) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        const size_t at = static_cast<size_t>(
            std::find(m_views.begin(), m_views.end(), v) - m_views.begin());
        int paints = 0, late = 0, repeated = 0;
        bool shown = false;
        std::vector<int64_t> shownKey;
        int64_t changedMs = -1;
        for (const Event& e : m_events) {
            if (at >= e.keys.size()) continue;  // not watched yet
            const std::vector<int64_t>& key = e.keys[at];
            if (e.view == v) {
                ++paints;
                if (shown && key == shownKey && repeated++ < 3)
                    ADD_FAILURE() << what << ": the picture at " << e.ms << " ms repeats the one before";
                if (changedMs >= 0 && e.ms - changedMs > kFrameIntervalMs && late++ < 3)
                    ADD_FAILURE() << what << ": held since " << changedMs << " ms, painted at " << e.ms;
                shown = true;
                shownKey = key;
                changedMs = -1;
            } else if (shown && key != shownKey && changedMs < 0) {
                changedMs = e.ms;
            }
        }
        // What it held at the end was painted or is still within its interval.
        if (changedMs >= 0 && !m_events.empty() && m_events.back().ms - changedMs > kFrameIntervalMs)
            ADD_FAILURE() << what << ": held since " << changedMs << " ms, never painted";
        return paints;
    }

private:
    struct Event {
        int64_t ms;
        const CVQ6052View* view;
        std::vector<std::vector<int64_t>> keys;  // of m_views, in order
    };
    // Sampling thread, under g_csData.
    void Painted(const CVQ6052View* painted, int64_t ms) {
        Event e{ms, painted, {}};
        for (const CVQ6052View* v : m_views) e.keys.push_back(Held(v));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(std::move(e));
    }
    static std::vector<int64_t> Held(const CVQ6052View* v) {
        const int right = v->ScreenDataRight;
        int64_t newest = 0;
        if (right >= 0 && right < v->m_nBufferLength) {
            if (v->LineType == 2 && v->m_pVirtualData[0]) {
                float f = v->m_pVirtualData[0][right];
                int32_t bits = 0;
                std::memcpy(&bits, &f, sizeof bits);
                newest = bits;
            } else if (v->m_pRawData[0]) {
                newest = v->m_pRawData[0][right];
            }
        }
        const auto* ov = dynamic_cast<const CVQ6052COMPRESSView*>(v);
        const int64_t columns = v->m_bFullRecord ? GetGraphViewHost().GetCompressColumns() : -1;
        return {v->NowStartData, v->ScreenDataLeft, right, newest, ov ? ov->m_nCompressOffset : -1,
                columns};
    }

    std::vector<CVQ6052View*> m_views;
    mutable std::mutex m_mutex;
    std::vector<Event> m_events;
};

// At 200 Hz with a compression time of 5 s (one frame per point) the series
// is full at the first block and scrolls from then on: the overview of a
// measured channel takes it about every half second (100 points), the
// overview of the virtual channel holds the channel's current block as far
// as it is computed, new at every point. Each window is painted within one
// frame interval of what it holds, and only when that changed: the measured
// overview about twice a second, the virtual one at about every read.
TEST_F(OverviewRecordingTest, EveryWindowPaintsWhatItHoldsWithinAFrameInterval) {
    CMainFrame* f = Frame();
    UseVirtualChannel();
    SetSampling(200.0f, false, 5.0f);
    ASSERT_TRUE(f->Commands().Execute(ID_WINDOW_NEW));
    ASSERT_EQ(g_nViewCount, 1);
    CVQ6052View* graph = g_pViews[0];
    m_choices = {JoinPath(m_root, "pw.v2p")};
    PictureLog log;
    log.Watch(graph);
    f->BeginLiveFeed();
    log.Attach(*f->m_pLiveFeeder);

    CVQ6052COMPRESSView* measured = nullptr;
    CVQ6052COMPRESSView* virt = nullptr;
    int64_t openedAt = -1;
    f->SetMessageHandler(UM_BLOCK_COUNT, [&](uintptr_t, intptr_t) {
        f->OnBlockCountMessage();
        if (f->m_nCurrentBlock == 1) {
            measured = OpenOverview();
            virt = OpenOverview();
            if (!virt) return intptr_t(0);
            {
                std::lock_guard<std::recursive_mutex> lock(g_csData);
                virt->LineType = 2;
                virt->LineData[0] = 128;
                virt->AllocLineBuffers();
                openedAt = f->m_nTotalDataCount;
            }
            log.Watch(measured);
            log.Watch(virt);
        } else if (f->m_nCurrentBlock == 4) {
            f->Commands().Execute(ID_STOP_SAMPLING);
        }
        return intptr_t(0);
    });
    ASSERT_NO_FATAL_FAILURE(RecordToTheEnd());
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
    ASSERT_NE(virt, nullptr);
    ASSERT_GE(openedAt, 1024);

    // From the opening to the stop: the samples, and the reads of 30 ms
    // (six samples) that brought them.
    const int samples = f->m_nTotalDataCount - static_cast<int>(openedAt);
    ASSERT_GE(samples, 3000);
    const int reads = samples / 6;
    EXPECT_GE(log.Check(graph, "graph window"), reads * 9 / 10);
    const int measuredPaints = log.Check(measured, "measured overview");
    EXPECT_GE(measuredPaints, samples / 100 - 1);
    EXPECT_LE(measuredPaints, samples / 100 + 2);
    EXPECT_GE(log.Check(virt, "virtual overview"), reads * 9 / 10);
}

// A fixed run of 300 s at 200 Hz in the full-record display: a column of
// 59 samples is completed one frame after the overview point of the same
// 59 frames, often in the next read; the overview draws the columns
// completed so far, so every completed column is painted within one frame
// interval, not with the next point 59 frames later.
TEST_F(OverviewRecordingTest, AFullRecordOverviewPaintsEveryCompletedColumnWithinAFrameInterval) {
    CMainFrame* f = Frame();
    SetSampling(200.0f, true, 60000.5f / 200.0f);
    ASSERT_TRUE(f->Commands().Execute(ID_WINDOW_NEW));
    CVQ6052View* graph = g_pViews[0];
    m_choices = {JoinPath(m_root, "fw.v2p")};
    PictureLog log;
    log.Watch(graph);
    f->BeginLiveFeed();
    log.Attach(*f->m_pLiveFeeder);

    CVQ6052COMPRESSView* v = nullptr;
    int columnsAtStop = -1;
    f->SetMessageHandler(UM_BLOCK_COUNT, [&](uintptr_t, intptr_t) {
        f->OnBlockCountMessage();
        if (f->m_nCurrentBlock == 1) {
            v = OpenOverview();
            if (!v) return intptr_t(0);
            {
                std::lock_guard<std::recursive_mutex> lock(g_csData);
                v->m_bFullRecord = 1;
            }
            log.Watch(v);
        } else if (f->m_nCurrentBlock == 4) {
            columnsAtStop = GetGraphViewHost().GetCompressColumns();
            f->Commands().Execute(ID_STOP_SAMPLING);
        }
        return intptr_t(0);
    });
    ASSERT_NO_FATAL_FAILURE(RecordToTheEnd());
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
    ASSERT_NE(v, nullptr);
    // 4096 samples make 4095 / 59 columns, each painted once at least.
    EXPECT_GE(columnsAtStop, 4095 / 59);
    log.Check(graph, "graph window");
    EXPECT_GE(log.Check(v, "full-record overview"), (4095 - 1024) / 59);
}

}  // namespace

namespace {

// The first pixel where two pictures differ, or "" when they are equal.
std::string FirstDifference(const QImage& a, const QImage& b) {
    if (a.isNull() || a.size() != b.size()) return "sizes differ";
    const bool sameFormat = a.format() == b.format();
    for (int y = 0; y < a.height(); ++y) {
        if (sameFormat && std::memcmp(a.constScanLine(y), b.constScanLine(y),
                                      static_cast<size_t>(a.bytesPerLine())) == 0)
            continue;
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
    }
    return "";
}

// At every paint of a watched window by the live feed: its picture against
// the whole picture of what it holds then.
class PictureJudge {
public:
    void Watch(CVQ6052View* v, const char* name) {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        m_views.push_back({v, name, 0, 0, ""});
    }
    void Attach(CLiveViewFeeder& feeder) {
        CLiveViewFeeder::PictureWatch watch;
        watch.drawn = [this](CVQ6052View* v) { Drawn(v); };
        feeder.SetPictureWatch(std::move(watch));
    }
    struct Seen {
        CVQ6052View* view;
        const char* name;
        int pictures, differing;
        std::string first;
    };
    const Seen& Of(const CVQ6052View* v) const {
        for (const Seen& s : m_views)
            if (s.view == v) return s;
        return m_views.front();
    }

private:
    // Sampling thread, under g_csData.
    void Drawn(CVQ6052View* v) {
        for (Seen& s : m_views) {
            if (s.view != v) continue;
            ++s.pictures;
            const std::string diff = FirstDifference(v->GetImage(), v->DrawWholePicture());
            if (!diff.empty() && s.differing++ == 0)
                s.first = diff + " at sample " + std::to_string(GetGraphViewHost().GetTotalDataCount());
        }
    }

    std::vector<Seen> m_views;
};

}  // namespace

// At 200 Hz with a compression time of 5 s the series scrolls from the first
// block: the overview of a measured channel takes it about twice a second,
// the overview of the virtual channel draws its current block at every
// read. With 300 s the series fills during the whole run, a point every 59
// frames. The overview of the virtual channel has a cursor and a legend; in
// the middle both overviews change their vertical scale. After every paint
// each window's picture is, pixel for pixel, the whole picture of what it
// holds, and the overviews draw most of their pictures in part.
// Three blocks read 6 samples at a time: a copy of the scrolled series every
// 100 points, or a point every 59 frames.
TEST_F(OverviewRecordingTest, ScrollingOverviewPicturesDrawnInPartEqualTheirWholePictures) {
    JudgeOverviewPictures(5.0f, 25, 450, false);
}

TEST_F(OverviewRecordingTest, FillingOverviewPicturesDrawnInPartEqualTheirWholePictures) {
    JudgeOverviewPictures(300.0f, 45, 45, true);
}

void OverviewRecordingTest::JudgeOverviewPictures(float compressionSeconds, int measuredPictures,
                                                  int virtualPictures, bool measuredInPart) {
    CMainFrame* f = Frame();
    UseVirtualChannel();
    SetSampling(200.0f, false, compressionSeconds);
    ASSERT_TRUE(f->Commands().Execute(ID_WINDOW_NEW));
    ASSERT_EQ(g_nViewCount, 1);
    CVQ6052View* graph = g_pViews[0];
    m_choices = {JoinPath(m_root, "pj.v2p")};
    PictureJudge judge;
    judge.Watch(graph, "graph window");
    f->BeginLiveFeed();
    judge.Attach(*f->m_pLiveFeeder);

    CVQ6052COMPRESSView* measured = nullptr;
    CVQ6052COMPRESSView* virt = nullptr;
    int64_t partsBeforeRescale = -1;
    f->SetMessageHandler(UM_BLOCK_COUNT, [&](uintptr_t, intptr_t) {
        f->OnBlockCountMessage();
        if (f->m_nCurrentBlock == 1) {
            measured = OpenOverview();
            virt = OpenOverview();
            if (!measured || !virt) return intptr_t(0);
            {
                std::lock_guard<std::recursive_mutex> lock(g_csData);
                virt->LineType = 2;
                virt->LineData[0] = 128;
                virt->AllocLineBuffers();
                virt->Legend = 1;
                virt->Grid = 1;
                virt->CursorNumber = 1;
                virt->CursorDataPosX1 = 40;
                virt->CursorDataToScreen();
            }
            judge.Watch(measured, "measured overview");
            judge.Watch(virt, "virtual overview");
        } else if (f->m_nCurrentBlock == 2 && measured && virt) {
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            partsBeforeRescale = virt->LivePartCount();
            measured->ZoomY = virt->ZoomY = 1.7f;
        } else if (f->m_nCurrentBlock == 4) {
            f->Commands().Execute(ID_STOP_SAMPLING);
        }
        return intptr_t(0);
    });
    ASSERT_NO_FATAL_FAILURE(RecordToTheEnd());
    // Later messages find none of this recording's windows.
    f->SetMessageHandler(UM_BLOCK_COUNT, [f](uintptr_t, intptr_t) {
        f->OnBlockCountMessage();
        return intptr_t(0);
    });
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
    ASSERT_NE(virt, nullptr);
    ASSERT_GE(partsBeforeRescale, 0);

    const CVQ6052View* windows[] = {graph, measured, virt};
    for (const CVQ6052View* v : windows) {
        const PictureJudge::Seen& s = judge.Of(v);
        SCOPED_TRACE(s.name);
        EXPECT_GE(s.pictures, v == graph ? 450 : v == measured ? measuredPictures : virtualPictures);
        EXPECT_EQ(s.differing, 0) << "first: " << s.first;
    }
    // Between two blocks and two copies of a scrolled series the overviews
    // draw only their new columns, also after the scale changed.
    EXPECT_GE(virt->LivePartCount(), judge.Of(virt).pictures * 3 / 4);
    EXPECT_GT(virt->LivePartCount(), partsBeforeRescale + 1);
    if (measuredInPart)
        EXPECT_GE(measured->LivePartCount(), judge.Of(measured).pictures * 3 / 4);
    else
        EXPECT_EQ(measured->LivePartCount(), 0);
}
