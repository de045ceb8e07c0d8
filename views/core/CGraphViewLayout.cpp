// The view's own section of a layout file: reading it into the members, the
// stricter checks of windows made from a layout file, and the record the main
// frame writes back. Every count and index taken from a file is brought into
// range here, whichever path the file came by, because a hand-edited or
// damaged layout must not reach the buffers or the drawing.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "model/CLayoutFile.h"
#include "model/ChannelModel.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "views/core/CGraphViewHost.h"
#include "views/core/CGraphViewState.h"

namespace {
// The private-profile reads of the view take their texts into a buffer of
// this many characters.
constexpr int kTextBuffer = 254;

const char kDefaultFontText[] =
    "0013 0007 0000 0000 0400 000 000 000 134 001 002 002 034 Arial";

const COLORREF kLayoutLineColors[8] = {0x0000FF, 0xFF0000, 0x000000, 0x00FF00,
                                       0x966400, 0x640096, 0x009664, 0x649600};

class CSectionReader {
public:
    CSectionReader(const CIniFile& ini, std::string section)
        : m_ini(ini), m_section(std::move(section)) {}
    int Int(const std::string& key, int def) const { return m_ini.GetInt(m_section, key, def); }
    COLORREF Color(const std::string& key, COLORREF def) const {
        return static_cast<COLORREF>(Int(key, static_cast<int>(def)));
    }
    std::string Text(const std::string& key, const std::string& def) const {
        return m_ini.GetString(m_section, key, def, kTextBuffer);
    }
    // A float key: its text as a decimal number, a non-number giving 0.
    float Float(const std::string& key, const char* def) const {
        return static_cast<float>(CAtof(Text(key, def)));
    }
    bool Flag(const std::string& key, const char* def) const {
        std::string t = Text(key, def);
        std::transform(t.begin(), t.end(), t.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return t == "TRUE";
    }
    void Font(const std::string& key, LOGFONT* font) const {
        GetDefaultFont(font);
        StringToFont(Text(key, kDefaultFontText), font);
    }
    RECT Box(const std::string& prefix, const std::string& suffix, RECT def) const {
        RECT r;
        r.left = Int(prefix + "Left" + suffix, def.left);
        r.top = Int(prefix + "Top" + suffix, def.top);
        r.right = Int(prefix + "Right" + suffix, def.right);
        r.bottom = Int(prefix + "Bottom" + suffix, def.bottom);
        return r;
    }

private:
    const CIniFile& m_ini;
    std::string m_section;
};

bool InRange(float v, float lo, float hi) { return v >= lo && v <= hi; }  // false for NaN

LayoutRect ToLayoutRect(const RECT& r) { return LayoutRect{r.left, r.top, r.right, r.bottom}; }
}  // namespace

const GraphColorDefaults& CGraphViewState::LayoutColorDefaults() const {
    static const GraphColorDefaults kDefaults{
        0xC0C0C0, 0xFFFFFF, 0x000000, 0x800080, 0x008080, 0x400000, 0x000000, 0x000000, 0xFF0000,
        0x000080, 0xFFFF00, 0xFF0000, 0xC00000, 0x0000FF, 0xFF0000,
        {kLayoutLineColors[0], kLayoutLineColors[1], kLayoutLineColors[2], kLayoutLineColors[3],
         kLayoutLineColors[4], kLayoutLineColors[5], kLayoutLineColors[6], kLayoutLineColors[7]}};
    return kDefaults;
}

int CGraphViewState::LoadLayout(const std::string& path, int index) {
    if (path.empty()) return 0;
    CIniFile ini;
    CLayoutFile::Load(path, &ini);  // a file that can't be read reads as a missing section
    return LoadLayout(ini, index);
}

// ------------------------------------------------------------ line checks

bool CGraphViewState::IsLineDataValid(int value) const {
    CGraphViewHost& host = GetGraphViewHost();
    if (LineType == 2) {
        return value >= 128 && value < 128 + host.GetVirtualChannelCount();
    }
    if (LineType >= 3) {
        return value >= 1 && value <= host.GetRosetteGroupCount() &&
               host.IsRosetteGroupDefined(value);
    }
    if (value < 0 || value >= kMaxChannels) return false;
    const int active = std::clamp(g_channelCount, 0, kMaxChannels);
    if (active == 0) return true;  // no active set to compare with
    return std::find(g_channelList, g_channelList + active, value) != g_channelList + active;
}

// The active channel at a line's position, or the first one beyond the set.
static int ActiveChannelAt(int position) {
    const int active = std::clamp(g_channelCount, 0, kMaxChannels);
    if (active == 0) return g_channelList[0] >= 0 && g_channelList[0] < kMaxChannels
                                ? g_channelList[0]
                                : 0;
    return g_channelList[position < active ? position : 0];
}

void CGraphViewState::CheckLineData() {
    const int lines = std::clamp(LineCount, 1, kMaxLines);
    bool allValid = true;
    for (int i = 0; i < lines; ++i)
        if (!IsLineDataValid(LineData[i])) allValid = false;
    if (allValid) return;
    if (LineType != 1) {
        // The lines of a view are all of one kind: a view whose virtual channel
        // or rosette group no longer exists shows the measured channels instead.
        LineType = 1;
        for (int i = 0; i < lines; ++i) LineData[i] = ActiveChannelAt(i);
        return;
    }
    for (int i = 0; i < lines; ++i)
        if (!IsLineDataValid(LineData[i])) LineData[i] = ActiveChannelAt(i);
}

void CGraphViewState::CheckFixedRanges() {
    // Fixed coordinates are divided by their width: a range that is none falls
    // back to the symmetric default.
    if (!(CoordMaxY > CoordMinY) || !std::isfinite(CoordMaxY) || !std::isfinite(CoordMinY)) {
        CoordMaxY = 5000.0f;
        CoordMinY = -5000.0f;
    }
    if (!(CoordMaxX > CoordMinX) || !std::isfinite(CoordMaxX) || !std::isfinite(CoordMinX)) {
        CoordMaxX = 5000.0f;
        CoordMinX = -5000.0f;
    }
}

void CGraphViewState::PlaceStatBoxAtRightEdge() {
    m_trackerStat.m_nStyle = CRectTracker::solidLine;
    m_trackerStat.m_rect.top = 1;
    m_trackerStat.m_rect.right = m_rcClient.right;
    m_trackerStat.m_rect.left = m_rcClient.right - 100;
    m_trackerStat.m_rect.bottom = 101;
    m_trackerStat.m_sizeMin = SIZE{50, 30};
    m_trackerStat.m_nHandleSize = 5;
}

void CGraphViewState::CheckLayoutStatBox() {
    if (m_trackerStat.m_rect.left < 1) PlaceStatBoxAtRightEdge();
}

void CGraphViewState::CheckCursorIndexes() {
    const int last = std::max(0, m_nPoints - 1);
    CursorDataPosX1 = std::clamp(CursorDataPosX1, 0, last);
    CursorDataPosX2 = std::clamp(CursorDataPosX2, 0, last);
    CursorData_XY = std::clamp(CursorData_XY, 0, last);
}

// ------------------------------------------------------------ reading

int CGraphViewState::LoadLayout(const CIniFile& ini, int index) {
    const CSectionReader r(ini, CLayoutFile::SectionName(index));

    // Kind and number of lines. A count outside 1..8 keeps the lines the
    // view was constructed with; none at all ends the reading.
    int type = r.Int("LineType", 1);
    if (type < 1) type = 1;
    const int count = r.Int("LineCount", 0);
    if (count <= 0) return 0;
    const bool takeLines = count <= kMaxLines;
    if (takeLines) {
        LineType = type;
        LineCount = count;
    }
    CalibrationType = r.Int("CalibrationType", 1);

    // What each line shows; checked against the channels, virtual channels
    // and rosette groups that exist now.
    if (takeLines) {
        for (int i = 0; i < LineCount; ++i) LineData[i] = r.Int(StrFormat("LineData%d", i), 0);
        CheckLineData();
    }

    // Colours. The cursor-value colour has no key and stays.
    const GraphColorDefaults& dc = LayoutColorDefaults();
    ViewBackColor = r.Color("ViewBackColor", dc.viewBack);
    GraphBackColor = r.Color("GraphBackColor", dc.graphBack);
    GraphFrameColor = r.Color("GraphFrameColor", dc.graphFrame);
    GridColor = r.Color("GridColor", dc.grid);
    AxisColor = r.Color("AxisColor", dc.axis);
    ScaleColor = r.Color("ScaleColor", dc.scale);
    CoordXColor = r.Color("CoordXColor", dc.coordX);
    CoordYColor = r.Color("CoordYColor", dc.coordY);
    Cursor1Color = r.Color("Cursor1Color", dc.cursor1);
    Cursor2Color = r.Color("Cursor2Color", dc.cursor2);
    InfoBackColor = r.Color("InfoBackColor", dc.infoBack);
    InfoTextColor = r.Color("InfoTextColor", dc.infoText);
    MarkColor = r.Color("MarkColor", dc.mark);
    NoteColor = r.Color("NoteColor", dc.note);
    for (int i = 0; i < kMaxLines; ++i)
        LineColor[i] = r.Color(StrFormat("LineColor%d", i), dc.line[i]);

    // Fonts; the Y unit is written upwards whatever the text says.
    r.Font("FontCoordX", &FontCoordX);
    r.Font("FontCoordY", &FontCoordY);
    r.Font("FontUnitX", &FontUnitX);
    r.Font("FontUnitY", &FontUnitY);
    r.Font("FontCursor", &FontCursor);
    r.Font("FontStat", &FontStat);
    r.Font("FontMark", &FontMark);
    r.Font("FontNote", &FontNote);
    FontUnitY.lfEscapement = 900;
    FontUnitY.lfOrientation = 0;

    // Pens.
    for (int i = 0; i < kMaxLines; ++i) {
        LineWidth[i] = r.Int(StrFormat("LineWidth%d", i), 1);
        LineStyle[i] = r.Int(StrFormat("LineStyle%d", i), 0);
    }
    GridWidth = r.Int("GridWidth", 1);
    AxisWidth = r.Int("AxisWidth", 1);
    ScaleWidth = r.Int("ScaleWidth", 1);
    CursorWidth = r.Int("CursorWidth", 1);
    GridStyle = r.Int("GridStyle", 0);
    AxisStyle = r.Int("AxisStyle", 0);
    ScaleStyle = r.Int("ScaleStyle", 0);
    CursorStyle = r.Int("CursorStyle", 0);

    // Options.
    Grid = r.Flag("Grid", "TRUE");
    Stat = r.Flag("Stat", "FALSE");
    Legend = r.Flag("Legend", "TRUE");

    // Scaling.
    ScaleType = r.Int("ScaleType", 0);
    TimeType = r.Int("TimeType", 0);
    ZOOMMAX = r.Int("ZOOMMAX", 0);
    ZOOMMIN = r.Int("ZOOMMIN", 0);
    ZOOMAND = r.Int("ZOOMAND", 0);

    // Fixed coordinates and decimals.
    CoordMaxY = r.Float("CoordMaxY", "FALSE");
    CoordMinY = r.Float("CoordMinY", "FALSE");
    CoordMaxX = r.Float("CoordMaxX", "FALSE");
    CoordMinX = r.Float("CoordMinX", "FALSE");
    CheckFixedRanges();
    DigitsX = r.Int("DigitsX", 0);
    DigitsY = r.Int("DigitsY", 0);
    CheckDigits();
    UpdateNumberFormats();

    // The shown window; the block follows from its start.
    CurrentBlock = r.Int("CurrentBlock", 0);
    NowStartData = std::max(0, r.Int("NowStartData", 0));
    ScreenDataLeft = r.Int("ScreenDataLeft", 0);
    ScreenDataRight = r.Int("ScreenDataRight", m_nCompressPoints - 1);
    NormalizeWindow(false);

    // Cursors.
    CursorNumber = r.Int("CursorNumber", 1);
    if (CursorNumber < 0 || CursorNumber > 4) CursorNumber = 0;
    CursorPosX1 = r.Int("CursorPosX1", 0);
    CursorPosX2 = r.Int("CursorPosX2", 0);
    CursorDataPosX1 = r.Int("CursorDataPosX1", 0);
    CursorDataPosX2 = r.Int("CursorDataPosX2", 0);
    CursorSync = r.Flag("CursorSync", "FALSE");
    CursorData_XY = r.Int("CursorData_XY", 0);
    CheckCursorIndexes();

    // Readout box.
    m_trackerCursor.m_nStyle = r.Int("CursorValueWindowStyle", 1);
    m_trackerCursor.m_rect = r.Box("CursorValueWindow", "", RECT{1, 1, 101, 51});

    // Statistics box; a left of -1 puts it at the right edge.
    m_trackerStat.m_nStyle = r.Int("StatInfoWindowStyle", 1);
    m_trackerStat.m_rect = r.Box("StatInfoWindow", "", RECT{-1, 1, 101, 101});
    if (m_trackerStat.m_rect.left == -1) PlaceStatBoxAtRightEdge();

    // Marks and notes belong to a recorded project.
    const bool projectOpen = GetGraphViewHost().IsProjectOpen();
    ClearMarksAndNotes();
    int marks = r.Int("MarkCount", 0);
    if (marks < 0 || marks > kMaxMarks) marks = 0;
    int notes = r.Int("NoteCount", 0);
    if (notes < 0 || notes > kMaxNotes) notes = 0;
    if (projectOpen) {
        MarkCount = marks;
        for (int i = 0; i < MarkCount; ++i) {
            const std::string n = StrFormat("%d", i);
            MarkPoint[i] = r.Int("MarkPoint" + n, 0);
            MarkText[i] = CLayoutFile::DecodeText(r.Text("MarkText" + n, ""));
            m_pMarkTrackers[i].m_nStyle = r.Int("MarkWindowStytle" + n, 1);
            m_pMarkTrackers[i].m_rect = r.Box("MarkWindow", n, RECT{1, 1, 11, 11});
        }
        NoteCount = notes;
        for (int i = 0; i < NoteCount; ++i) {
            const std::string n = StrFormat("%d", i);
            NoteText[i] = CLayoutFile::DecodeText(r.Text("NoteText" + n, "Note"));
            m_pNoteTrackers[i].m_nStyle = r.Int("NoteWindowStytle" + n, 1);
            m_pNoteTrackers[i].m_rect = r.Box("NoteWindow", n, RECT{1, 1, 11, 11});
        }
    }

    // Bookmarks.
    BookmarkCount = r.Int("BookmarkCount", 0);
    if (BookmarkCount < 0 || BookmarkCount > kMaxBookmarks) BookmarkCount = 0;
    CurrentBookmark = r.Int("CurrentBookmark", 0);
    if (CurrentBookmark < 0 || CurrentBookmark >= BookmarkCount) CurrentBookmark = 0;
    for (int i = 0; i < BookmarkCount; ++i)
        BookmarkPoint[i] = r.Int(StrFormat("BookmarkPoint%d", i), 0);

    // Zooms.
    ZoomX = r.Float("ZoomX", "1");
    if (!InRange(ZoomX, kMinZoomX, kMaxZoomX)) ZoomX = 1.0f;
    ZoomY = r.Float("ZoomY", "1");
    if (!InRange(ZoomY, kMinZoomY, kMaxZoomY)) ZoomY = 1.0f;

    // Display mode; X-Y needs whole pairs.
    XYIsSameX = r.Int("XYIsSameX", 0);
    DrawMode = r.Int("DrawMode", 0);
    if (DrawMode != 0 && DrawMode != 1) DrawMode = 0;
    if (DrawMode == 1 && LineCount % 2 != 0) DrawMode = 0;

    // The Y-t zoom is the window's; automatic scaling has no Y zoom.
    if (DrawMode == 1) {
        if (ScaleType == 1) ZoomX = 1.0f;
    } else {
        ZoomX = ZoomXForWindow();
    }
    if (ScaleType == 1) ZoomY = 1.0f;

    // The rest.
    DataMultiple_XY = r.Float("DataMultiple_XY", "1");
    if (!InRange(DataMultiple_XY, kMinDataMultipleXY, kMaxDataMultipleXY)) DataMultiple_XY = 1.0f;
    MoveAll = r.Flag("MoveAll", "FALSE");
    YBHShowType = r.Text("YBHShowType", "ε1");
    return 1;
}

// ------------------------------------------------------------ layout windows

int CGraphViewState::ValidateLayout() {
    // Lines (a count outside 1..8 was not taken over).
    if (LineCount < 1 || LineCount > kMaxLines) LineCount = 1;
    CheckLineData();
    if (ScaleType < 0 || ScaleType > 2) ScaleType = 0;
    // Decimals are held to 0..7 and the checks go on.
    CheckDigits();
    UpdateNumberFormats();
    // A layout window starts at the record's beginning, cursors at 0.
    CurrentBlock = 0;
    NowStartData = 0;
    if (CursorNumber < 0 || CursorNumber > 3) CursorNumber = 0;
    m_fCursorX1 = m_fCursorX2 = 0.0f;
    for (int i = 0; i < kMaxLines; ++i) m_fCursorY1[i] = m_fCursorY2[i] = 0.0f;
    CursorDataPosX1 = CursorDataPosX2 = 0;
    // Readout box.
    m_trackerCursor.m_nStyle = CRectTracker::solidLine;
    if (m_trackerCursor.m_rect.left < 1) m_trackerCursor.m_rect.left = 1;
    if (m_trackerCursor.m_rect.top < 1) m_trackerCursor.m_rect.top = 1;
    if (m_trackerCursor.m_rect.right < 20) m_trackerCursor.m_rect.right = 20;
    if (m_trackerCursor.m_rect.bottom < 10) m_trackerCursor.m_rect.bottom = 10;
    // Statistics box.
    m_trackerStat.m_nStyle = CRectTracker::solidLine;
    CheckLayoutStatBox();
    // Marks, notes and bookmarks of a layout are not taken over.
    ClearMarksAndNotes();
    BookmarkCount = 0;
    CurrentBookmark = 0;
    // Zooms outside their range start at 1.
    if (!InRange(ZoomX, kMinZoomX, kMaxZoomX)) ZoomX = 1.0f;
    if (!InRange(ZoomY, kMinZoomY, kMaxZoomY)) ZoomY = 1.0f;
    return 1;
}

// ------------------------------------------------------------ writing

LayoutViewRecord CGraphViewState::GetLayoutRecord() const {
    LayoutViewRecord v;
    v.LineType = LineType;
    v.CalibrationType = CalibrationType;
    v.LineCount = std::clamp(LineCount, 1, kMaxLines);
    for (int i = 0; i < kMaxLines; ++i) v.LineData[i] = LineData[i];
    v.ViewBackColor = ViewBackColor;
    v.GraphBackColor = GraphBackColor;
    v.GraphFrameColor = GraphFrameColor;
    v.GridColor = GridColor;
    v.AxisColor = AxisColor;
    v.CoordXColor = CoordXColor;
    v.CoordYColor = CoordYColor;
    v.Cursor1Color = Cursor1Color;
    v.Cursor2Color = Cursor2Color;
    v.InfoBackColor = InfoBackColor;
    v.InfoTextColor = InfoTextColor;
    v.MarkColor = MarkColor;
    v.NoteColor = NoteColor;
    for (int i = 0; i < kMaxLines; ++i) {
        v.LineColor[i] = LineColor[i];
        v.LineWidth[i] = LineWidth[i];
        v.LineStyle[i] = LineStyle[i];
    }
    v.FontCoordX = FontCoordX;
    v.FontCoordY = FontCoordY;
    v.FontUnitX = FontUnitX;
    v.FontUnitY = FontUnitY;
    v.FontCursor = FontCursor;
    v.FontStat = FontStat;
    v.FontMark = FontMark;
    v.FontNote = FontNote;
    v.GridWidth = GridWidth;
    v.AxisWidth = AxisWidth;
    v.ScaleWidth = ScaleWidth;
    v.CursorWidth = CursorWidth;
    v.GridStyle = GridStyle;
    v.AxisStyle = AxisStyle;
    v.ScaleStyle = ScaleStyle;
    v.CursorStyle = CursorStyle;
    v.Grid = Grid != 0;
    v.Stat = Stat != 0;
    v.Legend = Legend != 0;
    v.ScaleType = ScaleType;
    v.TimeType = TimeType;
    v.ZOOMMAX = ZOOMMAX;
    v.ZOOMMIN = ZOOMMIN;
    v.ZOOMAND = ZOOMAND;
    v.CoordMaxY = CoordMaxY;
    v.CoordMinY = CoordMinY;
    v.CoordMaxX = CoordMaxX;
    v.CoordMinX = CoordMinX;
    v.DigitsX = DigitsX;
    v.DigitsY = DigitsY;
    v.CurrentBlock = CurrentBlock;
    v.NowStartData = NowStartData;
    v.ScreenDataLeft = ScreenDataLeft;
    v.ScreenDataRight = ScreenDataRight;
    v.CursorNumber = CursorNumber;
    v.CursorPosX1 = CursorPosX1;
    v.CursorPosX2 = CursorPosX2;
    v.CursorDataPosX1 = CursorDataPosX1;
    v.CursorDataPosX2 = CursorDataPosX2;
    v.CursorSync = CursorSync != 0;
    v.CursorData_XY = CursorData_XY;
    v.CursorValueWindowStyle = m_trackerCursor.m_nStyle;
    v.cursorValueWindow = ToLayoutRect(m_trackerCursor.m_rect);
    v.StatInfoWindowStyle = m_trackerStat.m_nStyle;
    v.statInfoWindow = ToLayoutRect(m_trackerStat.m_rect);
    for (int i = 0; i < std::clamp(MarkCount, 0, kMaxMarks); ++i)
        v.marks.push_back(LayoutMark{MarkPoint[i], MarkText[i], ToLayoutRect(m_pMarkTrackers[i].m_rect)});
    for (int i = 0; i < std::clamp(NoteCount, 0, kMaxNotes); ++i)
        v.notes.push_back(LayoutNote{NoteText[i], ToLayoutRect(m_pNoteTrackers[i].m_rect)});
    for (int i = 0; i < std::clamp(BookmarkCount, 0, kMaxBookmarks); ++i)
        v.bookmarks.push_back(BookmarkPoint[i]);
    v.CurrentBookmark = CurrentBookmark;
    v.ZoomX = ZoomX;
    v.ZoomY = ZoomY;
    v.DrawMode = DrawMode;
    v.XYIsSameX = XYIsSameX;
    v.DataMultiple_XY = DataMultiple_XY;
    v.MoveAll = MoveAll != 0;
    v.YBHShowType = YBHShowType;
    return v;
}
