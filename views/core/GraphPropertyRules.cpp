/*
 * Converts between stored view values and what the property pages show or accept. FontSizeText and
 * FontStyleText produce texts that MakeChosenFont reads back, with MulDiv doing the scaling in
 * both directions. The functions work on their arguments alone, and only TakeCoordPageValues
 * changes the view it is given.
 */
#include "views/core/GraphPropertyRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "views/core/CGraphViewState.h"

namespace GraphPropertyRules {

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const long long p = static_cast<long long>(a) * b;
    const long long half = (c < 0 ? -c : c) / 2;
    const bool negative = (p < 0) != (c < 0);
    // Works on magnitudes and restores the sign afterwards, since integer division truncates: -13
    // * 72 / 96 is -9.75 and gives -10.
    const long long q = ((p < 0 ? -p : p) + half) / (c < 0 ? -static_cast<long long>(c) : c);
    return static_cast<int>(negative ? -q : q);
}

std::string FontSizeText(const LOGFONT& font, int pixelsPerInch) {
    // The sign of the height stays in the text: -13 at 96 pixels per inch shows "-10", and
    // MakeChosenFont turns that back into -13.
    return std::to_string(MulDiv(font.lfHeight, 72, pixelsPerInch > 0 ? pixelsPerInch : 96));
}

std::string FontStyleText(const LOGFONT& font) {
    const bool bold = font.lfWeight >= 700;
    if (font.lfItalic) return bold ? "Bold Italic" : "Italic";
    return bold ? "Bold" : "Regular";
}

namespace {
// Copies text into a 32-byte face name without cutting a UTF-8 character.
void SetFaceName(char (&dest)[32], const std::string& text) {
    // At most 31 bytes, then back to the start of a character: eleven 3-byte characters (33 bytes)
    // are cut to 30, not 31.
    size_t n = std::min(text.size(), sizeof(dest) - 1);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(dest, text.data(), n);
    // Zeroes the rest, which ends the name and removes the tail of a longer old one.
    std::memset(dest + n, 0, sizeof(dest) - n);
}
}  // namespace

LOGFONT MakeChosenFont(const LOGFONT& base, bool strikeOut, bool underline, const std::string& face,
                       const std::string& sizeText, const std::string& styleText,
                       int pixelsPerInch) {
    LOGFONT f = base;
    f.lfStrikeOut = strikeOut ? 1 : 0;
    f.lfUnderline = underline ? 1 : 0;
    SetFaceName(f.lfFaceName, face);
    // atoi: a size text that is no number gives height 0 (the default size).
    f.lfHeight = MulDiv(std::atoi(sizeText.c_str()), pixelsPerInch > 0 ? pixelsPerInch : 96, 72);
    // Any style without "Bold" stores 400, so a base weight of 600 is not kept.
    f.lfWeight = styleText.find("Bold") != std::string::npos ? 700 : 400;
    f.lfItalic = styleText.find("Italic") != std::string::npos ? 1 : 0;
    return f;
}

int ClampLineStyle(int style) { return style < 0 || style > 4 ? 0 : style; }
// Out of range means the default, not the nearest limit: 12 becomes 1, not 9.
int ClampLineWidth(int width) { return width < 1 || width > 9 ? 1 : width; }

// With stat off the result is 0 but *statOff stays false, which tells this case from statistics on
// with nothing chosen.
int CountChosenStatItems(bool stat, const int items[5], bool* statOff) {
    if (statOff) *statOff = false;
    if (!stat) return 0;
    int n = 0;
    for (int i = 0; i < 5; ++i)
        if (items[i]) ++n;
    if (n == 0 && statOff) *statOff = true;
    return n;
}

CoordPageValues TakeCoordPageValues(CGraphViewState& view) {
    CoordPageValues v;
    v.scaleType = view.ScaleType;
    v.timeType = view.TimeType;
    // A zoom of 0 counts as 1 to avoid dividing by it. A stored maximum of 50 at zoom 0.5 gives
    // 100.
    const float zoom = view.ZoomY != 0.0f ? view.ZoomY : 1.0f;
    v.yMax = view.m_fYMax / zoom;
    v.yMin = view.m_fYMin / zoom;
    if (v.scaleType == 2) {
        v.xMax = view.CoordMaxX;
        v.xMin = view.CoordMinX;
        // Opening the sheet on a fixed scale undoes its Y zoom, even when the
        // sheet is then cancelled.
        view.m_fYMax = v.yMax;
        view.m_fYMin = v.yMin;
        // Reset together with the range above; otherwise the next call would divide by the zoom
        // again.
        view.ZoomY = 1.0f;
    } else {
        v.xMax = view.m_fXMax;
        v.xMin = view.m_fXMin;
    }
    v.digitsX = view.DigitsX;
    v.digitsY = view.DigitsY;
    return v;
}

bool IsCoordYInRange(double value) {
    return std::isfinite(value) && value >= -kCoordLimit && value <= kCoordLimit;
}

}  // namespace GraphPropertyRules
