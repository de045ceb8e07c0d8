// The offer to keep unsaved data corrections: the question per corrected
// channel, the headers of the channels the user keeps, a header that can't be
// written said so, and every correction cleared afterwards.
#include <gtest/gtest.h>

#include "model/ChannelModel.h"
#include "model/DataFileHeader.h"
#include "model/PendingCorrections.h"
#include "support/ChannelDataFile.h"
#include "tests/model/ProjectTestSupport.h"

namespace vqproj {
namespace {

// Runs OfferToSavePendingCorrections on the global channel table, correction copies and dirty
// flags, with a sink that answers its message boxes. SetUp builds a project of channels 2, 5 and 7
// with a data file each and marks 2 and 5 as corrected. A test then sets the answers, makes the
// offer once and checks the boxes, the flags or the scale in the file headers. TearDown resets the
// correction state, because these globals outlive the fixture.
class PendingCorrectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int c = 0; c < kMaxChannels; ++c) {
            SetDefaultChannelParam(c);
            g_CorrectionDirty[c] = 0;
            g_CorrectionCopy[c] = {0.0f, 1.0f};
        }
        g_channelCount = 3;
        g_channelList[0] = 2;
        g_channelList[1] = 5;
        g_channelList[2] = 7;
        // The files are written before the table is changed below, so their headers start with
        // scale 1 and a saved correction stands out.
        for (int c : {2, 5, 7}) {
            ASSERT_TRUE(WriteChannelDataFile(GetChannelDataFilePath(dir.Path(), "P", c), c, std::vector<int16_t>(10)));
        }
        for (int c : {2, 5}) {
            g_ChannelTable[c].correctionScale = 3.0f + c;
            g_ChannelTable[c].correctionOffset = 1.0f;
            // The copy holds offset first, then scale.
            g_CorrectionCopy[c] = {1.0f, 3.0f + c};
            g_CorrectionDirty[c] = 1;
        }
    }
    void TearDown() override {
        for (int c = 0; c < kMaxChannels; ++c) {
            SetDefaultChannelParam(c);
            g_CorrectionDirty[c] = 0;
            g_CorrectionCopy[c] = {0.0f, 1.0f};
        }
    }
    float HeaderScale(int c) {
        DataFileHeader h;
        CoefficientBlock b;
        EXPECT_EQ(ReadDataFileHeader(GetChannelDataFilePath(dir.Path(), "P", c), &h, &b), 1);
        return h.correctionScale;
    }
    ChannelSetGuard guard;
    ScratchDir dir;
    InstalledSink sink;
};

TEST_F(PendingCorrectionsTest, AsksPerCorrectedChannelAndKeepsWhatTheUserKeeps) {
    // Answers are used in the order of the questions: yes for channel 2, no for channel 5. The
    // texts count channels from one, hence CH003 and CH006.
    sink.answers = {IDYES, IDNO};
    EXPECT_EQ(OfferToSavePendingCorrections(dir.Path(), "P", DataFileSampling{}), 0);
    ASSERT_EQ(sink.boxes.size(), 2u);
    EXPECT_EQ(sink.boxes[0].text, "CH003 通道被修正后没有保存，是否保存");
    EXPECT_EQ(sink.boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(sink.boxes[0].icon, MsgIcon::Question);
    EXPECT_EQ(sink.boxes[1].text, "CH006 通道被修正后没有保存，是否保存");
    // 3.0 + 2 from SetUp.
    EXPECT_FLOAT_EQ(HeaderScale(2), 5.0f);
    EXPECT_FLOAT_EQ(HeaderScale(5), 1.0f);
    EXPECT_FLOAT_EQ(HeaderScale(7), 1.0f);
    for (int c = 0; c < kMaxChannels; ++c) {
        EXPECT_EQ(g_CorrectionDirty[c], 0);
        EXPECT_FLOAT_EQ(g_CorrectionCopy[c].scale, 1.0f);
        EXPECT_FLOAT_EQ(g_CorrectionCopy[c].offset, 0.0f);
    }
}

TEST_F(PendingCorrectionsTest, AHeaderThatCannotBeWrittenIsNamed) {
    // Without its data file the header of channel 5 can't be updated. The result 1 stands for that
    // channel, and its warning follows the two questions.
    ASSERT_TRUE(RemoveFile(GetChannelDataFilePath(dir.Path(), "P", 5)));
    sink.answers = {IDYES, IDYES};
    EXPECT_EQ(OfferToSavePendingCorrections(dir.Path(), "P", DataFileSampling{}), 1);
    ASSERT_EQ(sink.boxes.size(), 3u);
    EXPECT_EQ(sink.boxes[2].text, "保存项目失败\nCH006");
    EXPECT_EQ(sink.boxes[2].icon, MsgIcon::Warning);
    EXPECT_FLOAT_EQ(HeaderScale(2), 5.0f);
    EXPECT_FALSE(FileExists(GetChannelDataFilePath(dir.Path(), "P", 5)));  // never created
}

TEST_F(PendingCorrectionsTest, NothingIsAskedWithoutUnsavedCorrections) {
    g_CorrectionDirty[2] = g_CorrectionDirty[5] = 0;
    g_CorrectionDirty[9] = 1;  // not a channel of the project
    EXPECT_EQ(OfferToSavePendingCorrections(dir.Path(), "P", DataFileSampling{}), 0);
    EXPECT_TRUE(sink.boxes.empty());
    // Flags outside the channel list are cleared as well, without a question.
    EXPECT_EQ(g_CorrectionDirty[9], 0);
}

}  // namespace
}  // namespace vqproj
