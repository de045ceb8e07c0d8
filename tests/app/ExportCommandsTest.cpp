// The data exports of a recorded project in the running program, from the
// view's commands with the main frame's sampling values: the time column in
// seconds x SetRate and, in torsion tests, in record index x SetRate, in the
// text file and the workbook's times, and "选定的数据" typed in those units.
#include "tests/app/RecordedProjectFixture.h"
#include "tests/views/ExportUiTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "model/ChannelModel.h"
#include "platform/Numbers.h"

namespace {

class ExportCommandsTest : public RecordedProjectTest {
protected:
    // The rows of a text export without their line ends.
    static std::vector<std::string> Rows(const std::string& path) {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(path, &bytes)) << path;
        std::vector<std::string> rows;
        for (size_t at = 0; at < bytes.size();) {
            const size_t end = bytes.find("\r\n", at);
            if (end == std::string::npos) break;
            rows.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
        return rows;
    }
    static std::string Pad(const std::string& s) { return s + std::string(20 - s.size(), ' '); }
    // One file of the view's channel with its time column.
    void OneFileWithTime(bool selected, const char* start = nullptr) {
        ui.onSaveData = [selected, start](CDlgSaveDataSet* d) {
            d->m_radioOneFile->click();
            d->m_checkTime->setChecked(true);
            if (selected) {
                d->m_radioSelectedData->click();
                d->m_editStart->setText(start);
                d->m_editLength->setText("1");
            } else {
                d->m_radioAllData->click();
            }
            return true;
        };
    }
    std::string Value(int j) const {
        const int channel = g_channelList[1];
        return StrFormat(("%-20." + std::to_string(m_view->DigitsY) + "f\t").c_str(),
                         static_cast<double>(ConvertRawToValue(RecordedValue(1, j), channel)));
    }
    // The export's dialogs and libraries; its file dialogs are answered by the
    // fixture's (m_choices), installed after it.
    vqui::ScriptedExportUi ui;
};

// 50 Hz: 20 ms per sample, so the time column has 2 decimals.
TEST_F(ExportCommandsTest, TheTimeColumnIsSecondsTimesTheRateOrInTorsionTestsTheIndexTimesTheRate) {
    RecordAndOpen(3072);
    ASSERT_EQ(Frame()->m_fMsPerSample, 20.0f);
    struct Case {
        int mode;
        float rate;
        const char* times[4];  // rows 0, 1, 2 and 3071
    };
    const Case cases[] = {
        {0, 2.0f, {"0.00", "0.04", "0.08", "122.84"}},       // index x 20 ms x 2
        {1, 2.5f, {"0.00", "2.50", "5.00", "7677.50"}},      // index x 2.5
    };
    const int rows[4] = {0, 1, 2, 3071};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        Frame()->m_nMeasureMode = k.mode;
        Frame()->m_fSetRate = k.rate;
        OneFileWithTime(false);
        const std::string text = JoinPath(m_root, StrFormat("mode%d.txt", k.mode));
        m_choices = {text};
        ASSERT_TRUE(Enabled(ID_SAVE_AS_TEXT));
        ASSERT_TRUE(Frame()->Commands().Execute(ID_SAVE_AS_TEXT));
        const std::vector<std::string> lines = Rows(text);
        ASSERT_EQ(lines.size(), 3072u);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[rows[i]], Pad(k.times[i]) + Value(rows[i])) << rows[i];

        ui.excel.clear();
        m_choices = {JoinPath(m_root, StrFormat("mode%d.xls", k.mode))};
        ASSERT_TRUE(Frame()->Commands().Execute(ID_SAVE_AS_EXCEL));
        ASSERT_EQ(ui.excel.size(), 1u);
        EXPECT_EQ(ui.excel[0].decimals, -1);
        ASSERT_EQ(ui.excel[0].times.size(), 3072u);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(ui.excel[0].times[rows[i]], CAtof(k.times[i])) << rows[i];
    }
    EXPECT_TRUE(m_sink.boxes.empty());
}

TEST_F(ExportCommandsTest, SelectedDataBeginsAtTheTypedStart) {
    RecordAndOpen(3072);
    struct Case {
        int mode;
        const char* typed;
        int first;
        const char* time;
    };
    const Case cases[] = {
        {0, "5", 100, "5.00"},  // rows 20 ms x 2.5 = 50 ms apart
        {1, "5", 2, "5.00"},    // torsion: 5 / 2.5
        {1, "7.5", 3, "7.50"},
    };
    Frame()->m_fSetRate = 2.5f;
    for (const Case& k : cases) {
        Frame()->m_nMeasureMode = k.mode;
        OneFileWithTime(true, k.typed);
        const std::string text = JoinPath(m_root, StrFormat("selected%d_%s.txt", k.mode, k.typed));
        m_choices = {text};
        m_sink.boxes.clear();
        ASSERT_TRUE(Frame()->Commands().Execute(ID_SAVE_AS_TEXT));
        EXPECT_TRUE(m_sink.boxes.empty());
        const std::vector<std::string> lines = Rows(text);
        ASSERT_EQ(lines.size(), 1024u);
        EXPECT_EQ(lines[0], Pad(k.time) + Value(k.first)) << k.mode << " " << k.typed;
    }
}

}  // namespace
