// The picture out of a graph window and the locate dialog: the DIB block and
// the ".bmp" file (sizes, rows, colour tables, replacing a larger file), the
// clipboard copy, the bitmap command's file name and rectangle, and the
// slider moving one window or all of them, also at and beyond the record's
// ends.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QSlider>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "app/CActionCmdUI.h"
#include "command/CommandIds.h"
#include "platform/CReplacingOutputFile.h"
#include "support/FileBytes.h"
#include "tests/views/ExportUiTestSupport.h"
#include "tests/views/GraphUiTestSupport.h"
#include "tests/views/ViewOutputTestSupport.h"
#include "views/graph/CDlgLocateData.h"
#include "views/graph/CHvqBitmap.h"

namespace vqui {
namespace {

// Reads four bytes as a little-endian number, so 2C 01 00 00 gives 300. Each byte becomes uint8_t
// before it is widened: where char is signed, a byte of 0x80 or more would otherwise spread its
// sign into the higher bits. The caller must make sure that at + 3 is inside the array.
uint32_t U32(const QByteArray& b, int at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
// The two-byte form of U32. The shift is done in int after promotion, and the outer cast brings
// the result back to 16 bits.
uint16_t U16(const QByteArray& b, int at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
// Copies by length and not up to a terminator, so the zero bytes that fill a bitmap file do not
// cut it short.
QByteArray ReadAll(const std::string& path) { return QByteArray::fromStdString(testsupport::ReadBytes(path)); }

// ---------------------------------------------------------------- bitmap

struct DibCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the list and hold
    // just letters, digits and underscores.
    const char* name;
    QImage::Format format;
    int width, height;
    // The depth expected in the block, which need not be the image's own: an RGB32 image is stored
    // with 24 bits.
    int bits;
    int header;  // header plus colour table
    // Bytes of one stored row, rounded up to a multiple of four: 101 pixels of 3 bytes are 303,
    // stored as 304, and 100 one-bit pixels are 13 bytes, stored as 16.
    int stride;
};

class HvqBitmapDib : public ::testing::TestWithParam<DibCase> {
protected:
    void SetUp() override { TestApplication(); }
};

// Builds an image of the case's format, has it turned into a block, and checks the header field by
// field at its byte offsets. The expected sizes come from the case and are not computed from the
// image, so a wrong padding rule cannot agree with itself.
TEST_P(HvqBitmapDib, BlockHasTheHeaderTableAndPaddedRows) {
    const DibCase& c = GetParam();
    QImage image(c.width, c.height, c.format);
    if (c.format == QImage::Format_Indexed8) {
        // The table's length counts here: 256 entries of four bytes are the 1024 bytes that the
        // case adds to the 40-byte header. The one-bit case has two entries, hence 40 + 8 = 48.
        image.setColorCount(256);
        for (int i = 0; i < 256; ++i) image.setColor(i, qRgb(i, 0, 255 - i));
    } else if (c.format == QImage::Format_Mono) {
        image.setColorCount(2);
        image.setColor(0, qRgb(0, 0, 0));
        image.setColor(1, qRgb(255, 255, 255));
    }
    // A new QImage has uninitialised pixels. For the formats with a colour table the 0 is an index
    // into it, not a colour.
    image.fill(0);
    CHvqBitmap bmp;
    bmp.SetImage(image);
    int header = 0;
    // The block comes back by value, while the offset of its first pixel byte comes back through
    // the pointer.
    const QByteArray dib = bmp.MakeDIB(&header);
    EXPECT_EQ(header, c.header);
    // For the 101 x 3 picture this is 40 + 304 * 3 = 952 bytes.
    EXPECT_EQ(dib.size(), c.header + c.stride * c.height);
    EXPECT_EQ(U32(dib, 0), 40u);
    EXPECT_EQ(U32(dib, 4), static_cast<uint32_t>(c.width));
    // A positive height in this header means that the rows are stored from the bottom up.
    EXPECT_EQ(U32(dib, 8), static_cast<uint32_t>(c.height));
    EXPECT_EQ(U16(dib, 12), 1);
    EXPECT_EQ(U16(dib, 14), c.bits);
    EXPECT_EQ(U32(dib, 16), 0u);
    EXPECT_EQ(U32(dib, 20), static_cast<uint32_t>(c.stride * c.height));
    // The four remaining fields are the two resolutions and the two colour counts. A zero count of
    // used colours stands for the full table of the depth, which is why the 256 entries need not
    // be announced.
    for (int at = 24; at < 40; at += 4) EXPECT_EQ(U32(dib, at), 0u) << at;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HvqBitmapDib,
    ::testing::Values(
        // A 32-bit display gives 24 bits and no colour table.
        DibCase{"rgb32_100x50", QImage::Format_RGB32, 100, 50, 24, 40, 300},
        DibCase{"rgb32_odd", QImage::Format_RGB32, 101, 3, 24, 40, 304},
        DibCase{"indexed8", QImage::Format_Indexed8, 10, 4, 8, 40 + 1024, 12},
        DibCase{"mono", QImage::Format_Mono, 100, 5, 1, 48, 16}),
    [](const ::testing::TestParamInfo<DibCase>& info) { return std::string(info.param.name); });

// Two pixels in opposite corners, with six different component values, show the row order and the
// component order at once: a flipped, mirrored or red-first picture would put another number at
// the tested offsets.
TEST(HvqBitmap, RowsRunBottomUpInBlueGreenRedOrder) {
    TestApplication();
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    image.setPixel(0, 0, qRgb(10, 20, 30));  // top-left
    image.setPixel(2, 1, qRgb(40, 50, 60));  // bottom-right
    CHvqBitmap bmp;
    bmp.SetImage(image);
    const QByteArray dib = bmp.MakeDIB();
    // Three pixels of 3 bytes are 9, padded to 12.
    const int stride = 12;
    // The first stored row is the bottom one.
    EXPECT_EQ(static_cast<uint8_t>(dib[40 + 6]), 60);
    // Column 2 starts 2 * 3 = 6 bytes into the row, so offsets 6, 7 and 8 hold its blue, green and
    // red.
    EXPECT_EQ(static_cast<uint8_t>(dib[40 + 7]), 50);
    EXPECT_EQ(static_cast<uint8_t>(dib[40 + 8]), 40);
    // The top row is the second one stored, so the top-left pixel begins one stride after the
    // header.
    EXPECT_EQ(static_cast<uint8_t>(dib[40 + stride + 0]), 30);
    EXPECT_EQ(static_cast<uint8_t>(dib[40 + stride + 2]), 10);
}

TEST(HvqBitmap, EightBitColourTableComesFromThePalette) {
    TestApplication();
    QImage image(4, 1, QImage::Format_Indexed8);
    image.setColorCount(256);
    // Red, green and blue follow different rules, so that swapped components show: entry 3 is red
    // 3, green 252 and blue 7.
    for (int i = 0; i < 256; ++i) image.setColor(i, qRgb(i, 255 - i, 7));
    image.fill(3);
    CHvqBitmap bmp;
    bmp.SetImage(image);
    const QByteArray dib = bmp.MakeDIB();
    // Entry 3: blue, green, red, reserved.
    EXPECT_EQ(static_cast<uint8_t>(dib[40 + 12]), 7);
    // Entries take four bytes each, so entry 3 starts at 40 + 3 * 4 = 52.
    EXPECT_EQ(static_cast<uint8_t>(dib[40 + 13]), 252);
    EXPECT_EQ(static_cast<uint8_t>(dib[40 + 14]), 3);
    EXPECT_EQ(static_cast<uint8_t>(dib[40 + 1024]), 3);  // the first pixel's index
}

TEST(HvqBitmap, FileReadsBackAndReplacesALargerOneCompletely) {
    TestApplication();
    ScratchDir dir;
    const std::string path = dir.File("picture.bmp");
    {
        // The inner block closes the stream, so the old content is on disk before SaveFile runs.
        std::ofstream old(path, std::ios::binary);
        old << std::string(100000, 'x');
    }
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(qRgb(200, 100, 50));
    // The last pixel differs from the rest, so a picture written upside down or mirrored does not
    // pass when it is read back.
    image.setPixel(99, 49, qRgb(1, 2, 3));
    CHvqBitmap bmp;
    bmp.SetImage(image);
    ASSERT_TRUE(bmp.SaveFile(path));
    const QByteArray file = ReadAll(path);
    // An ASSERT, because the reads below index into the array and need its bytes to be there. The
    // old file had 100000 bytes, the new one has 15054.
    ASSERT_EQ(file.size(), 14 + 40 + 50 * 300);  // nothing of the old file left
    // The letters "BM" read as a little-endian word: 66 + 77 * 256 = 19778.
    EXPECT_EQ(U16(file, 0), 19778);
    EXPECT_EQ(U32(file, 2), static_cast<uint32_t>(file.size()));
    EXPECT_EQ(U16(file, 6), 0);
    EXPECT_EQ(U16(file, 8), 0);
    // The pixels follow the 14-byte file header and the 40-byte block header directly, as a 24-bit
    // picture has no colour table.
    EXPECT_EQ(U32(file, 10), 54u);
    QImage back(QString::fromStdString(path), "BMP");
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(100, 50));
    // The mask drops the alpha byte, which qRgb sets to 255 and which a 24-bit file does not
    // carry.
    EXPECT_EQ(back.pixel(0, 0) & 0xFFFFFF, qRgb(200, 100, 50) & 0xFFFFFF);
    EXPECT_EQ(back.pixel(99, 49) & 0xFFFFFF, qRgb(1, 2, 3) & 0xFFFFFF);
}

// The write fails after some of the bytes have been taken, which is where writing straight over
// the old file would already have destroyed it. Old content, mode and number of files in the
// folder must all be as before.
TEST(HvqBitmap, AFullDiskMidwayKeepsTheOldPictureAndItsMode) {
    TestApplication();
    ScratchDir dir;
    const std::string path = dir.File("picture.bmp");
    {
        std::ofstream old(path, std::ios::binary);
        old << "the old picture";
    }
    // Sets an explicit mode, so the check at the end does not depend on the umask the test runs
    // under.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(qRgb(200, 100, 50));
    CHvqBitmap bmp;
    bmp.SetImage(image);
    {
        // The file takes 14 + 40 + 15000 bytes; the disk holds 5000.
        CReplacingOutputFile::ShortDiskForTest disk(5000);
        // The disk limit lasts as long as the object in this block. It ends before the results are
        // read.
        EXPECT_FALSE(bmp.SaveFile(path));
    }
    EXPECT_EQ(ReadAll(path), QByteArray("the old picture"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask removes the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Counts the folder's entries: the old picture itself is the one that may remain.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
        << "no temporary file is left";
}

TEST(HvqBitmap, NothingCapturedWritesNothing) {
    TestApplication();
    ScratchDir dir;
    CHvqBitmap bmp;
    // The failed capture leaves the bitmap empty, and the next calls must cope with that: an empty
    // block, then a save that returns false without creating its file.
    EXPECT_FALSE(bmp.CaptureRect(nullptr, QRect(0, 0, 10, 10)));
    EXPECT_TRUE(bmp.MakeDIB().isEmpty());
    EXPECT_FALSE(bmp.SaveFile(dir.File("none.bmp")));
    EXPECT_FALSE(FileExists(dir.File("none.bmp")));
}

// ---------------------------------------------------------------- the view

class GraphOutput : public GraphUiTest {
protected:
    // A recorded project of `lines` channels, sample = index mod 8000.
    std::unique_ptr<CVQ6052View> RecordedView(int samples, int lines = 1, int width = 600) {
        // The recording comes first, since the view is then pointed at channel 0 and loads its
        // window from that channel. The view shows one line even when more were recorded.
        RecordLines(samples, lines);
        std::unique_ptr<CVQ6052View> v(MakeView(width, 400));
        // An ASSERT cannot be used in a function that returns a value. A null pointer is therefore
        // handed back, and each caller has to ASSERT on it before using the view.
        EXPECT_TRUE(v);
        if (!v) return v;
        v->LineCount = 1;
        v->LineData[0] = 0;
        // Must follow the two line settings, as they choose what is loaded.
        EXPECT_EQ(v->ReloadScreenData(), 1);
        v->CursorNumber = 0;
        v->Stat = 0;
        return v;
    }
    static void Register(std::initializer_list<CVQ6052View*> views) {
        // Starts the list again from zero, so the views given here replace whatever was
        // registered. The entries are plain pointers, and the caller's unique_ptr keeps the
        // ownership.
        g_nViewCount = 0;
        for (CVQ6052View* v : views) g_pViews[g_nViewCount++] = v;
    }
    static bool Enabled(CVQ6052View* v, int id) {
        // A new QAction is enabled, so a false result can come just from the view's update
        // handler. The handler must also claim the command, otherwise an untouched action would
        // pass as enabled.
        QAction a;
        CActionCmdUI cmd(id, &a);
        EXPECT_TRUE(v->OnUpdateCmdMsg(id, &cmd)) << id;
        return a.isEnabled();
    }
    ScriptedOutputUi ui;
    ScriptedLocateDialog locate;
};

TEST_F(GraphOutput, CopyPutsTheViewsPictureOnTheClipboard) {
    auto v = RecordedView(5000);
    ASSERT_TRUE(v);
    v->show();
    v->RenderScreen();
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    // Emptied first, so that a picture found afterwards was put there by this command.
    clipboard->clear();
    ASSERT_TRUE(v->OnCmdMsg(ID_EDIT_COPY));
    const QImage copied = clipboard->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), QSize(600, 400));
    // The view's own picture is the reference. Three points, near two opposite corners and in the
    // middle, are compared without their alpha byte.
    const QImage shown = v->GetImage();
    for (QPoint p : {QPoint(1, 1), QPoint(300, 200), QPoint(598, 398)})
        EXPECT_EQ(copied.pixel(p) & 0xFFFFFF, shown.pixel(p) & 0xFFFFFF) << p.x() << "," << p.y();
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(GraphOutput, CopyIsOfferedWithDataAndNotWhileSampling) {
    auto v = RecordedView(5000);
    ASSERT_TRUE(v);
    EXPECT_TRUE(Enabled(v.get(), ID_EDIT_COPY));
    g_bSampling = true;
    EXPECT_FALSE(Enabled(v.get(), ID_EDIT_COPY));
    // Sampling is switched off again before the data is made invalid, so the second refusal has
    // one cause.
    g_bSampling = false;
    v->m_bDataValid = 0;
    EXPECT_FALSE(Enabled(v.get(), ID_EDIT_COPY));
}

struct BitmapNameCase {
    const char* name;
    std::string answer;  // relative to the scratch folder; empty: cancelled
    // Name of the file expected in the scratch folder; empty when nothing may be written.
    std::string written;
};

// The fixture is already a gtest Test, so it takes the parameter interface alone; TestWithParam
// would bring in a second Test base.
class GraphBitmapName : public GraphOutput, public ::testing::WithParamInterface<BitmapNameCase> {};

TEST_P(GraphBitmapName, TheFileGetsItsExtensionOnlyWhenItLacksOne) {
    const BitmapNameCase& c = GetParam();
    auto v = RecordedView(5000);
    ASSERT_TRUE(v);
    v->show();
    Register({v.get()});
    // The empty answer means a cancelled dialog and is passed on as it is. Joined to the folder it
    // would no longer be empty.
    ui.fileAnswer = c.answer.empty() ? std::string() : m_dir.File(c.answer);
    ASSERT_TRUE(v->OnCmdMsg(ID_SAVE_BITMAP));
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].filter, "Bitmap Files(*.bmp)");
    // After a cancel there is no name to look for, so the whole folder is searched for a bitmap.
    if (c.written.empty()) {
        for (const auto& e : std::filesystem::directory_iterator(m_dir.Path()))
            EXPECT_NE(e.path().extension(), ".bmp") << e.path();
        return;
    }
    const std::string path = m_dir.File(c.written);
    ASSERT_TRUE(FileExists(path)) << path;
    // Catches an extension put on twice, such as "shot.Bmp.bmp" for a name that already has one in
    // mixed case.
    EXPECT_FALSE(FileExists(m_dir.File(c.written + ".bmp")));
    // The window with 5 pixels around it and 22 above for its caption.
    QImage back(QString::fromStdString(path), "BMP");
    // The view is 600 x 400. The margins make it 5 + 600 + 5 wide and 22 + 400 + 5 high: the
    // caption's 22 pixels take the place of the upper margin.
    EXPECT_EQ(back.size(), QSize(610, 427));
    EXPECT_TRUE(sink.boxes.empty());
}

// The third case shows that another extension does not count as one: "shot.png" is kept whole and
// gets ".bmp" after it. Upper and lower case make no difference in the second.
INSTANTIATE_TEST_SUITE_P(Cases, GraphBitmapName,
                         ::testing::Values(BitmapNameCase{"plain", "shot", "shot.bmp"},
                                           BitmapNameCase{"mixedCase", "shot.Bmp", "shot.Bmp"},
                                           BitmapNameCase{"otherExtension", "shot.png", "shot.png.bmp"},
                                           BitmapNameCase{"cancelled", "", ""}),
                         [](const ::testing::TestParamInfo<BitmapNameCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(GraphOutput, BitmapCoversEveryRegisteredWindow) {
    auto a = RecordedView(5000);
    ASSERT_TRUE(a);
    auto b = RecordedView(5000);
    ASSERT_TRUE(b);
    QWidget top;
    top.resize(1400, 600);
    a->setParent(&top);
    b->setParent(&top);
    // The saved rectangle is the union of both windows with their margins. Its left is 100 - 5 =
    // 95 and its top 50 - 22 = 28, both from the first window; its right is 750 + 600 + 5 = 1355
    // and its bottom 100 + 400 + 5 = 505, both from the second.
    a->setGeometry(100, 50, 600, 400);
    b->setGeometry(750, 100, 600, 400);
    top.show();
    Register({a.get(), b.get()});
    ui.fileAnswer = m_dir.File("all.bmp");
    ASSERT_TRUE(a->OnCmdMsg(ID_SAVE_BITMAP));
    QImage back(QString::fromStdString(m_dir.File("all.bmp")), "BMP");
    // From x 95 to 1355 and from y 28 to 505.
    EXPECT_EQ(back.size(), QSize(1260, 477));
    // The second window's picture at its place inside.
    const QImage shown = b->GetImage();
    // The second view's point (300, 200), moved by its place in the parent and by the rectangle's
    // corner, lands on (955, 272).
    EXPECT_EQ(back.pixel(750 - 95 + 300, 100 - 28 + 200) & 0xFFFFFF, shown.pixel(300, 200) & 0xFFFFFF);
    // The parent widget is declared after the views and so destroyed before them, and it deletes
    // its children. Without this the unique_ptrs would delete both views a second time.
    a->setParent(nullptr);
    b->setParent(nullptr);
}

// ---------------------------------------------------------------- locate

TEST_F(GraphOutput, SliderRangeCoversTheRecordLessTheWindow) {
    auto v = RecordedView(10 * 1024);
    ASSERT_TRUE(v);
    // The dialog takes its check box from this field and its slider value from the window's start.
    v->MoveAll = 1;
    v->NowStartData = 2048;
    // Impossible starting values: if the script did not run, the checks below would fail.
    int max = -1, page = -1, value = -1;
    bool checked = false;
    locate.locateScript = [&](CDlgLocateData* dlg) {
        max = dlg->m_slider->maximum();
        page = dlg->m_slider->pageStep();
        value = dlg->m_slider->value();
        checked = dlg->m_checkAll->isChecked();
    };
    ASSERT_TRUE(v->OnCmdMsg(ID_LOCATE_DATA));
    // The record has 10240 samples and the window shows 1024, so the last start that still fills
    // it is 9216. One page of the slider is one window.
    EXPECT_EQ(max, 9216);
    EXPECT_EQ(page, 1024);
    EXPECT_EQ(value, 2048);
    EXPECT_TRUE(checked);
    // Opening the dialog moves nothing.
    EXPECT_EQ(v->NowStartData, 2048);
}

struct LocateCase {
    const char* name;
    int samples;
    int position;
    int start;  // NowStartData afterwards
    int right;  // ScreenDataRight afterwards
};

class GraphLocate : public GraphOutput, public ::testing::WithParamInterface<LocateCase> {};

TEST_P(GraphLocate, SliderMovesTheWindowInsideTheRecord) {
    const LocateCase& c = GetParam();
    auto v = RecordedView(c.samples);
    ASSERT_TRUE(v);
    // Calls the handler directly. A QSlider keeps its value inside its range, so positions such as
    // 20000 or -5 could not reach the view through it.
    locate.locateScript = [&](CDlgLocateData* dlg) { dlg->OnHScroll(c.position); };
    ASSERT_TRUE(v->OnCmdMsg(ID_LOCATE_DATA));
    EXPECT_EQ(v->NowStartData, c.start);
    // Left and right count from the window's start, not from the record's, hence the point count
    // of right + 1.
    EXPECT_EQ(v->ScreenDataLeft, 0);
    EXPECT_EQ(v->ScreenDataRight, c.right);
    EXPECT_EQ(v->m_nPoints, c.right + 1);
    EXPECT_EQ(v->CurrentBlock, c.start / 1024);
    // Dividing by the right index needs at least two samples in the window. In the "pastTheRecord"
    // case right is 1 and the zoom 1024.
    EXPECT_FLOAT_EQ(v->ZoomX, 1024.0f / static_cast<float>(c.right));
    ASSERT_EQ(v->m_bDataValid, 1);
    // Both ends of the buffer are compared with the recorded pattern. For "cutAtTheEnd" right is
    // 10540 - 9700 - 1 = 839, so the first value is 9700 % 8000 = 1700 and the last 10539 % 8000 =
    // 2539.
    EXPECT_EQ(v->m_pRawData[0][0], c.start % 8000);
    EXPECT_EQ(v->m_pRawData[0][c.right], (c.start + c.right) % 8000);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphLocate,
    ::testing::Values(LocateCase{"middle", 10 * 1024, 5000, 5000, 1023},
                      LocateCase{"lastPosition", 10 * 1024, 9216, 9216, 1023},
                      // Within the last partial block the window is cut at the record's end.
                      LocateCase{"cutAtTheEnd", 10 * 1024 + 300, 9700, 9700, 10 * 1024 + 300 - 9700 - 1},
                      // From outside the slider: kept to two samples at the end, and to the start.
                      LocateCase{"pastTheRecord", 10 * 1024, 20000, 10 * 1024 - 2, 1},
                      LocateCase{"negative", 10 * 1024, -5, 0, 1023}),
    [](const ::testing::TestParamInfo<LocateCase>& info) { return std::string(info.param.name); });

TEST_F(GraphOutput, ARecordShorterThanTheWindowHasOnePosition) {
    auto v = RecordedView(700);
    ASSERT_TRUE(v);
    int max = -1;
    locate.locateScript = [&](CDlgLocateData* dlg) {
        max = dlg->m_slider->maximum();
        dlg->OnHScroll(0);
    };
    ASSERT_TRUE(v->OnCmdMsg(ID_LOCATE_DATA));
    // With 700 samples there is no room to move a 1024-sample window, so the range is empty and
    // position 0 is the one left.
    EXPECT_EQ(max, 0);
    EXPECT_EQ(v->NowStartData, 0);
    // The window's width has itself come down to what the record holds: it is at most 700, which
    // keeps the last index at 699 or below.
    EXPECT_EQ(v->ScreenDataRight, v->m_nWindowWidth - 1);
    EXPECT_LE(v->ScreenDataRight, 699);
}

TEST_F(GraphOutput, WithTheCheckBoxEveryWindowMovesWithItsOwnWidth) {
    auto a = RecordedView(10 * 1024);
    ASSERT_TRUE(a);
    auto b = RecordedView(10 * 1024);
    ASSERT_TRUE(b);
    b->m_nWindowWidth = 512;  // half the width
    b->NowStartData = 0;
    // Names the base class, so its reload runs even if the view has one of its own. It must follow
    // the new width, which it loads with.
    ASSERT_EQ(b->CGraphViewState::ReloadFromStart(), 1);
    Register({a.get(), b.get()});
    // The unchecked pass comes first, while the second view is still at 0 and any move of it would
    // show. The checked pass then takes both to 6000.
    for (bool all : {false, true}) {
        SCOPED_TRACE(all);
        const int to = all ? 6000 : 3000;
        locate.locateScript = [&](CDlgLocateData* dlg) {
            // Set before the slider moves, because the move acts at once and has to find the box
            // in its final state. Each target differs from the slider's value before it, since
            // QSlider reports no change for an equal value.
            dlg->m_checkAll->setChecked(all);
            dlg->m_slider->setValue(to);  // the slider's own move
        };
        ASSERT_TRUE(a->OnCmdMsg(ID_LOCATE_DATA));
        EXPECT_EQ(a->NowStartData, to);
        EXPECT_EQ(b->NowStartData, all ? to : 0);
        // The second view keeps its 512 samples in both passes; it takes over the start but not
        // the width of the view that was moved.
        EXPECT_EQ(b->ScreenDataRight, 511);
        EXPECT_EQ(b->m_pRawData[0][0], all ? to : 0);
    }
}

TEST_F(GraphOutput, ABitmapThatCannotBeWrittenIsReported) {
    auto v = RecordedView(5000);
    ASSERT_TRUE(v);
    v->show();
    Register({v.get()});
    ui.fileAnswer = m_dir.File("no such folder/shot.bmp");
    // True means that the command was handled, not that the file was written. The failure shows in
    // the message box, which names the full path.
    ASSERT_TRUE(v->OnCmdMsg(ID_SAVE_BITMAP));
    EXPECT_EQ(sink.Texts(),
              (std::vector<std::string>{"另存为位图文件失败\n" + m_dir.File("no such folder/shot.bmp")}));
    EXPECT_FALSE(FileExists(m_dir.File("no such folder/shot.bmp")));
}

// The question before replacing is about the file written (".bmp" added to
// the typed name); No goes back to the file dialog, Yes replaces it.
TEST_F(GraphOutput, TheBitmapQuestionIsAboutTheFileWritten) {
    auto v = RecordedView(5000);
    ASSERT_TRUE(v);
    v->show();
    Register({v.get()});
    const std::string written = m_dir.File("shot.bmp");
    ASSERT_TRUE(WriteFileReplacing(written, "old"));
    InstalledSink asked;
    // The first command uses up No and the second one Yes; the sink is kept for both.
    asked.answers = {IDNO, IDYES};
    // After No the file dialog comes up again, and its empty answer cancels the command. Without
    // it the command would have no end to its questions here.
    ui.fileAnswers = {m_dir.File("shot"), ""};
    ASSERT_TRUE(v->OnCmdMsg(ID_SAVE_BITMAP));
    EXPECT_EQ(asked.Texts(), (std::vector<std::string>{written + " 已存在。\n要替换它吗?"}));
    EXPECT_EQ(ui.fileDialogs.size(), 2u);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(written, &bytes));
    EXPECT_EQ(bytes, "old");

    ui.fileAnswers = {m_dir.File("shot")};
    ASSERT_TRUE(v->OnCmdMsg(ID_SAVE_BITMAP));
    // Counts over both commands: one question each.
    EXPECT_EQ(asked.boxes.size(), 2u);
    // The three bytes of text have become a readable picture of the single window's size.
    EXPECT_EQ(QImage(QString::fromStdString(written), "BMP").size(), QSize(610, 427));
}

// The bitmap's file dialog: a save of ".bmp" files in the current folder
// that asks nothing about an existing file (the command asks about the file
// it writes, which may get ".bmp" put on); cancelled, it writes nothing.
TEST_F(GraphOutput, TheBitmapsFileDialogIsASaveThatAsksNothing) {
    auto v = RecordedView(5000);
    ASSERT_TRUE(v);
    v->show();
    Register({v.get()});
    // An empty answer cancels the dialog, but the request has been recorded by then and can be
    // checked field by field.
    ui.fileAnswer.clear();
    ASSERT_TRUE(v->OnCmdMsg(ID_SAVE_BITMAP));
    ASSERT_EQ(ui.requests.size(), 1u);
    const CShellServices::FileDialog& d = ui.requests[0];
    EXPECT_TRUE(d.save);
    EXPECT_EQ(d.title, "");
    EXPECT_EQ(d.filter, "Bitmap Files(*.bmp)");
    EXPECT_EQ(d.startDir, QDir::currentPath().toStdString());
    EXPECT_FALSE(d.overwritePrompt);
    EXPECT_EQ(d.defaultSuffix, "");
    EXPECT_FALSE(d.newFolder);
    EXPECT_TRUE(ListFiles(m_dir.Path(), ".bmp").empty());
}

TEST_F(GraphOutput, AFailedReloadStopsTheMoveAndLeavesTheOtherWindows) {
    auto a = RecordedView(10 * 1024);
    ASSERT_TRUE(a);
    auto b = RecordedView(10 * 1024);
    ASSERT_TRUE(b);
    Register({a.get(), b.get()});
    // The data file went away behind the open project.
    std::filesystem::remove(GetChannelDataFilePath(m_dir.Path(), "test", 0));
    // The box is checked, so the move was meant for both views. The first one fails to load and
    // the loop must end there: the second keeps its start and the samples it had loaded before the
    // file was removed.
    locate.locateScript = [&](CDlgLocateData* dlg) {
        dlg->m_checkAll->setChecked(true);
        dlg->OnHScroll(4000);
    };
    ASSERT_TRUE(a->OnCmdMsg(ID_LOCATE_DATA));
    EXPECT_EQ(a->NowStartData, 4000);  // the new start, with invalid buffers
    EXPECT_EQ(a->m_bDataValid, 0);
    EXPECT_EQ(b->NowStartData, 0);
    EXPECT_EQ(b->m_bDataValid, 1);
}

TEST_F(GraphOutput, LocateIsOfferedOnlyWhenReviewingTheShownWindow) {
    auto v = RecordedView(5000);
    ASSERT_TRUE(v);
    EXPECT_TRUE(Enabled(v.get(), ID_LOCATE_DATA));
    g_bPlayback = true;
    EXPECT_FALSE(Enabled(v.get(), ID_LOCATE_DATA));
    // Playback and the full-record state are each put back before the next is set, so every
    // refusal has a single cause.
    g_bPlayback = false;
    v->m_bFullRecord = 1;
    EXPECT_FALSE(Enabled(v.get(), ID_LOCATE_DATA));
    v->m_bFullRecord = 0;
    g_bSampling = true;
    EXPECT_FALSE(Enabled(v.get(), ID_LOCATE_DATA));
}

}  // namespace
}  // namespace vqui
