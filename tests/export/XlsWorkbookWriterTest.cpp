// The BIFF8 workbook writer, read back by xlrd (with formatting records parsed).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ExportTestSupport.h"
#include "export_excel/core/CXlsWorkbookWriter.h"

using namespace exporttest;

namespace {

QJsonObject Sheet(const QJsonObject& book, int i) { return book["sheets"].toArray()[i].toObject(); }

// "%a" prints the exact bits of a double in hexadecimal, so two values give the same text only
// when they are the same number with the same sign. Comparing these texts tells -0.0 ("-0x0p+0")
// from 0.0 ("0x0p+0"), which == does not.
std::string Hex(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

}  // namespace

TEST(XlsWorkbookWriter, NumbersAndTextsReadBack) {
    ScratchDir dir("vqexport");
    const std::string path = dir.File("cells.xls");
    CXlsWorkbookWriter w;
    // Each sheet is announced by name in Open, then begun with NextSheet before cells go in. Close
    // finishes the file, so its result must be checked before reading back.
    ASSERT_TRUE(w.Open(path, {"Sheet1"})) << w.Error();
    ASSERT_TRUE(w.NextSheet());
    EXPECT_TRUE(w.WriteText(0, 0, "时间(s)"));      // 16-bit characters
    EXPECT_TRUE(w.WriteText(0, 1, "1_1"));          // 8-bit characters
    EXPECT_TRUE(w.WriteText(0, 2, "Grüße"));        // 8-bit, beyond ASCII
    EXPECT_TRUE(w.WriteText(0, 3, "a😀b"));          // outside the basic plane
    EXPECT_TRUE(w.WriteNumber(1, 0, 0.1));
    EXPECT_TRUE(w.WriteNumber(1, 1, -1234567.875));
    EXPECT_TRUE(w.WriteNumber(1, 255, 1e300));      // last column
    EXPECT_TRUE(w.WriteNumber(65535, 0, 5));        // last row
    ASSERT_TRUE(w.Close()) << w.Error();

    // Only the rows that hold cells, and one beyond, are printed back.
    QJsonObject book = ReadWorkbook(path, "0-2,65535");
    ASSERT_FALSE(book.isEmpty());
    EXPECT_EQ(book["log"].toString().toStdString(), "");
    EXPECT_GE(book["nfonts"].toInt(), 4);
    EXPECT_EQ(book["nxf"].toInt(), 16);
    QJsonObject s = Sheet(book, 0);
    EXPECT_EQ(s["name"].toString().toStdString(), "Sheet1");
    // Counts are one more than the highest index used: the cell in row 65535 gives 65536 rows and
    // the one in column 255 gives 256 columns.
    EXPECT_EQ(s["nrows"].toInt(), 65536);
    EXPECT_EQ(s["ncols"].toInt(), 256);
    EXPECT_EQ(s["dimnrows"].toInt(), 65536);
    EXPECT_EQ(s["dimncols"].toInt(), 256);
    EXPECT_EQ(Cell(s, 0, 0), std::make_pair(std::string("t"), std::string("时间(s)")));
    EXPECT_EQ(Cell(s, 0, 1), std::make_pair(std::string("t"), std::string("1_1")));
    EXPECT_EQ(Cell(s, 0, 2), std::make_pair(std::string("t"), std::string("Grüße")));
    EXPECT_EQ(Cell(s, 0, 3), std::make_pair(std::string("t"), std::string("a😀b")));
    // Compared for equality, without a tolerance: a number cell has to carry the full double.
    EXPECT_EQ(CellNumber(s, 1, 0), 0.1);
    EXPECT_EQ(CellNumber(s, 1, 1), -1234567.875);
    EXPECT_EQ(CellNumber(s, 1, 255), 1e300);
    EXPECT_EQ(CellNumber(s, 65535, 0), 5.0);
    // Row 2 lies inside the used range but was never written, so its first cell reads back with
    // the empty type "e".
    EXPECT_EQ(Cell(s, 2, 0).first, "e");
}

TEST(XlsWorkbookWriter, UsedRangeAndSheetsNotBegunAreWritten) {
    ScratchDir dir("vqexport");
    const std::string path = dir.File("sheets.xls");
    CXlsWorkbookWriter w;
    ASSERT_TRUE(w.Open(path, {"Sheet1", "Sheet2", "数据3"}));
    ASSERT_TRUE(w.NextSheet());
    // The two cells stretch the used range to row 7 and column 4, giving 8 rows and 5 columns
    // below. Rows 0 to 2 hold nothing yet still count.
    ASSERT_TRUE(w.WriteNumber(3, 2, 1));
    ASSERT_TRUE(w.WriteNumber(7, 4, 2));
    ASSERT_TRUE(w.NextSheet());
    ASSERT_TRUE(w.WriteText(0, 0, "x"));
    ASSERT_TRUE(w.Close());  // the third sheet was never begun

    QJsonObject book = ReadWorkbook(path);
    EXPECT_EQ(book["log"].toString().toStdString(), "");
    ASSERT_EQ(book["sheets"].toArray().size(), 3);
    EXPECT_EQ(Sheet(book, 0)["dimnrows"].toInt(), 8);
    EXPECT_EQ(Sheet(book, 0)["dimncols"].toInt(), 5);
    EXPECT_EQ(CellNumber(Sheet(book, 0), 7, 4), 2.0);
    EXPECT_EQ(Sheet(book, 1)["name"].toString().toStdString(), "Sheet2");
    EXPECT_EQ(Cell(Sheet(book, 1), 0, 0).second, "x");
    EXPECT_EQ(Sheet(book, 2)["name"].toString().toStdString(), "数据3");
    EXPECT_EQ(Sheet(book, 2)["nrows"].toInt(), 0);
}

TEST(XlsWorkbookWriter, NoFurtherSheetThanAnnounced) {
    ScratchDir dir("vqexport");
    CXlsWorkbookWriter w;
    ASSERT_TRUE(w.Open(dir.File("one.xls"), {"Sheet1"}));
    ASSERT_TRUE(w.NextSheet());
    // Open was given one name, so the second NextSheet has no sheet left to begin and refuses.
    EXPECT_FALSE(w.NextSheet());
}

TEST(XlsWorkbookWriter, CellOutsideTheSheetFailsTheFile) {
    // Each pair is one step outside the valid range, which is rows 0 to 65535 and columns 0 to
    // 255.
    const std::pair<int, int> kCells[] = {{65536, 0}, {0, 256}, {-1, 0}, {0, -1}};
    for (auto [row, col] : kCells) {
        // A fresh folder and writer for each case: a refused cell spoils the writer for good, and
        // the check for an empty folder must not see the files of another case.
        ScratchDir dir("vqexport");
        CXlsWorkbookWriter w;
        ASSERT_TRUE(w.Open(dir.File("bad.xls"), {"Sheet1"}));
        ASSERT_TRUE(w.NextSheet());
        EXPECT_FALSE(w.WriteNumber(row, col, 1)) << row << "," << col;
        // The error of the refused cell is remembered, so Close fails too and leaves neither the
        // target nor a partial file behind.
        EXPECT_FALSE(w.Close());
        EXPECT_TRUE(dir.List().empty());
    }
}

TEST(XlsWorkbookWriter, CellBeforeAnySheetFails) {
    ScratchDir dir("vqexport");
    CXlsWorkbookWriter w;
    ASSERT_TRUE(w.Open(dir.File("early.xls"), {"Sheet1"}));
    // Open alone begins no sheet. Without NextSheet a cell has nowhere to go, and the failure
    // again carries over to Close.
    EXPECT_FALSE(w.WriteNumber(0, 0, 1));
    EXPECT_FALSE(w.Close());
}

TEST(XlsWorkbookWriter, LongTextIsCutTo255Units) {
    ScratchDir dir("vqexport");
    const std::string path = dir.File("long.xls");
    std::string wide;
    // Each of these characters takes three bytes in UTF-8 but one 16-bit unit in the file. The 300
    // characters are 900 bytes, and the cut at 255 units leaves 255 * 3 = 765 bytes, which shows
    // that the limit counts units and not bytes.
    for (int i = 0; i < 300; ++i) wide += "通";
    CXlsWorkbookWriter w;
    ASSERT_TRUE(w.Open(path, {"Sheet1"}));
    ASSERT_TRUE(w.NextSheet());
    ASSERT_TRUE(w.WriteText(0, 0, std::string(300, 'a')));
    ASSERT_TRUE(w.WriteText(1, 0, wide));
    ASSERT_TRUE(w.Close());
    QJsonObject s = Sheet(ReadWorkbook(path), 0);
    EXPECT_EQ(Cell(s, 0, 0).second, std::string(255, 'a'));
    EXPECT_EQ(Cell(s, 1, 0).second, wide.substr(0, 255 * 3));
}

TEST(XlsWorkbookWriter, NonFiniteNumbersBecomeTheirTexts) {
    ScratchDir dir("vqexport");
    const std::string path = dir.File("nan.xls");
    CXlsWorkbookWriter w;
    ASSERT_TRUE(w.Open(path, {"Sheet1"}));
    ASSERT_TRUE(w.NextSheet());
    // A non-finite value is no error: WriteNumber returns true and stores a text cell, so the type
    // read back is "t".
    ASSERT_TRUE(w.WriteNumber(0, 0, NAN));
    ASSERT_TRUE(w.WriteNumber(0, 1, INFINITY));
    ASSERT_TRUE(w.WriteNumber(0, 2, -INFINITY));
    ASSERT_TRUE(w.Close());
    QJsonObject s = Sheet(ReadWorkbook(path), 0);
    EXPECT_EQ(Cell(s, 0, 0), std::make_pair(std::string("t"), std::string("nan")));
    EXPECT_EQ(Cell(s, 0, 1), std::make_pair(std::string("t"), std::string("inf")));
    EXPECT_EQ(Cell(s, 0, 2), std::make_pair(std::string("t"), std::string("-inf")));
}

// How a typed text is stored: a complete decimal number becomes a number cell.
struct TypedCase {
    const char* text;
    // The result expected from ParseDecimalNumber.
    bool number;
    // Compared only when number is true; the refused cases carry 0 as a filler.
    double value;
};

// GoogleTest calls this to name a failing case. The quotes make the blank in " 1" or "1 " and the
// empty text visible.
void PrintTo(const TypedCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class TypedText : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedText, ParsesAsTheSpreadsheetProgramWould) {
    const TypedCase& c = GetParam();
    // No case expects 12345, so a parse that reports success without storing its result is caught.
    double v = 12345;
    EXPECT_EQ(CXlsWorkbookWriter::ParseDecimalNumber(c.text, std::strlen(c.text), &v), c.number)
        << c.text;
    if (c.number) {
        EXPECT_EQ(Hex(v), Hex(c.value)) << c.text;
        EXPECT_FALSE(std::signbit(v) && v == 0) << "a typed zero is a plain zero: " << c.text;
    }
}

// The accepted cases cover an optional sign, a missing digit group on one side of the point, and
// an exponent. The refused ones show that the entire text must be a number: surrounding blanks,
// hexadecimal, the names of non-finite values and a dangling "1e" don't qualify. "1e999" is well
// formed but too large for a double, and is refused instead of becoming infinity.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedText,
    ::testing::Values(TypedCase{"1", true, 1}, TypedCase{"-1.5", true, -1.5},
                      TypedCase{"+2", true, 2}, TypedCase{".5", true, 0.5},
                      TypedCase{"5.", true, 5}, TypedCase{"1e3", true, 1000},
                      TypedCase{"2.5E-3", true, 0.0025}, TypedCase{"-0.0000", true, 0},
                      TypedCase{"0.1000", true, 0.1}, TypedCase{"123456789.1234", true, 123456789.1234},
                      TypedCase{"1_1", false, 0}, TypedCase{"时间(s)", false, 0},
                      TypedCase{"nan", false, 0}, TypedCase{"-nan", false, 0},
                      TypedCase{"inf", false, 0}, TypedCase{"-inf", false, 0},
                      TypedCase{"0x10", false, 0}, TypedCase{"1e", false, 0},
                      TypedCase{".", false, 0}, TypedCase{"-", false, 0}, TypedCase{"", false, 0},
                      TypedCase{" 1", false, 0}, TypedCase{"1 ", false, 0},
                      TypedCase{"--1", false, 0}, TypedCase{"1e999", false, 0}));

TEST(XlsWorkbookWriter, CellTextStoresNumbersTextsAndNothingForEmpty) {
    ScratchDir dir("vqexport");
    const std::string path = dir.File("typed.xls");
    CXlsWorkbookWriter w;
    ASSERT_TRUE(w.Open(path, {"Sheet1"}));
    ASSERT_TRUE(w.NextSheet());
    ASSERT_TRUE(w.WriteCellText(0, 0, "0.1235"));
    ASSERT_TRUE(w.WriteCellText(0, 1, "1_1"));
    // Empty text succeeds without storing a cell, so column 2 reads back as "e" below.
    ASSERT_TRUE(w.WriteCellText(0, 2, ""));
    ASSERT_TRUE(w.WriteCellText(0, 3, "-0.000"));
    ASSERT_TRUE(w.Close());
    QJsonObject s = Sheet(ReadWorkbook(path), 0);
    EXPECT_EQ(CellNumber(s, 0, 0), 0.1235);
    EXPECT_EQ(Cell(s, 0, 1), std::make_pair(std::string("t"), std::string("1_1")));
    EXPECT_EQ(Cell(s, 0, 2).first, "e");
    double zero = CellNumber(s, 0, 3);
    EXPECT_EQ(zero, 0.0);
    EXPECT_FALSE(std::signbit(zero));
}

TEST(XlsWorkbookWriter, SizeBoundsMatchWhatIsWritten) {
    // Names of both character widths, and enough sheets for the tab-id list to
    // need a continuation record.
    std::vector<std::string> names;
    // Even indexes get a 16-bit name and odd ones an 8-bit name, so index 0 is "表0" and index 4199
    // is "Sheet4200". At two bytes for each sheet, 4200 tab ids take 8400 bytes, more than the
    // 8224 data bytes a BIFF8 record can hold.
    for (int i = 0; i < 4200; ++i) names.push_back(i % 2 ? "Sheet" + std::to_string(i + 1) : "表" + std::to_string(i));
    ScratchDir dir("vqexport");
    const std::string path = dir.File("many.xls");
    CXlsWorkbookWriter w;
    ASSERT_TRUE(w.Open(path, names));
    // The workbook-wide part is already counted in full after Open, before any sheet is begun.
    EXPECT_EQ(w.StreamSize(), CXlsWorkbookWriter::GlobalsBytes(names));
    ASSERT_TRUE(w.NextSheet());
    uint64_t before = w.StreamSize();
    ASSERT_TRUE(w.WriteNumber(0, 0, 1.5));
    EXPECT_EQ(w.StreamSize() - before, CXlsWorkbookWriter::kNumberCellBytes);
    before = w.StreamSize();
    ASSERT_TRUE(w.WriteText(0, 1, "时间(s)"));
    EXPECT_EQ(w.StreamSize() - before, CXlsWorkbookWriter::TextCellBytes("时间(s)"));
    before = w.StreamSize();
    ASSERT_TRUE(w.WriteNumber(0, 2, NAN));
    // A NaN is stored as the text "nan", whose cell may be smaller than a number cell. The
    // constant is therefore an upper bound here, while for the finite number above it is exact.
    EXPECT_LE(w.StreamSize() - before, CXlsWorkbookWriter::kNumberCellBytes);
    ASSERT_TRUE(w.Close());
    // The total is built from the parts: globals, the fixed bytes of 4200 sheets including the
    // 4199 that Close writes unbegun, 18 bytes for the number cell 1.5, and the two text cells,
    // one of them the NaN.
    uint64_t expected = CXlsWorkbookWriter::GlobalsBytes(names) +
                        names.size() * CXlsWorkbookWriter::EmptySheetBytes() + 18 +
                        CXlsWorkbookWriter::TextCellBytes("时间(s)") +
                        CXlsWorkbookWriter::TextCellBytes("nan");
    EXPECT_EQ(w.StreamSize(), expected);

    QJsonObject book = ReadWorkbook(path);
    EXPECT_EQ(book["log"].toString().toStdString(), "");
    ASSERT_EQ(book["sheets"].toArray().size(), 4200);
    EXPECT_EQ(Sheet(book, 4199)["name"].toString().toStdString(), "Sheet4200");
    EXPECT_EQ(Sheet(book, 0)["name"].toString().toStdString(), "表0");
}
