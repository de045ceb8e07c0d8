#pragma once
// The page arithmetic of a print job of the graph views, free of any display:
// which views go onto the page (those the others do not hide), where each
// lands relative to the others, how many rows of windows the page holds, the
// print scales from the page size, and where a view's caption row and picture
// go on the page.
//
// Plain functions on values; any thread may call them (the print job runs on
// the user-interface thread).
#include <vector>

#include "views/core/GraphTypes.h"

// One registered graph view as the layout sees it, in registry order.
struct PrintLayoutView {
    RECT window;  // the view's window rectangle, screen coordinates
    RECT client;  // its client rectangle, screen coordinates
};

struct PrintLayoutResult {
    BOOL ok = 0;                 // FALSE: no active view
    std::vector<BOOL> print;     // m_bPrintThisView of each view
    std::vector<int> rank;       // m_nPrintRank
    std::vector<RECT> rcPrint;   // m_rcPrint (print-area coordinates)
    std::vector<int> width;      // m_nPrintWidth
    std::vector<int> height;     // m_nPrintHeight
    std::vector<int> row;        // m_nPrintRow: the row of the page, 0 the top one
    int areaWidth = 0;           // m_nPrintAreaWidth
    int areaHeight = 0;          // m_nPrintAreaHeight
    int rows = 0;                // m_nPrintRows
};

// active: index of the active view (-1: none); activeMaximised: its frame is
// maximised, so it alone prints; captionHeight: the frame caption in screen
// pixels.
PrintLayoutResult ComputePrintLayout(const std::vector<PrintLayoutView>& views, int active,
                                     bool activeMaximised, int captionHeight);

// The page of a printer of pageWidth x pageHeight device units for a print
// area of the layout, the screen being screenHeight pixels high with captions
// of captionHeight pixels.
struct PrintPageGeometry {
    int pageWidth = 0;
    int pageHeight = 0;
    int margin = 0;         // M: 5 % of the page width
    int caption = 0;        // C: the caption height on paper
    float scaleX = 1.0f;    // m_fPrintScaleX
    float scaleY = 1.0f;    // m_fPrintScaleY
};
PrintPageGeometry ComputePrintPage(int pageWidth, int pageHeight, int screenHeight,
                                   int captionHeight, int areaWidth, int areaHeight, int rows);

// Where one view goes on the page: its caption text, the rule under it and
// the origin of its picture. Every row of the page has its caption row of
// 1.2 C: a view in row r lies below the r caption rows of the rows above it
// and its own.
struct PrintViewPlacement {
    int left = 0;        // D: left edge of the view on the page (m_nPrintOffsetX)
    int captionTop = 0;  // B: top of the caption text
    int titleX = 0;      // x of the title text (D + 100)
    int ruleY = 0;       // the rule under the caption
    int ruleRight = 0;   // the rule runs from left to here
    int pictureTop = 0;  // m_nPrintOffsetY
};
PrintViewPlacement ComputePrintPlacement(const PrintPageGeometry& page, const RECT& rcPrint,
                                         int printWidth, int row);
