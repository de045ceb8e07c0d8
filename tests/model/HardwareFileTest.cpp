// Reading the hardware description: defaults, the consistency checks, the
// channel-type table and what a successful read does to the channel records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ChannelFileTestSupport.h"
#include "model/CHardwareSettings.h"
#include "model/ChannelModel.h"
#include "model/ChannelTypes.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace {

const char* const kMinimal = "[Channel]\nChannelFirst=0\nChannelLast=7\n";
const char* const kFrequencies =
    "[SampleFrequency]\nFrequencyLevelCount=3\nFrequency0=50\nFrequency1=100\nFrequency2=200\n";
const char* const kUnknownType = "系统参数错误，请重新安装软件或与供应商联系";

// A zero file as the program writes it: 128 zero bytes, then the value of
// every channel as little-endian int32.
std::string ZeroFileOf(int32_t value) {
    std::string bytes(128, '\0');
    for (int c = 0; c < 128; ++c)
        for (int b = 0; b < 4; ++b) bytes += static_cast<char>((uint32_t(value) >> (8 * b)) & 0xFF);
    return bytes;
}

class HardwareFile : public ::testing::Test {
protected:
    void SetUp() override {
        vqtest::ResetAllChannels();
        g_pChannelTypes.clear();
    }
    // Writes the text (UTF-8 here, GBK with CR LF on disk) as Hardware.ini.
    std::string Write(const std::string& text) {
        std::string crlf;
        for (char ch : text) {
            if (ch == '\n') crlf += '\r';
            crlf += ch;
        }
        std::string path = dir.File("Hardware.ini");
        vqtest::WriteBytes(path, Utf8ToGbk(crlf));
        return path;
    }
    int Read(const std::string& text) { return hw.ReadHardwareFile(Write(text)); }

    vqtest::ScratchDir dir;
    InstalledSink sink{IDOK};  // every box answered OK
    CHardwareSettings hw;
};

TEST_F(HardwareFile, MissingKeysGiveTheDocumentedDefaults) {
    ASSERT_EQ(Read(std::string(kMinimal) + kFrequencies), 1);
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_EQ(hw.m_nChannelsPerCase, 8);
    EXPECT_EQ(hw.m_nChannelFirst, 0);
    EXPECT_EQ(hw.m_nChannelLast, 7);
    EXPECT_EQ(hw.m_nHardwareChannelCount, 8);
    EXPECT_EQ(hw.m_nChannelTypeCount, 1);
    ASSERT_EQ(g_pChannelTypes.size(), 1u);
    const ChannelTypeRecord& t = g_pChannelTypes[0];
    EXPECT_EQ(t.name, "VQ2471");
    EXPECT_EQ(t.adBase, 2048);
    EXPECT_FLOAT_EQ(t.voltageBase, 5000.0f);
    EXPECT_EQ(t.fullVoltageCount, 1);
    ASSERT_EQ(t.fullVoltage.size(), 1u);
    EXPECT_EQ(t.fullVoltage[0], "5000");
    // A missing range is 5000 as a range, but its gain code is read from
    // nothing: 0 (a range text "5000" in the file would be its own code).
    EXPECT_EQ(t.fullVoltageCode[0], 0);
    EXPECT_EQ(hw.m_nMaxADBase, 2048);
    EXPECT_FLOAT_EQ(hw.m_fStopDelay, 5.0f);
    EXPECT_EQ(hw.m_nFrequencyLevelCount, 3);
    EXPECT_EQ(hw.m_pFrequencyTexts, (std::vector<std::string>{"50", "100", "200"}));
}

// The five frequency texts a file without [SampleFrequency] would give are
// empty: nothing could be sampled with them, so the file is refused.
TEST_F(HardwareFile, EmptyDefaultFrequenciesAreRefused) {
    EXPECT_EQ(Read(kMinimal), 0);
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(HardwareFile, FullFileFillsTypesChannelsAndLists) {
    g_ChannelTable[3].zeroValue = 77;
    g_ChannelTable[120].zeroValue = -5;
    g_ChannelTable[20].type = 9;  // outside the hardware's channels: kept
    std::string text =
        "[Channel]\nChannelsPerCase=8\nChannelFirst=0\nChannelLast=15\nChannelTypeCount=2\n"
        "ChannelType3=1\nChannelType8= 1\nChannelType15=\"1\"\n"
        "[ChannelType0]\nChannelName=电压模块\nVoltageBase=4096.5\nADBase=8192\n"
        "FullVoltageCount=3\nFullVoltage0=5000=0\nFullVoltage1=10=3\nFullVoltage2=250\n"
        "[ChannelType1]\nChannelName=应变\nADBase=16384\nFullVoltageCount=1\n"
        "FullVoltage0=20=1\n"
        "[SampleFrequency]\nFrequencyLevelCount=2\nFrequency0=0.5\nFrequency1=200\n"
        "[StopSample]\nDelayTime=2.5\n";
    ASSERT_EQ(Read(text), 1);
    EXPECT_EQ(hw.m_nHardwareChannelCount, 16);
    ASSERT_EQ(g_pChannelTypes.size(), 2u);
    EXPECT_EQ(g_pChannelTypes[0].name, "电压模块");
    EXPECT_FLOAT_EQ(g_pChannelTypes[0].voltageBase, 4096.5f);
    EXPECT_EQ(g_pChannelTypes[0].fullVoltage,
              (std::vector<std::string>{"5000=0", "10=3", "250"}));
    EXPECT_EQ(g_pChannelTypes[0].fullVoltageCode, (std::vector<int32_t>{0, 3, 250}));
    EXPECT_DOUBLE_EQ(ParseFullVoltageValue(g_pChannelTypes[0].fullVoltage[1]), 10.0);
    EXPECT_EQ(g_pChannelTypes[1].name, "应变");
    EXPECT_FLOAT_EQ(g_pChannelTypes[1].voltageBase, 5000.0f);
    EXPECT_EQ(hw.m_nMaxADBase, 16384);
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(g_ChannelTable[n].type, (n == 3 || n == 8 || n == 15) ? 1 : 0) << n;
    EXPECT_EQ(g_ChannelTable[20].type, 9);
    for (int c = 0; c < kMaxChannels; ++c) EXPECT_EQ(g_ChannelTable[c].zeroValue, 0) << c;
    EXPECT_FLOAT_EQ(hw.m_fStopDelay, 2.5f);
    EXPECT_EQ(hw.m_pFrequencyTexts, (std::vector<std::string>{"0.5", "200"}));
}

TEST_F(HardwareFile, ChannelRangeLimits) {
    struct Case {
        const char* channel;
        int result;
    } cases[] = {
        {"ChannelFirst=0\nChannelLast=127\n", 1},
        {"ChannelFirst=0\nChannelLast=128\n", 0},
        {"ChannelFirst=5\nChannelLast=4\n", 0},
        {"ChannelFirst=5\nChannelLast=5\n", 1},
        {"ChannelFirst=-1\nChannelLast=4\n", 0},
        {"ChannelsPerCase=-8\n", 0},
        {"ChannelsPerCase=0\n", 1},
        {"ChannelTypeCount=-1\n", 0},
    };
    for (const Case& c : cases) {
        sink.boxes.clear();
        EXPECT_EQ(Read(std::string("[Channel]\n") + c.channel + kFrequencies), c.result)
            << c.channel;
        // Inconsistent counts and ranges leave the message to the caller.
        EXPECT_TRUE(sink.boxes.empty()) << c.channel;
    }
}

TEST_F(HardwareFile, UnknownChannelTypeIsReported) {
    const char* cases[] = {
        "[Channel]\nChannelLast=7\nChannelTypeCount=2\nChannelType5=2\n",
        "[Channel]\nChannelLast=7\nChannelType0=-1\n",
        // No types at all: already channel 0's type 0 is unknown.
        "[Channel]\nChannelLast=7\nChannelTypeCount=0\n",
    };
    for (const char* text : cases) {
        sink.boxes.clear();
        EXPECT_EQ(Read(std::string(text) + kFrequencies), 0) << text;
        ASSERT_EQ(sink.boxes.size(), 1u) << text;
        EXPECT_EQ(sink.boxes[0].text, kUnknownType);
        EXPECT_EQ(sink.boxes[0].icon, MsgIcon::Warning);
    }
}

// Values that later code divides by or loops over are refused like every other
// inconsistency: no message of the reader's own, nothing taken over.
TEST_F(HardwareFile, UnusableCountsAndValuesAreRefused) {
    const char* cases[] = {
        "[ChannelType0]\nFullVoltageCount=0\n",
        "[ChannelType0]\nFullVoltageCount=-3\n",
        "[ChannelType0]\nFullVoltageCount=100000000\n",
        "[ChannelType0]\nADBase=0\n",
        "[ChannelType0]\nADBase=none\n",
        "ChannelTypeCount=2000000000\n",  // still in [Channel]
        "[SampleFrequency]\nFrequencyLevelCount=0\nFrequency0=50\n",
        "[SampleFrequency]\nFrequencyLevelCount=-2\n",
        "[SampleFrequency]\nFrequencyLevelCount=2000000000\n",
        "[SampleFrequency]\nFrequencyLevelCount=2\nFrequency0=50\nFrequency1=0\n",
        "[SampleFrequency]\nFrequencyLevelCount=2\nFrequency0=-5\nFrequency1=50\n",
        "[SampleFrequency]\nFrequencyLevelCount=2\nFrequency0=abc\nFrequency1=50\n",
        "[SampleFrequency]\nFrequencyLevelCount=2\nFrequency0=50\n",
    };
    for (const char* text : cases) {
        vqtest::ResetAllChannels();
        g_ChannelTable[2].zeroValue = 33;
        g_pChannelTypes.assign(1, ChannelTypeRecord{});
        g_pChannelTypes[0].name = "old";
        sink.boxes.clear();
        CHardwareSettings fresh;
        std::string file = std::string("[Channel]\nChannelLast=7\n") + text;
        if (!std::strstr(text, "[SampleFrequency]")) file += kFrequencies;
        EXPECT_EQ(fresh.ReadHardwareFile(Write(file)), 0) << text;
        EXPECT_TRUE(sink.boxes.empty()) << text;
        EXPECT_EQ(fresh.m_nFrequencyLevelCount, 0) << text;
        EXPECT_EQ(g_pChannelTypes[0].name, "old") << text;
        EXPECT_EQ(g_ChannelTable[2].zeroValue, 33) << text;
    }
}

TEST_F(HardwareFile, FrequencyTextsMayCarryTrailingText) {
    // The frequencies are used through atof, as the dialog shows them.
    ASSERT_EQ(Read(std::string(kMinimal) +
                   "[SampleFrequency]\nFrequencyLevelCount=1\nFrequency0=50Hz\n"),
              1);
    EXPECT_EQ(hw.m_pFrequencyTexts[0], "50Hz");
}

TEST_F(HardwareFile, ZeroFileIsBackedUpBesideIt) {
    vqtest::WriteBytes(dir.File("ZeroValue.zer"), ZeroFileOf(1));
    vqtest::WriteBytes(dir.File("ZeroValuePrv.zer"), "old backup");
    ASSERT_EQ(Read(std::string(kMinimal) + kFrequencies), 1);
    EXPECT_EQ(vqtest::ReadBytes(dir.File("ZeroValuePrv.zer")), ZeroFileOf(1));
}

// A damaged zero file is no source of a backup: the last good one stays, and
// so does the damaged file.
TEST_F(HardwareFile, DamagedZeroFileIsNotCopiedOverTheBackup) {
    const std::string damaged[] = {
        ZeroFileOf(2049),                       // above the largest AD base (2048)
        ZeroFileOf(-2049),
        ZeroFileOf(5).substr(0, 639),           // one byte short
        ZeroFileOf(5) + std::string(1, '\0'),   // one byte more than the file holds
    };
    for (const std::string& bytes : damaged) {
        vqtest::WriteBytes(dir.File("ZeroValue.zer"), bytes);
        vqtest::WriteBytes(dir.File("ZeroValuePrv.zer"), ZeroFileOf(7));
        ASSERT_EQ(Read(std::string(kMinimal) + kFrequencies), 1);
        EXPECT_EQ(vqtest::ReadBytes(dir.File("ZeroValuePrv.zer")), ZeroFileOf(7)) << bytes.size();
        EXPECT_EQ(vqtest::ReadBytes(dir.File("ZeroValue.zer")), bytes);
    }
    // At the largest AD base the file is good and backed up.
    vqtest::WriteBytes(dir.File("ZeroValue.zer"), ZeroFileOf(-2048));
    ASSERT_EQ(Read(std::string(kMinimal) + kFrequencies), 1);
    EXPECT_EQ(vqtest::ReadBytes(dir.File("ZeroValuePrv.zer")), ZeroFileOf(-2048));
}

TEST_F(HardwareFile, MissingZeroFileIsNoFailure) {
    ASSERT_EQ(Read(std::string(kMinimal) + kFrequencies), 1);
    EXPECT_FALSE(FileExists(dir.File("ZeroValuePrv.zer")));
}

// The first message says in Chinese what failed, with the path and why.
TEST_F(HardwareFile, UnreadableFileIsReported) {
    ASSERT_TRUE(MakeDirs(dir.File("folder.ini")));
    const struct {
        std::string path;
        const char* why;
    } cases[] = {{dir.File("missing.ini"), "文件不存在"}, {dir.File("folder.ini"), "该路径是一个文件夹"}};
    for (const auto& c : cases) {
        sink.boxes.clear();
        EXPECT_EQ(hw.ReadHardwareFile(c.path), 0) << c.path;
        ASSERT_EQ(sink.boxes.size(), 2u) << c.path;
        EXPECT_EQ(sink.boxes[0].text, "无法读取硬件参数文件" + c.path + "：" + c.why);
        EXPECT_EQ(sink.boxes[0].icon, MsgIcon::Warning);
        EXPECT_EQ(sink.boxes[1].text, "读取硬件参数失败，请检查硬件参数文件是否正确");
        EXPECT_EQ(sink.boxes[1].icon, MsgIcon::Warning);
    }
}

// The largest description the reader takes: 1024 types, every channel typed.
// Each value is read from its own section, and the file has thousands of
// lines, so a lookup that scanned the file would read the wrong type's key as
// soon as two sections were confused.
TEST_F(HardwareFile, ThousandTypesAreReadTypeByType) {
    std::string text = "[Channel]\nChannelFirst=0\nChannelLast=127\nChannelTypeCount=1024\n";
    for (int n = 0; n < 128; ++n) text += StrFormat("ChannelType%d=%d\n", n, (n * 7 + 3) % 1024);
    for (int i = 0; i < 1024; ++i) {
        text += StrFormat("[ChannelType%d]\nChannelName=T%d\nADBase=%d\nVoltageBase=%d\n", i, i,
                          1000 + i, 5 * i + 1);
        const int ranges = i % 4 + 1;
        text += StrFormat("FullVoltageCount=%d\n", ranges);
        for (int j = 0; j < ranges; ++j) text += StrFormat("FullVoltage%d=%d=%d\n", j, i * 10 + j, j);
    }
    text += kFrequencies;
    ASSERT_EQ(Read(text), 1);
    ASSERT_EQ(g_pChannelTypes.size(), 1024u);
    for (int i : {0, 1, 2, 3, 511, 1022, 1023}) {
        const ChannelTypeRecord& t = g_pChannelTypes[static_cast<size_t>(i)];
        EXPECT_EQ(t.name, "T" + std::to_string(i));
        EXPECT_EQ(t.adBase, 1000 + i);
        EXPECT_FLOAT_EQ(t.voltageBase, 5.0f * i + 1.0f);
        ASSERT_EQ(t.fullVoltageCount, i % 4 + 1) << i;
        ASSERT_EQ(t.fullVoltage.size(), size_t(i % 4 + 1));
        EXPECT_EQ(t.fullVoltage.back(),
                  std::to_string(i * 10 + i % 4) + "=" + std::to_string(i % 4));
        EXPECT_EQ(t.fullVoltageCode.back(), i % 4);
    }
    EXPECT_EQ(hw.m_nMaxADBase, 2023);
    EXPECT_EQ(g_ChannelTable[0].type, 3);
    EXPECT_EQ(g_ChannelTable[127].type, (127 * 7 + 3) % 1024);
}

TEST_F(HardwareFile, FileLargerThanAnyDescriptionIsRefusedUnread) {
    const std::string path = Write(std::string(kMinimal) + kFrequencies);
    // Grown to one byte beyond the bound with a comment line.
    const int64_t size = GetFileSize(path);
    vqtest::WriteBytes(path, vqtest::ReadBytes(path) + ";" +
                                 std::string(static_cast<size_t>(kMaxHardwareFileBytes - size), 'x'));
    g_pChannelTypes.assign(1, ChannelTypeRecord{});
    g_pChannelTypes[0].name = "old";
    EXPECT_EQ(hw.ReadHardwareFile(path), 0);
    ASSERT_EQ(sink.boxes.size(), 2u);
    EXPECT_EQ(sink.boxes[0].text, FileTooLargeText(path, kMaxHardwareFileBytes));
    EXPECT_EQ(sink.boxes[1].text, "读取硬件参数失败，请检查硬件参数文件是否正确");
    EXPECT_EQ(g_pChannelTypes[0].name, "old");
    // At the bound itself the file is read.
    vqtest::WriteBytes(path, vqtest::ReadBytes(path).substr(0, static_cast<size_t>(kMaxHardwareFileBytes)));
    sink.boxes.clear();
    EXPECT_EQ(hw.ReadHardwareFile(path), 1);
    EXPECT_TRUE(sink.boxes.empty());
}

TEST(ParseFullVoltage, CodeAndValueOfRangeTexts) {
    struct Case {
        const char* text;
        double value;
        int code;
    } cases[] = {
        {"10=3", 10.0, 3}, {"5000", 5000.0, 5000}, {"2.5=12", 2.5, 12},
        {"100= 7", 100.0, 7}, {"100=", 100.0, 0}, {"", 0.0, 0}, {"7=1=2", 7.0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ParseFullVoltageValue(c.text), c.value) << c.text;
        EXPECT_EQ(ParseFullVoltageCode(c.text), c.code) << c.text;
    }
}

// The file shipped beside the program describes the simulated instruments.
TEST_F(HardwareFile, ShippedFileDescribesTheSimulatedInstruments) {
    std::string shipped = JoinPath(JoinPath(VQ_SOURCE_DIR, "resources"), "Hardware.ini");
    ASSERT_EQ(hw.ReadHardwareFile(shipped), 1);
    EXPECT_EQ(hw.m_nChannelFirst, 0);
    EXPECT_EQ(hw.m_nChannelLast, 127);
    EXPECT_EQ(hw.m_nChannelsPerCase, 8);
    bool severalCodedRanges = false;
    for (const ChannelTypeRecord& t : g_pChannelTypes) {
        EXPECT_GT(t.adBase, 0);
        int coded = 0;
        for (const std::string& r : t.fullVoltage) coded += r.find('=') != std::string::npos;
        if (coded >= 3) severalCodedRanges = true;
        // Four ranges of one group must fit the one-byte gain word.
        for (int code : t.fullVoltageCode) EXPECT_LE(code, 15);
    }
    EXPECT_TRUE(severalCodedRanges);
    for (const std::string& f : hw.m_pFrequencyTexts) {
        double hz = CAtof(f);
        EXPECT_GT(hz, 0.0);
        EXPECT_DOUBLE_EQ(std::fmod(200.0, hz), 0.0) << f;
    }
    EXPECT_GT(hw.m_fStopDelay, 0.0f);
    // GBK on disk: the Chinese type names come back as UTF-8.
    EXPECT_NE(g_pChannelTypes[0].name.find("电压"), std::string::npos);
}

}  // namespace
