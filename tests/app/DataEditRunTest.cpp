// Deleting between the cursors (and smoothing, and computing the rosettes
// again) in a project that a real recording left behind: 16 channels, a virtual channel recorded with them and a rosette
// group computed afterwards, every data file compared sample by sample with
// the record before the deletion; the record the main frame, the project file,
// the headers and every open window know afterwards; and a deletion that
// cannot be done in one file changes none.
#include "tests/app/RecordedRunFixture.h"

#include <QLineEdit>
#include <cmath>
#include <map>

#include "derived/CVirtualTable.h"
#include "model/CProjectFile.h"
#include "platform/IniFile.h"
#include "views/graph/CDlgSmoothTimes.h"

namespace {

// The cursor-edit dialog chooses the deletion; the smoothing dialog runs
// smoothTimes passes, or is cancelled while that is below 1.
struct ScriptedEditDialogs : DeletingEditDialogs {
    ScriptedEditDialogs() {
        Script<CDlgSmoothTimes>() = [this](CDlgSmoothTimes& dlg) {
            if (smoothTimes < 1) return static_cast<int>(IDCANCEL);
            dlg.m_editTimes->setText(QString::number(smoothTimes));
            dlg.OnOK();
            return dlg.Result();
        };
    }
    int smoothTimes = 0;
};

int32_t IntAt(const std::string& bytes, size_t at) {
    int32_t v = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

class DataEditRunTest : public RecordedRunTest {
protected:
    static constexpr int kTotal = 6193;  // six blocks and 49 samples

    // A recording of kTotal samples with one virtual channel, then a
    // three-gauge rosette group over CH001..CH003.
    void RecordProject() {
        StartOn(RampBus({0, 1}));
        CVirtualTable& table = *Frame()->m_pVirtualTable;
        table.SetCount(1);
        VirtualChannelRecord r;
        r.channel = 128;
        r.SetFormula("Ch01 * 2.000000 + Ch02 ");
        r.enabled = 1;
        table.SetRecord(0, r);
        Record("run", kTotal, 200.0f);
        CMainFrame* f = Frame();
        f->YBHCount = 1;
        f->RealYBHCount = 1;
        f->YBHType[0] = "三片直角";
        f->Str1[0] = "CH001";
        f->Str2[0] = "CH002";
        f->Str3[0] = "CH003";
        f->Str4[0] = "";
        ASSERT_EQ(f->ComputeRosettes(), 0);
        for (int k = 0; k < g_channelCount; ++k)
            m_files.push_back({GetChannelDataFilePath(m_dir, "run", g_channelList[k]), 2});
        m_files.push_back({JoinPath(m_dir, "run_V001.vir"), 4});
        for (int e = 1; e <= 6; ++e) m_files.push_back({JoinPath(m_dir, StrFormat("runybh1.str%d", e)), 4});
        for (const auto& [path, size] : m_files) {
            m_before[path] = ReadBytes(path);
            ASSERT_EQ(m_before[path].size(), 2048u + static_cast<size_t>(size) * kTotal) << path;
        }
        m_sink.boxes.clear();
    }
    std::vector<std::pair<std::string, int>> m_files;  // path, bytes per sample
    std::map<std::string, std::string> m_before;
    ScriptedEditDialogs m_ui;
};

TEST_F(DataEditRunTest, DeleteShiftsEveryDataFileAndEveryWindowAlike) {
    RecordProject();
    CVQ6052View* view = FirstView();
    ASSERT_NE(view, nullptr);
    // A second window, stepped on to the record's last full window.
    ASSERT_TRUE(Frame()->Commands().Execute(ID_WINDOW_NEW));
    ASSERT_EQ(g_nViewCount, 2);
    CVQ6052View* late = g_pViews[1];
    late->NowStartData = 6000;
    ASSERT_EQ(late->ReloadFromStart(), 1);
    ASSERT_EQ(late->NowStartData, kTotal - 1024);

    // The first window moved on one step, the cursors at 700 and 100 of it.
    Frame()->MdiArea()->setActiveSubWindow(Frame()->MdiArea()->subWindowList().front());
    ASSERT_TRUE(Frame()->Commands().Execute(ID_BIG_STEP_LATER));
    ASSERT_EQ(view->NowStartData, 1024);
    ASSERT_TRUE(Frame()->Commands().Execute(ID_CURSOR_DUAL));
    view->CursorDataPosX1 = 700;
    view->CursorDataPosX2 = 100;
    view->CursorDataToScreen();
    ASSERT_TRUE(Enabled(ID_EDIT_DATA));
    ASSERT_TRUE(Frame()->Commands().Execute(ID_EDIT_DATA));
    ASSERT_TRUE(m_sink.Saw("该操作执行后无法恢复，确信要执行该操作"));
    ASSERT_EQ(m_sink.boxes.size(), 1u) << m_sink.boxes.back().text;

    // Samples 1124 .. 1724 are gone from every file, the rest kept.
    const size_t first = 1024 + 100, n = 601;
    const int left = kTotal - static_cast<int>(n);  // 5592
    for (const auto& [path, size] : m_files) {
        const std::string& old = m_before[path];
        std::string expected = old.substr(0, 2048 + first * size) + old.substr(2048 + (first + n) * size);
        const std::string now = ReadBytes(path);
        ASSERT_EQ(now.size(), expected.size()) << path;
        EXPECT_EQ(now.substr(2048), expected.substr(2048)) << path;
        EXPECT_EQ(IntAt(now, 28), left) << path;
        if (size == 2 || path.find(".str") != std::string::npos) {
            EXPECT_EQ(IntAt(now, 36), left / 1024) << path;
            EXPECT_EQ(IntAt(now, 32), 1024) << path;
        } else {
            EXPECT_EQ(IntAt(now, 32), left) << path;  // the recording's virtual header
        }
    }
    CMainFrame* f = Frame();
    EXPECT_EQ(f->m_nTotalDataCount, left);
    EXPECT_EQ(f->m_nDataBlockCount, 5);
    ProjectReadContext context;
    ProjectFileData data;
    ASSERT_EQ(CProjectFile::Read(m_app->m_strProjectFile, context, &data), CProjectFile::kOk);
    EXPECT_EQ(data.m_nTotalDataCount, left);
    EXPECT_EQ(data.m_nDataBlockCount, 5);

    // Both windows lie inside the record and show what the files hold.
    for (CVQ6052View* v : {view, late}) {
        EXPECT_EQ(v->m_nTotalPoints, left);
        EXPECT_TRUE(v->m_bDataValid);
        EXPECT_LE(v->NowStartData + v->ScreenDataRight, left - 1);
        const std::string file = ReadBytes(GetChannelDataFilePath(m_dir, "run", v->LineData[0]));
        for (int i = 0; i <= v->ScreenDataRight; ++i) {
            int16_t s = 0;
            std::memcpy(&s, file.data() + 2048 + 2 * (static_cast<size_t>(v->NowStartData) + i), 2);
            ASSERT_EQ(v->m_pRawData[0][i], s) << i;
        }
    }
    EXPECT_EQ(view->NowStartData, 1024);
    EXPECT_EQ(late->NowStartData, left - 1024);
    // The block panes never name a block past the record's last.
    late->UpdateStatusPanes();
    EXPECT_LE(std::stoi(f->GetPaneText(ID_INDICATOR_CURRENT_BLOCK)), std::stoi(f->GetPaneText(ID_INDICATOR_BLOCKS)));
}

// The full-record display after a deletion shows the shortened files: the
// envelope kept from before follows them. Each column is checked against the
// samples the file holds.
TEST_F(DataEditRunTest, FullRecordAfterADeletionShowsTheShortenedFiles) {
    RecordProject();
    CVQ6052View* view = FirstView();
    ASSERT_NE(view, nullptr);
    auto expectColumnsOfTheFiles = [&](const char* when) {
        // The columns share the whole record.
        const int total = Frame()->m_nTotalDataCount;
        const int perColumn = (total + 1023) / 1024;
        ASSERT_GT(perColumn, 0) << when;
        for (int i = 0; i < std::min(view->LineCount, 2); ++i) {
            const std::string file = ReadBytes(GetChannelDataFilePath(m_dir, "run", view->LineData[i]));
            ASSERT_EQ(file.size(), 2048u + 2u * static_cast<size_t>(total)) << when;
            auto sample = [&](int k) {
                int16_t v = 0;
                std::memcpy(&v, file.data() + 2048 + 2 * static_cast<size_t>(k), 2);
                return static_cast<float>(v);
            };
            ASSERT_EQ(view->FullRecordColumns(), std::min(1024, (total - 1) / perColumn + 1)) << when;
            for (int t = 0; t < view->FullRecordColumns(); ++t) {
                const int a = t * perColumn, b = t == 1023 ? total : std::min(total, a + perColumn);
                float mn = sample(a), mx = mn;
                for (int k = a; k < b; ++k) {
                    mn = std::min(mn, sample(k));
                    mx = std::max(mx, sample(k));
                }
                ASSERT_EQ(view->m_fFullMin[i][t], mn) << when << " line " << i << " column " << t;
                ASSERT_EQ(view->m_fFullMax[i][t], mx) << when << " line " << i << " column " << t;
                ASSERT_EQ(view->m_fFullFirst[i][t], sample(a)) << when << " line " << i << " column " << t;
            }
        }
    };
    ASSERT_TRUE(Frame()->Commands().Execute(ID_FULL_RECORD));
    ASSERT_TRUE(view->m_bFullRecord);
    expectColumnsOfTheFiles("before");
    ASSERT_TRUE(Frame()->Commands().Execute(ID_FULL_RECORD));
    ASSERT_FALSE(view->m_bFullRecord);

    ASSERT_TRUE(Frame()->Commands().Execute(ID_CURSOR_DUAL));
    view->CursorDataPosX1 = 900;
    view->CursorDataPosX2 = 10;
    view->CursorDataToScreen();
    ASSERT_TRUE(Frame()->Commands().Execute(ID_EDIT_DATA));
    ASSERT_EQ(Frame()->m_nTotalDataCount, kTotal - 891);

    ASSERT_TRUE(Frame()->Commands().Execute(ID_FULL_RECORD));
    ASSERT_TRUE(view->m_bFullRecord);
    expectColumnsOfTheFiles("after");
}

// The full-record columns of a view's line against the samples its file
// holds now: column t takes samples t * perColumn on (the last column the
// rest of the record), a NaN counted as 0 in the extremes.
void ExpectFullRecordOfTheFile(CVQ6052View* view, int line, const std::string& path, int size, int total,
                               const std::string& when) {
    ASSERT_TRUE(view->m_bFullRecord) << when;
    std::string file;
    ASSERT_TRUE(ReadWholeFile(path, &file)) << when;
    ASSERT_EQ(file.size(), 2048u + static_cast<size_t>(size) * total) << when;
    auto sample = [&](int k) {
        const char* at = file.data() + 2048 + static_cast<size_t>(size) * k;
        if (size == 2) {
            int16_t v;
            std::memcpy(&v, at, 2);
            return static_cast<float>(v);
        }
        float v;
        std::memcpy(&v, at, 4);
        return v;
    };
    const int perColumn = (total + 1023) / 1024;
    const int columns = (total - 1) / perColumn + 1;
    ASSERT_EQ(view->FullRecordColumns(), columns) << when;
    for (int t = 0; t < columns; ++t) {
        const int a = t * perColumn, b = t == 1023 ? total : std::min(total, a + perColumn);
        float mn = INFINITY, mx = -INFINITY;
        for (int k = a; k < b; ++k) {
            const float v = std::isnan(sample(k)) ? 0.0f : sample(k);
            mn = std::min(mn, v);
            mx = std::max(mx, v);
        }
        ASSERT_EQ(view->m_fFullMin[line][t], mn) << when << " column " << t;
        ASSERT_EQ(view->m_fFullMax[line][t], mx) << when << " column " << t;
        if (!std::isnan(sample(a))) {
            ASSERT_EQ(view->m_fFullFirst[line][t], sample(a)) << when << " column " << t;
        }
        if (!std::isnan(sample(b - 1))) {
            ASSERT_EQ(view->m_fFullLast[line][t], sample(b - 1)) << when << " column " << t;
        }
    }
}

// Files rewritten with their length kept follow in the full-record display
// too: the smoothed window of a channel and the rosette results computed
// again from it, each shown in the full record before and after.
TEST_F(DataEditRunTest, FullRecordAfterSmoothingAndNewRosettesShowsTheNewSamples) {
    RecordProject();
    CVQ6052View* view = FirstView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Frame()->Commands().Execute(ID_WINDOW_NEW));
    ASSERT_EQ(g_nViewCount, 2);
    CVQ6052View* rosette = g_pViews[1];
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        rosette->LineType = 3;
        rosette->LineCount = 1;
        rosette->LineData[0] = 1;
        rosette->YBHShowType = "ε1";
    }
    const std::string channelPath = GetChannelDataFilePath(m_dir, "run", view->LineData[0]);
    const std::string rosettePath = JoinPath(m_dir, "runybh1.str1");
    auto showBoth = [&](const std::string& when) {
        for (CVQ6052View* v : {view, rosette}) {
            Frame()->MdiArea()->setActiveSubWindow(Frame()->MdiArea()->subWindowList()[v == view ? 0 : 1]);
            ASSERT_TRUE(Frame()->Commands().Execute(ID_FULL_RECORD)) << when;
        }
        ExpectFullRecordOfTheFile(view, 0, channelPath, 2, kTotal, when + ", channel");
        ExpectFullRecordOfTheFile(rosette, 0, rosettePath, 4, kTotal, when + ", rosette");
        for (CVQ6052View* v : {view, rosette}) {
            Frame()->MdiArea()->setActiveSubWindow(Frame()->MdiArea()->subWindowList()[v == view ? 0 : 1]);
            ASSERT_TRUE(Frame()->Commands().Execute(ID_FULL_RECORD)) << when;
            ASSERT_FALSE(v->m_bFullRecord) << when;
        }
    };
    showBoth("before");
    const std::string channelBefore = ReadBytes(channelPath), rosetteBefore = ReadBytes(rosettePath);

    // The first window of the first line smoothed three times over.
    FirstView();
    view->m_nActiveLine = 0;
    m_ui.smoothTimes = 3;
    view->OnSmooth();
    ASSERT_NE(ReadBytes(channelPath), channelBefore);
    ASSERT_EQ(Frame()->ComputeRosettes(), 0);
    ASSERT_NE(ReadBytes(rosettePath), rosetteBefore);
    showBoth("after");
}

TEST_F(DataEditRunTest, ADeletionOneFileCannotTakeChangesNoFile) {
    RecordProject();
    // A channel file of the record is gone: the deletion names it and no
    // other file of the project changes.
    const std::string gone = m_files[3].first;
    ASSERT_TRUE(RemoveFile(gone));
    m_before.erase(gone);
    CVQ6052View* view = FirstView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Frame()->Commands().Execute(ID_CURSOR_DUAL));
    view->CursorDataPosX1 = 10;
    view->CursorDataPosX2 = 20;
    ASSERT_TRUE(Frame()->Commands().Execute(ID_EDIT_DATA));
    EXPECT_TRUE(m_sink.Saw(gone + "文件不存在，无法打开。"));
    for (const auto& [path, bytes] : m_before) EXPECT_EQ(ReadBytes(path), bytes) << path;
    EXPECT_EQ(Frame()->m_nTotalDataCount, kTotal);
    EXPECT_EQ(view->m_nTotalPoints, kTotal);
    // Nothing was left behind in the folder.
    for (const std::string& name : ListFiles(m_dir)) EXPECT_NE(name[0], '.') << name;
}

}  // namespace
