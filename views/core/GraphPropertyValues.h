#pragma once
// The values of the graph property sheet's pages, as the sheet hands them to a
// view (ApplyGraphProperties) and takes them from the active view when it
// opens. The sheet (a Qt dialog) fills one of these; the view copies it into
// its members.
//
// A plain value; the user-interface thread makes and reads it.
#include "platform/LogFont.h"
#include "views/core/GraphTypes.h"

struct GraphPropertyValues {
    // Colour page.
    COLORREF ViewBackColor = 0, GraphBackColor = 0, AxisColor = 0, GridColor = 0, ScaleColor = 0,
             InfoBackColor = 0, InfoTextColor = 0, CoordXColor = 0, CoordYColor = 0, MarkColor = 0,
             NoteColor = 0, CursorValueColor = 0, Cursor1Color = 0, Cursor2Color = 0;
    COLORREF LineColor[8] = {};
    // Font page, in the view's member order.
    LOGFONT Fonts[8];
    // Line-type page.
    int LineWidth[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    int LineStyle[8] = {};
    int GridWidth = 1, AxisWidth = 1, ScaleWidth = 1, CursorWidth = 1;
    int GridStyle = 0, AxisStyle = 0, ScaleStyle = 0, CursorStyle = 0;
    // Option page.
    BOOL Grid = 1, Stat = 1, Legend = 1;
    int StatItemCount = 0;
    BOOL StatItem[5] = {};
    // Coordinate page.
    int ScaleType = 0;
    int TimeType = 0;
    float CoordMaxY = 5000.0f, CoordMinY = -5000.0f, CoordMaxX = 5000.0f, CoordMinX = -5000.0f;
    int DigitsX = 2, DigitsY = 2;
};
