/*
 * Turns LayoutViewRecord values into numbered INI sections, merges them into a layout file, and
 * edits the marks and bookmarks of a loaded layout after samples were cut. Save loads the existing
 * file into a CIniFile, lets Write set ViewCount and call WriteView for each record, and then
 * stores the whole document, so foreign keys travel along. RemoveSamples works on a document the
 * caller has loaded and leaves saving to the caller. The key names tie the two together:
 * RemoveSamples looks up the mark and bookmark keys that WriteView builds, so a renamed key has to
 * change in both. Nothing is kept between calls.
 */
#include "model/CLayoutFile.h"

#include <algorithm>

#include "model/CRemovedSamples.h"
#include "model/ChannelModel.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"

namespace {

const char kLayout[] = "Layout";
// The most marks and bookmarks a window's section holds, as its readers take them.
constexpr int kLayoutMarks = 8;
constexpr int kLayoutBookmarks = 64;

// Binds one section name to the document so that WriteView names only keys and values. Everything
// ends in WriteInt or WriteString: colours go through Int, and floats, flags and fonts become text
// first. It holds a reference to the CIniFile, which therefore has to outlive it.
class CSectionWriter {
public:
    CSectionWriter(CIniFile& ini, std::string section) : m_ini(ini), m_section(std::move(section)) {}
    void Int(const std::string& key, int v) { m_ini.WriteInt(m_section, key, v); }
    // Colours are stored as the signed decimal of the 32-bit value.
    void Color(const std::string& key, COLORREF c) { Int(key, static_cast<int>(c)); }
    // "%f" keeps six decimals, so 0.5 is stored as 0.500000 and anything finer than a millionth is
    // rounded away.
    void Float(const std::string& key, float v) { Text(key, StrFormat("%f", v)); }
    // Flags are stored as the words TRUE and FALSE, not as 1 and 0, so a reader has to compare
    // text.
    void Flag(const std::string& key, bool v) { Text(key, v ? "TRUE" : "FALSE"); }
    void Font(const std::string& key, const LOGFONT& f) { Text(key, FontToString(f)); }
    void Text(const std::string& key, const std::string& v) { m_ini.WriteString(m_section, key, v); }

private:
    CIniFile& m_ini;
    std::string m_section;
};

}  // namespace

std::string CLayoutFile::SectionName(int index) { return StrFormat("View%d", index); }

// Makes one pass and replaces each line break with a two-character mark, because an INI value ends
// at the end of its line. "a\r\nb" becomes "a||b", and an empty text stays empty.
std::string CLayoutFile::EncodeText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // The pair has to be tested before the single characters, and the extra ++i steps over the
        // LF. Without it one CR LF would be written as two breaks.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "||";
            ++i;
        } else if (c == '\r' || c == '\n') {
            out += "||";
        } else {
            out += c;
        }
    }
    return out;
}

// Scans from the left and takes bars in pairs: "a||b" gives a, CR LF, b, while "a|||b" gives a, CR
// LF, "|b". A bare CR or LF that was encoded comes back as CR LF, so the text can grow by a
// character.
std::string CLayoutFile::DecodeText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The length test lets a single bar at the very end fall through to the else branch and be
        // kept as text.
        if (text[i] == '|' && i + 1 < text.size() && text[i + 1] == '|') {
            out += "\r\n";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Writes one record into section "View" + index, replacing keys of the same name. It changes only
// the document in memory. The index is zero-based and has to stay below ViewCount for
// RemoveSamples to visit the section.
void CLayoutFile::WriteView(CIniFile& ini, int index, const LayoutViewRecord& v) {
    CSectionWriter w(ini, SectionName(index));
    w.Int("LineType", v.LineType);
    w.Int("CalibrationType", v.CalibrationType);
    w.Int("LineCount", v.LineCount);
    // LineCount is stored as it stands, but the loop stops at kMaxLines, the bound taken for
    // LineData. A zero or negative count writes no LineData key.
    const int lines = v.LineCount < LayoutViewRecord::kMaxLines ? v.LineCount : LayoutViewRecord::kMaxLines;
    for (int i = 0; i < lines; ++i) w.Int(StrFormat("LineData%d", i), v.LineData[i]);
    w.Int("WindowFlags", v.WindowFlags);
    w.Int("ShowCommand", v.ShowCommand);
    w.Int("WindowLeft", v.window.left);
    w.Int("WindowRight", v.window.right);
    w.Int("WindowTop", v.window.top);
    w.Int("WindowBottom", v.window.bottom);
    w.Color("ViewBackColor", v.ViewBackColor);
    w.Color("GraphBackColor", v.GraphBackColor);
    w.Color("GraphFrameColor", v.GraphFrameColor);
    w.Color("GridColor", v.GridColor);
    w.Color("AxisColor", v.AxisColor);
    w.Color("CoordXColor", v.CoordXColor);
    w.Color("CoordYColor", v.CoordYColor);
    w.Color("Cursor1Color", v.Cursor1Color);
    w.Color("Cursor2Color", v.Cursor2Color);
    w.Color("InfoBackColor", v.InfoBackColor);
    w.Color("InfoTextColor", v.InfoTextColor);
    w.Color("MarkColor", v.MarkColor);
    w.Color("NoteColor", v.NoteColor);
    // Colours, widths and styles are written for all kStoredLineStyles slots whatever LineCount
    // is, so the settings of lines not shown at present are kept too.
    for (int i = 0; i < LayoutViewRecord::kStoredLineStyles; ++i)
        w.Color(StrFormat("LineColor%d", i), v.LineColor[i]);
    w.Font("FontCoordX", v.FontCoordX);
    w.Font("FontCoordY", v.FontCoordY);
    w.Font("FontUnitX", v.FontUnitX);
    w.Font("FontUnitY", v.FontUnitY);
    w.Font("FontCursor", v.FontCursor);
    w.Font("FontStat", v.FontStat);
    w.Font("FontMark", v.FontMark);
    w.Font("FontNote", v.FontNote);
    for (int i = 0; i < LayoutViewRecord::kStoredLineStyles; ++i)
        w.Int(StrFormat("LineWidth%d", i), v.LineWidth[i]);
    for (int i = 0; i < LayoutViewRecord::kStoredLineStyles; ++i)
        w.Int(StrFormat("LineStyle%d", i), v.LineStyle[i]);
    w.Int("GridWidth", v.GridWidth);
    w.Int("AxisWidth", v.AxisWidth);
    w.Int("ScaleWidth", v.ScaleWidth);
    w.Int("CursorWidth", v.CursorWidth);
    w.Int("GridStyle", v.GridStyle);
    w.Int("AxisStyle", v.AxisStyle);
    w.Int("ScaleStyle", v.ScaleStyle);
    w.Int("CursorStyle", v.CursorStyle);
    w.Flag("Grid", v.Grid);
    w.Flag("Stat", v.Stat);
    w.Flag("Legend", v.Legend);
    w.Int("ScaleType", v.ScaleType);
    w.Int("TimeType", v.TimeType);
    w.Int("ZOOMMAX", v.ZOOMMAX);
    w.Int("ZOOMMIN", v.ZOOMMIN);
    w.Int("ZOOMAND", v.ZOOMAND);
    w.Float("CoordMaxY", v.CoordMaxY);
    w.Float("CoordMinY", v.CoordMinY);
    w.Float("CoordMaxX", v.CoordMaxX);
    w.Float("CoordMinX", v.CoordMinX);
    w.Int("DigitsX", v.DigitsX);
    w.Int("DigitsY", v.DigitsY);
    w.Int("CurrentBlock", v.CurrentBlock);
    w.Int("NowStartData", v.NowStartData);
    w.Int("ScreenDataLeft", v.ScreenDataLeft);
    w.Int("ScreenDataRight", v.ScreenDataRight);
    w.Int("CursorNumber", v.CursorNumber);
    w.Int("CursorPosX1", v.CursorPosX1);
    w.Int("CursorPosX2", v.CursorPosX2);
    w.Int("CursorDataPosX1", v.CursorDataPosX1);
    w.Int("CursorDataPosX2", v.CursorDataPosX2);
    w.Flag("CursorSync", v.CursorSync);
    w.Int("CursorData_XY", v.CursorData_XY);
    w.Int("CursorValueWindowStyle", v.CursorValueWindowStyle);
    w.Int("CursorValueWindowLeft", v.cursorValueWindow.left);
    w.Int("CursorValueWindowTop", v.cursorValueWindow.top);
    w.Int("CursorValueWindowRight", v.cursorValueWindow.right);
    w.Int("CursorValueWindowBottom", v.cursorValueWindow.bottom);
    w.Int("StatInfoWindowStyle", v.StatInfoWindowStyle);
    w.Int("StatInfoWindowLeft", v.statInfoWindow.left);
    w.Int("StatInfoWindowTop", v.statInfoWindow.top);
    w.Int("StatInfoWindowRight", v.statInfoWindow.right);
    w.Int("StatInfoWindowBottom", v.statInfoWindow.bottom);
    // The count is what ends the list. If 3 marks are saved over an earlier 5, the keys numbered 3
    // and 4 stay in the file, and only MarkCount = 3 tells that they no longer belong to it. The
    // same holds for notes and bookmarks below.
    w.Int("MarkCount", static_cast<int>(v.marks.size()));
    for (size_t i = 0; i < v.marks.size(); ++i) {
        const LayoutMark& m = v.marks[i];
        const int n = static_cast<int>(i);
        w.Int(StrFormat("MarkPoint%d", n), m.point);
        // Mark and note texts may span several lines, so they have to pass through EncodeText; a
        // raw line break would cut the value short.
        w.Text(StrFormat("MarkText%d", n), EncodeText(m.text));
        w.Int(StrFormat("MarkWindowLeft%d", n), m.box.left);
        w.Int(StrFormat("MarkWindowTop%d", n), m.box.top);
        w.Int(StrFormat("MarkWindowRight%d", n), m.box.right);
        w.Int(StrFormat("MarkWindowBottom%d", n), m.box.bottom);
    }
    w.Int("NoteCount", static_cast<int>(v.notes.size()));
    for (size_t i = 0; i < v.notes.size(); ++i) {
        const LayoutNote& m = v.notes[i];
        const int n = static_cast<int>(i);
        w.Text(StrFormat("NoteText%d", n), EncodeText(m.text));
        w.Int(StrFormat("NoteWindowLeft%d", n), m.box.left);
        w.Int(StrFormat("NoteWindowTop%d", n), m.box.top);
        w.Int(StrFormat("NoteWindowRight%d", n), m.box.right);
        w.Int(StrFormat("NoteWindowBottom%d", n), m.box.bottom);
    }
    w.Int("BookmarkCount", static_cast<int>(v.bookmarks.size()));
    w.Int("CurrentBookmark", v.CurrentBookmark);
    for (size_t i = 0; i < v.bookmarks.size(); ++i)
        w.Int(StrFormat("BookmarkPoint%d", static_cast<int>(i)), v.bookmarks[i]);
    w.Float("ZoomX", v.ZoomX);
    w.Float("ZoomY", v.ZoomY);
    w.Int("DrawMode", v.DrawMode);
    w.Int("XYIsSameX", v.XYIsSameX);
    w.Float("DataMultiple_XY", v.DataMultiple_XY);
    w.Flag("MoveAll", v.MoveAll);
    // An empty type is stored as "ε1", so the key does not go out blank.
    w.Text("YBHShowType", v.YBHShowType.empty() ? std::string("ε1") : v.YBHShowType);
}

void CLayoutFile::Write(CIniFile& ini, const std::vector<LayoutViewRecord>& views) {
    ini.WriteInt(kLayout, "ViewCount", static_cast<int>(views.size()));
    for (size_t i = 0; i < views.size(); ++i) WriteView(ini, static_cast<int>(i), views[i]);
}

// Save and the path form of ReadViewCount both read through here, so one size limit holds for
// both.
FileReadResult CLayoutFile::Load(const std::string& path, CIniFile* ini) {
    return ini->Load(path, kMaxFileBytes);
}

bool CLayoutFile::Save(const std::string& path, const std::vector<LayoutViewRecord>& views) {
    if (path.empty()) return true;
    // The document is filled from the existing file before Write runs. Starting from an empty one
    // would drop every key and section that Write does not set.
    CIniFile ini;
    // Never replace what could not be read.
    if (FileExists(path) && Load(path, &ini) != FileReadResult::kOk) return false;
    Write(ini, views);
    return ini.Save(path);
}

// Returns the number unclamped, so it can be negative or above kMaxViews; RemoveSamples limits it
// before use.
int CLayoutFile::ReadViewCount(const CIniFile& ini) { return ini.GetInt(kLayout, "ViewCount", 0); }

int CLayoutFile::ReadViewCount(const std::string& path) {
    CIniFile ini;
    const FileReadResult r = Load(path, &ini);
    // Only an oversized file is reported to the user. Other read failures, such as a missing file,
    // give 0 without a message.
    if (r == FileReadResult::kTooLarge)
        VQMessageBox(FileTooLargeText(path, kMaxFileBytes) + "\n布局文件中的窗口未被打开", MsgButtons::Ok,
                     MsgIcon::Warning);
    if (r != FileReadResult::kOk) return 0;
    return ReadViewCount(ini);
}

// Handles each window in two independent parts, marks and then bookmarks, so a refused MarkCount
// does not stop the bookmarks from moving. The document is edited in place, and the result tells
// the caller whether saving is worthwhile.
bool CLayoutFile::RemoveSamples(CIniFile& ini, const CRemovedSamples& cut) {
    // All keys that make up one mark. They are copied and deleted together, so a key missing from
    // this list would stay behind under its old number and join a different mark.
    static const char* const kMarkKeys[] = {"MarkPoint",      "MarkText",       "MarkWindowStytle", "MarkWindowLeft",
                                            "MarkWindowTop", "MarkWindowRight", "MarkWindowBottom"};
    bool changed = false;
    // Brings a damaged count into range: -3 becomes 0 and 20 becomes 8.
    const int views = std::min(std::max(ReadViewCount(ini), 0), kMaxViews);
    for (int view = 0; view < views; ++view) {
        const std::string section = SectionName(view);
        if (!ini.HasSection(section)) continue;
        const int marks = ini.GetInt(section, "MarkCount", 0);
        if (marks > 0 && marks <= kLayoutMarks) {
            // Compacts the list in place. If the middle one of three marks is cut, mark 0 stays,
            // mark 2 is copied to number 1, the keys numbered 2 are deleted and MarkCount becomes
            // 2. Since kept never exceeds i, a copy lands only on a number that was already read.
            int kept = 0;
            for (int i = 0; i < marks; ++i) {
                const std::string n = StrFormat("%d", i);
                const int64_t moved = cut.Moved(ini.GetInt(section, "MarkPoint" + n, 0));
                // A negative result means the mark's sample was cut. Skipping ++kept leaves its
                // number free for the next survivor.
                if (moved < 0) {
                    changed = true;
                    continue;
                }
                const std::string to = StrFormat("%d", kept);
                for (const char* key : kMarkKeys) {
                    // Until the first mark is dropped, source and target numbers are equal and
                    // there is nothing to copy.
                    if (kept == i) break;
                    // A key absent at the source is deleted at the target; otherwise the surviving
                    // mark would inherit the text or box of the one it replaces.
                    if (ini.HasKey(section, key + n))
                        ini.WriteString(section, key + to, ini.GetString(section, key + n, ""));
                    else
                        ini.DeleteKey(section, key + to);
                }
                // Compares with the source entry before the next line writes. This catches marks
                // that only shifted, where none was dropped.
                if (moved != ini.GetInt(section, "MarkPoint" + n, 0)) changed = true;
                ini.WriteInt(section, "MarkPoint" + to, static_cast<int>(moved));
                ++kept;
            }
            // Clears the numbers left over at the end. With no survivors this removes every
            // counted mark, and MarkCount becomes 0.
            for (int i = kept; i < marks; ++i)
                for (const char* key : kMarkKeys) ini.DeleteKey(section, key + StrFormat("%d", i));
            ini.WriteInt(section, "MarkCount", kept);
        }
        const int bookmarks = ini.GetInt(section, "BookmarkCount", 0);
        if (bookmarks > 0 && bookmarks <= kLayoutBookmarks) {
            // The count check above keeps every index inside this array, so the limit and the
            // array size have to stay the same constant.
            int32_t points[kLayoutBookmarks] = {};
            for (int i = 0; i < bookmarks; ++i) points[i] = ini.GetInt(section, StrFormat("BookmarkPoint%d", i), 0);
            int current = ini.GetInt(section, "CurrentBookmark", 0);
            // Apply edits points in place, so a copy is needed to see afterwards whether anything
            // moved. Only the first "bookmarks" entries are filled and compared.
            int32_t before[kLayoutBookmarks];
            std::copy(points, points + bookmarks, before);
            const int kept = cut.Apply(points, bookmarks, &current);
            // The count is compared first because a bookmark cut from the end leaves the remaining
            // entries equal to the old ones.
            if (kept != bookmarks || !std::equal(points, points + kept, before)) changed = true;
            for (int i = 0; i < kept; ++i) ini.WriteInt(section, StrFormat("BookmarkPoint%d", i), points[i]);
            for (int i = kept; i < bookmarks; ++i) ini.DeleteKey(section, StrFormat("BookmarkPoint%d", i));
            ini.WriteInt(section, "BookmarkCount", kept);
            ini.WriteInt(section, "CurrentBookmark", current);
        }
    }
    return changed;
}
