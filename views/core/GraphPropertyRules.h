#pragma once
// The display-free rules of the graph property sheet's pages: the texts the
// font page shows for a LOGFONT and the LOGFONT it makes from its choices,
// the line-type page's clamping of what a view holds, the option page's
// statistic-item check and the coordinate page's values taken from a view
// (which undo a fixed-scale view's Y zoom) and their range check.
//
// Free functions on plain values; the user-interface thread calls them.
#include <string>

#include "platform/LogFont.h"

class CGraphViewState;

namespace GraphPropertyRules {

// MulDiv as the font sizes use it: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c);

// "%d" of the point size of a font height at the screen's pixels per inch.
std::string FontSizeText(const LOGFONT& font, int pixelsPerInch);
// "Regular", "Italic", "Bold Italic" (italic, weight 700 or more) or "Bold".
std::string FontStyleText(const LOGFONT& font);
// The font page's choice on top of base (the fields the page does not set
// are kept): strike-out, underline, face (cut to fit 32 bytes), height from
// the point size, weight 700 when the style names "Bold" else 400, italic
// when it names "Italic".
LOGFONT MakeChosenFont(const LOGFONT& base, bool strikeOut, bool underline, const std::string& face,
                       const std::string& sizeText, const std::string& styleText,
                       int pixelsPerInch);

// The line-type page's reading of a view's pen: a style outside 0..4 is 0,
// a width outside 1..9 is 1.
int ClampLineStyle(int style);
int ClampLineWidth(int width);

// The option page's check: with statistics on, the number of items chosen;
// *statOff is set when none is chosen (statistics must go off).
int CountChosenStatItems(bool stat, const int items[5], bool* statOff);

// The coordinate page's values as it takes them from a view.
struct CoordPageValues {
    float yMax = 100.0f, yMin = 0.0f, xMax = 100.0f, xMin = 0.0f;
    int digitsX = 0, digitsY = 0;
    int scaleType = 0;
    int timeType = 0;
};
// Y pair = m_fYMax, m_fYMin over ZoomY; for scale type 2 the X pair is
// CoordMaxX, CoordMinX and the view's Y range loses its zoom (ZoomY 1),
// otherwise the X pair is m_fXMax, m_fXMin.
CoordPageValues TakeCoordPageValues(CGraphViewState& view);

// The range a Y limit of the coordinate page must lie in.
constexpr double kCoordLimit = 1e12;
bool IsCoordYInRange(double value);

}  // namespace GraphPropertyRules
