#pragma once
// One graph window as the layout file keeps it: the placement of its child
// frame and the view's members that carry the names of their layout keys.
//
// The graph view fills one of these from its members (and its frame's
// restored placement) when the main frame saves a layout; the writer needs no
// display. A plain value; whoever fills it owns it. The views fill theirs on
// the user-interface thread while holding g_csData.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/LogFont.h"

using COLORREF = uint32_t;  // 0x00BBGGRR: red in the low byte

struct LayoutRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct LayoutMark {
    int point = 0;     // MarkPoint%d: record index
    std::string text;  // MarkText%d, UTF-8, may hold line breaks
    LayoutRect box;    // MarkWindowLeft/Top/Right/Bottom%d
};

struct LayoutNote {
    std::string text;  // NoteText%d
    LayoutRect box;    // NoteWindowLeft/Top/Right/Bottom%d
};

// Show commands of a window placement, with the Windows values.
enum LayoutShowCommand { kShowNormal = 1, kShowMinimized = 2, kShowMaximized = 3 };
// Placement flag: a minimised window restores to maximised.
constexpr int kPlacementRestoreToMaximized = 2;

struct LayoutViewRecord {
    static constexpr int kMaxLines = 8;
    static constexpr int kStoredLineStyles = 4;  // colours, widths and styles of lines 0..3

    int LineType = 1;
    int CalibrationType = 1;
    int LineCount = 1;
    int LineData[kMaxLines] = {};

    // The child frame's placement: flags, show command and the rectangle it
    // has when restored (MDI client coordinates).
    int WindowFlags = 0;
    int ShowCommand = kShowNormal;
    LayoutRect window;

    COLORREF ViewBackColor = 0, GraphBackColor = 0, GraphFrameColor = 0, GridColor = 0,
             AxisColor = 0, CoordXColor = 0, CoordYColor = 0, Cursor1Color = 0, Cursor2Color = 0,
             InfoBackColor = 0, InfoTextColor = 0, MarkColor = 0, NoteColor = 0;
    COLORREF LineColor[kMaxLines] = {};

    LOGFONT FontCoordX, FontCoordY, FontUnitX, FontUnitY, FontCursor, FontStat, FontMark, FontNote;

    int LineWidth[kMaxLines] = {1, 1, 1, 1, 1, 1, 1, 1};
    int LineStyle[kMaxLines] = {};
    int GridWidth = 1, AxisWidth = 1, ScaleWidth = 1, CursorWidth = 1;
    int GridStyle = 0, AxisStyle = 0, ScaleStyle = 0, CursorStyle = 0;
    bool Grid = true, Stat = false, Legend = true;

    int ScaleType = 0;
    int TimeType = 0;
    int ZOOMMAX = 0, ZOOMMIN = 0, ZOOMAND = 1;
    float CoordMaxY = 5000.0f, CoordMinY = -5000.0f, CoordMaxX = 5000.0f, CoordMinX = -5000.0f;
    int DigitsX = 2, DigitsY = 2;

    int CurrentBlock = 0;
    int NowStartData = 0;
    int ScreenDataLeft = 0;
    int ScreenDataRight = 1023;

    int CursorNumber = 1;
    int CursorPosX1 = 0, CursorPosX2 = 0;
    int CursorDataPosX1 = 0, CursorDataPosX2 = 0;
    bool CursorSync = false;
    int CursorData_XY = 0;
    int CursorValueWindowStyle = 1;
    LayoutRect cursorValueWindow{1, 1, 101, 51};
    int StatInfoWindowStyle = 1;
    LayoutRect statInfoWindow{1, 1, 101, 101};

    std::vector<LayoutMark> marks;  // MarkCount = size, 0..8
    std::vector<LayoutNote> notes;  // NoteCount = size, 0..8
    std::vector<int> bookmarks;     // BookmarkCount = size, 0..64
    int CurrentBookmark = 0;

    float ZoomX = 1.0f, ZoomY = 1.0f;
    int DrawMode = 0;
    int XYIsSameX = 0;
    float DataMultiple_XY = 1.0f;
    bool MoveAll = false;
    std::string YBHShowType = "ε1";
};
