#pragma once
// Small value types the graph and overview views share with the rest of the
// program: 32-bit flags, colours 0x00BBGGRR as they are kept in the profile
// and the layout files, integer rectangles, points and sizes in view pixels,
// and the zoom history entry.
//
// Plain values without state of their own; any thread may use them.
#include <cstdint>

using BOOL = int;
using COLORREF = uint32_t;  // 0x00BBGGRR: red in the low byte

constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

struct POINT {
    int x = 0;
    int y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};

// Right and bottom are exclusive where a rectangle is filled.
struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const RECT&, const RECT&) = default;
};

// Pen styles as the files keep them (the Windows PS_ values).
enum PenStyle : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4,
                      PS_NULL = 5, PS_INSIDEFRAME = 6 };

// One window of a record as the zoom history keeps it.
struct ZoomHistoryEntry {
    int32_t start = 0;  // NowStartData of the window
    int32_t end = 0;    // NowStartData + points - 1
    int32_t left = 0;   // ScreenDataLeft
    int32_t right = 0;  // ScreenDataRight
    friend bool operator==(const ZoomHistoryEntry&, const ZoomHistoryEntry&) = default;
};

// The rectangle at (x, y) of the given size, with left <= right and
// top <= bottom whatever the signs of the size.
inline RECT* MakeRect(RECT* out, int x, int y, int width, int height) {
    out->left = x;
    out->top = y;
    out->right = x + width;
    out->bottom = y + height;
    if (out->right < out->left) {
        int t = out->left;
        out->left = out->right;
        out->right = t;
    }
    if (out->bottom < out->top) {
        int t = out->top;
        out->top = out->bottom;
        out->bottom = t;
    }
    return out;
}
