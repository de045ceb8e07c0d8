// Appearance of a graph view: defaults, the shared profile sections Colors,
// Fonts, LineTypes, Options and Axises, and the property sheet's values.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "model/ChannelModel.h"
#include "platform/CProfile.h"
#include "platform/Numbers.h"
#include "views/core/CGraphViewState.h"

namespace {
// Serves both as the built-in font in SetDefaultAppearance and as the fallback text for a missing
// Fonts key, so it must stay in the form that StringToFont parses.
const char kDefaultFontText[] =
    "0013 0007 0000 0000 0400 000 000 000 134 001 002 002 034 Arial";

// A COLORREF holds its bytes as 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 is blue. The table has
// eight entries and is indexed by line number, so kMaxLines must not grow past it.
const COLORREF kDefaultLineColors[8] = {0x0000FF, 0xFF0000, 0x000000, 0x00FF00,
                                        0x966400, 0x640096, 0x009664, 0x649600};

// The position in this table is the index passed to Font(i): entry 2, UnitX, must name the font
// that Font(2) returns. Reordering only one of the two would load and save fonts under the wrong
// keys.
const char* const kFontKeys[8] = {"CoordX", "CoordY", "UnitX", "UnitY",
                                  "Cursor", "Stat",   "Mark",  "Note"};

// The text is upper-cased before the comparison, so "true" and "True" count as on. Other text,
// such as "1", "yes" or an empty value, reads as off rather than as the default, because def is
// only handed to the profile lookup.
bool ReadFlag(const std::string& section, const std::string& key, const char* def) {
    std::string text = GetProfileString(section, key, def);
    // The lambda takes an unsigned char because toupper is undefined for negative values, which a
    // plain char above 127 may become.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text == "TRUE";
}

// Writes the exact spelling that ReadFlag compares with, so a saved flag reads back unchanged.
const char* FlagText(BOOL on) { return on ? "TRUE" : "FALSE"; }

COLORREF ReadColor(const char* key, COLORREF def) {
    return static_cast<COLORREF>(GetProfileInt("Colors", key, static_cast<int>(def)));
}
}  // namespace

// Gives the constructor a usable look without touching the profile. LoadGraphSettings later
// replaces these colours, pens and fonts, so the colours here should agree with those in
// ProfileDefaults.
void CGraphViewState::SetDefaultAppearance() {
    ViewBackColor = 0xC0C0C0;
    GraphBackColor = 0xFFFFFF;
    GraphFrameColor = 0x000000;
    AxisColor = 0x800080;
    GridColor = 0x008080;
    ScaleColor = 0x400000;
    CoordXColor = 0x000000;
    CoordYColor = 0x000000;
    MarkColor = 0xFF0000;
    NoteColor = 0x000080;
    InfoBackColor = 0xFFFF00;
    InfoTextColor = 0xFF0000;
    m_crCursorValue = 0xC00000;
    Cursor1Color = 0x0000FF;
    Cursor2Color = 0xFF0000;
    for (int i = 0; i < kMaxLines; ++i) {
        LineColor[i] = kDefaultLineColors[i];
        LineWidth[i] = 1;
        LineStyle[i] = PS_SOLID;
    }
    for (int i = 0; i < kFontCount; ++i) StringToFont(kDefaultFontText, Font(i));
    // lfEscapement counts tenths of a degree, so 900 turns the text by 90 degrees and the Y unit
    // runs upwards along its axis. It is set after the loop because all fonts are filled from the
    // same text there.
    FontUnitY.lfEscapement = 900;
    FontUnitY.lfOrientation = 0;
    // Both derived values are rebuilt last: the count from the StatItem flags and the format
    // strings from the digits, as these members stand at this moment.
    CountStatItems();
    UpdateNumberFormats();
}

// Corrects the members themselves, so 9 becomes 7 and -1 becomes 0. UpdateNumberFormats clamps
// only local copies, so without this call an out-of-range value would still be saved or shown on
// the sheet.
void CGraphViewState::CheckDigits() {
    DigitsX = std::clamp(DigitsX, 0, 7);
    DigitsY = std::clamp(DigitsY, 0, 7);
}

void CGraphViewState::UpdateNumberFormats() {
    // The format strings are built from the digits; a value outside 0..7 would
    // make a format printf does not define.
    int dx = std::clamp(DigitsX, 0, 7);
    int dy = std::clamp(DigitsY, 0, 7);
    // The doubled percent sign survives as a single one: with dx = 2 the result is "%.2f". The
    // strings are cached, so each change of DigitsX or DigitsY needs another call.
    m_strFormatX = StrFormat("%%.%df", dx);
    m_strFormatY = StrFormat("%%.%df", dy);
}

// Recounts from zero, so it can be called any number of times. It has to follow a change of the
// StatItem flags, because the count is stored and not worked out on use.
void CGraphViewState::CountStatItems() {
    m_nStatItemCount = 0;
    for (int i = 0; i < kStatItems; ++i)
        if (StatItem[i]) ++m_nStatItemCount;
}

const GraphProfileDefaults& CGraphViewState::ProfileDefaults() const {
    // The initialiser is positional, so the values must follow the field order of
    // GraphProfileDefaults and its colour struct. Being static, the object is built once and the
    // returned reference stays valid after the call.
    static const GraphProfileDefaults kDefaults{
        {0xC0C0C0, 0xFFFFFF, 0x000000, 0x800080, 0x008080, 0x400000, 0x000000, 0x000000, 0xFF0000,
         0x000080, 0xFFFF00, 0xFF0000, 0xC00000, 0x0000FF, 0xFF0000,
         {kDefaultLineColors[0], kDefaultLineColors[1], kDefaultLineColors[2], kDefaultLineColors[3],
          kDefaultLineColors[4], kDefaultLineColors[5], kDefaultLineColors[6], kDefaultLineColors[7]}},
        "TRUE",
        "TRUE",
        "TRUE",
        {"TRUE", "TRUE", "FALSE", "FALSE", "FALSE"}};
    return kDefaults;
}

// Colours and pens come either from the active view or from the profile, never from a mixture of
// both. A null active selects the profile, and a missing key there falls back to ProfileDefaults
// or to the literal beside it.
int CGraphViewState::LoadGraphSettings(const CGraphViewState* active) {
    // A view that does not take over the active appearance is handled just like one opened with no
    // active view, so the test below needs only the pointer.
    if (!TakesActiveAppearance()) active = nullptr;
    const GraphProfileDefaults& d = ProfileDefaults();
    const GraphColorDefaults& dc = d.colors;
    if (active) {
        CoordXColor = active->CoordXColor;
        CoordYColor = active->CoordYColor;
        ViewBackColor = active->ViewBackColor;
        GraphFrameColor = active->GraphFrameColor;
        GraphBackColor = active->GraphBackColor;
        GridColor = active->GridColor;
        AxisColor = active->AxisColor;
        ScaleColor = active->ScaleColor;
        Cursor1Color = active->Cursor1Color;
        Cursor2Color = active->Cursor2Color;
        InfoBackColor = active->InfoBackColor;
        m_crCursorValue = active->m_crCursorValue;
        InfoTextColor = active->InfoTextColor;
        MarkColor = active->MarkColor;
        NoteColor = active->NoteColor;
        for (int i = 0; i < kMaxLines; ++i) {
            LineColor[i] = active->LineColor[i];
            LineWidth[i] = active->LineWidth[i];
            LineStyle[i] = active->LineStyle[i];
        }
        GridWidth = active->GridWidth;
        AxisWidth = active->AxisWidth;
        ScaleWidth = active->ScaleWidth;
        CursorWidth = active->CursorWidth;
        GridStyle = active->GridStyle;
        AxisStyle = active->AxisStyle;
        ScaleStyle = active->ScaleStyle;
        CursorStyle = active->CursorStyle;
    } else {
        ViewBackColor = ReadColor("View Back", dc.viewBack);
        GraphBackColor = ReadColor("Graph Back", dc.graphBack);
        GraphFrameColor = ReadColor("Graph Frame", dc.graphFrame);
        AxisColor = ReadColor("Axis", dc.axis);
        GridColor = ReadColor("Grid", dc.grid);
        ScaleColor = ReadColor("Scale", dc.scale);
        CoordXColor = ReadColor("Coordinate X", dc.coordX);
        CoordYColor = ReadColor("Coordinate Y", dc.coordY);
        MarkColor = ReadColor("Mark", dc.mark);
        NoteColor = ReadColor("Note", dc.note);
        InfoBackColor = ReadColor("Info Back", dc.infoBack);
        InfoTextColor = ReadColor("Info Text", dc.infoText);
        m_crCursorValue = ReadColor("Cursor Value", dc.cursorValue);
        Cursor1Color = ReadColor("Cursor 1", dc.cursor1);
        Cursor2Color = ReadColor("Cursor 2", dc.cursor2);
        for (int i = 0; i < kMaxLines; ++i) {
            LineColor[i] = ReadColor(StrFormat("Line%d", i).c_str(), dc.line[i]);
            LineWidth[i] = GetProfileInt("LineTypes", StrFormat("LineWidth%d", i), 1);
            // The fallback 0 equals PS_SOLID, the style that SetDefaultAppearance sets.
            LineStyle[i] = GetProfileInt("LineTypes", StrFormat("LineStyle%d", i), 0);
        }
        GridWidth = GetProfileInt("LineTypes", "GridWidth", 1);
        AxisWidth = GetProfileInt("LineTypes", "AxisWidth", 1);
        ScaleWidth = GetProfileInt("LineTypes", "ScaleWidth", 1);
        CursorWidth = GetProfileInt("LineTypes", "CursorWidth", 1);
        GridStyle = GetProfileInt("LineTypes", "GridStyle", 0);
        AxisStyle = GetProfileInt("LineTypes", "AxisStyle", 0);
        ScaleStyle = GetProfileInt("LineTypes", "ScaleStyle", 0);
        CursorStyle = GetProfileInt("LineTypes", "CursorStyle", 0);
    }
    // Fonts, options and digits always come from the profile.
    for (int i = 0; i < kFontCount; ++i) {
        LOGFONT* f = Font(i);
        // The structure is filled with the default font first, and the stored text is applied on
        // top of it. Swapping the two calls would lose the user's font.
        GetDefaultFont(f);
        StringToFont(GetProfileString("Fonts", kFontKeys[i], kDefaultFontText), f);
    }
    // Repeated after loading so that the Y unit stays vertical whatever the stored font text says.
    FontUnitY.lfEscapement = 900;
    FontUnitY.lfOrientation = 0;
    Grid = ReadFlag("Options", "Grid", d.grid);
    Stat = ReadFlag("Options", "Stat", d.stat);
    Legend = ReadFlag("Options", "Legend", d.legend);
    for (int i = 0; i < kStatItems; ++i)
        StatItem[i] = ReadFlag("Options", StrFormat("StatItem%d", i), d.statItems[i]);
    DigitsX = GetProfileInt("Axises", "DigitsX", 2);
    DigitsY = GetProfileInt("Axises", "DigitsY", 2);
    // A profile can hold any integer, so the digits are brought into 0..7 before the formats are
    // built from them.
    CheckDigits();
    CountStatItems();
    UpdateNumberFormats();
    return 1;
}

// Writes the keys that LoadGraphSettings reads, including the frame colour, which the property
// sheet does not carry. The sections are shared, so the last view saved decides what the next
// profile load sees.
int CGraphViewState::SaveGraphSettings() const {
    // Declared first so that its lifetime spans all the writes below; it ends when the function
    // returns.
    CProfileBatch batch;
    auto color = [](const char* key, COLORREF c) {
        WriteProfileInt("Colors", key, static_cast<int>(c));
    };
    color("View Back", ViewBackColor);
    color("Graph Back", GraphBackColor);
    color("Graph Frame", GraphFrameColor);
    color("Info Back", InfoBackColor);
    color("Axis", AxisColor);
    color("Grid", GridColor);
    color("Scale", ScaleColor);
    color("Coordinate X", CoordXColor);
    color("Coordinate Y", CoordYColor);
    color("Mark", MarkColor);
    color("Note", NoteColor);
    color("Info Text", InfoTextColor);
    color("Cursor Value", m_crCursorValue);
    color("Cursor 1", Cursor1Color);
    color("Cursor 2", Cursor2Color);
    for (int i = 0; i < kMaxLines; ++i) color(StrFormat("Line%d", i).c_str(), LineColor[i]);
    for (int i = 0; i < kFontCount; ++i)
        WriteProfileString("Fonts", kFontKeys[i], FontToString(*Font(i)));
    for (int i = 0; i < kMaxLines; ++i) {
        WriteProfileInt("LineTypes", StrFormat("LineWidth%d", i), LineWidth[i]);
        WriteProfileInt("LineTypes", StrFormat("LineStyle%d", i), LineStyle[i]);
    }
    WriteProfileInt("LineTypes", "GridWidth", GridWidth);
    WriteProfileInt("LineTypes", "AxisWidth", AxisWidth);
    WriteProfileInt("LineTypes", "ScaleWidth", ScaleWidth);
    WriteProfileInt("LineTypes", "CursorWidth", CursorWidth);
    WriteProfileInt("LineTypes", "GridStyle", GridStyle);
    WriteProfileInt("LineTypes", "AxisStyle", AxisStyle);
    WriteProfileInt("LineTypes", "ScaleStyle", ScaleStyle);
    WriteProfileInt("LineTypes", "CursorStyle", CursorStyle);
    WriteProfileString("Options", "Grid", FlagText(Grid));
    WriteProfileString("Options", "Stat", FlagText(Stat));
    WriteProfileString("Options", "Legend", FlagText(Legend));
    for (int i = 0; i < kStatItems; ++i)
        WriteProfileString("Options", StrFormat("StatItem%d", i), FlagText(StatItem[i]));
    WriteProfileInt("Axises", "DigitsX", DigitsX);
    WriteProfileInt("Axises", "DigitsY", DigitsY);
    return 1;
}

// Returns a snapshot by value, fonts included, so edits to it do not reach the view until
// ApplyGraphProperties is called.
GraphPropertyValues CGraphViewState::GetGraphProperties() const {
    GraphPropertyValues v;
    v.ViewBackColor = ViewBackColor;
    v.GraphBackColor = GraphBackColor;
    v.AxisColor = AxisColor;
    v.GridColor = GridColor;
    v.ScaleColor = ScaleColor;
    v.InfoBackColor = InfoBackColor;
    v.InfoTextColor = InfoTextColor;
    v.CoordXColor = CoordXColor;
    v.CoordYColor = CoordYColor;
    v.MarkColor = MarkColor;
    v.NoteColor = NoteColor;
    v.CursorValueColor = m_crCursorValue;
    v.Cursor1Color = Cursor1Color;
    v.Cursor2Color = Cursor2Color;
    for (int i = 0; i < kMaxLines; ++i) {
        v.LineColor[i] = LineColor[i];
        v.LineWidth[i] = LineWidth[i];
        v.LineStyle[i] = LineStyle[i];
    }
    for (int i = 0; i < kFontCount; ++i) v.Fonts[i] = *Font(i);
    v.GridWidth = GridWidth;
    v.AxisWidth = AxisWidth;
    v.ScaleWidth = ScaleWidth;
    v.CursorWidth = CursorWidth;
    v.GridStyle = GridStyle;
    v.AxisStyle = AxisStyle;
    v.ScaleStyle = ScaleStyle;
    v.CursorStyle = CursorStyle;
    v.Grid = Grid;
    v.Stat = Stat;
    v.Legend = Legend;
    v.StatItemCount = m_nStatItemCount;
    for (int i = 0; i < kStatItems; ++i) v.StatItem[i] = StatItem[i];
    v.ScaleType = ScaleType;
    v.TimeType = TimeType;
    v.CoordMaxY = CoordMaxY;
    v.CoordMinY = CoordMinY;
    v.CoordMaxX = CoordMaxX;
    v.CoordMinX = CoordMinX;
    v.DigitsX = DigitsX;
    v.DigitsY = DigitsY;
    return v;
}

// Takes the sheet's values into this view only. Nothing is written to the profile here; that is
// left to SaveGraphSettings.
int CGraphViewState::ApplyGraphProperties(const GraphPropertyValues& v, int statFontHeight) {
    // Colours (the frame colour is not on the sheet).
    ViewBackColor = v.ViewBackColor;
    GraphBackColor = v.GraphBackColor;
    AxisColor = v.AxisColor;
    GridColor = v.GridColor;
    ScaleColor = v.ScaleColor;
    InfoBackColor = v.InfoBackColor;
    InfoTextColor = v.InfoTextColor;
    CoordXColor = v.CoordXColor;
    CoordYColor = v.CoordYColor;
    MarkColor = v.MarkColor;
    NoteColor = v.NoteColor;
    m_crCursorValue = v.CursorValueColor;
    Cursor1Color = v.Cursor1Color;
    Cursor2Color = v.Cursor2Color;
    for (int i = 0; i < kMaxLines; ++i) LineColor[i] = v.LineColor[i];
    // Fonts.
    for (int i = 0; i < kFontCount; ++i) *Font(i) = v.Fonts[i];
    // The loop above copied whole LOGFONT structures, so a font picked on the sheet would
    // otherwise bring its own angle and lay the Y unit flat.
    FontUnitY.lfEscapement = 900;
    FontUnitY.lfOrientation = 0;
    // Pens.
    for (int i = 0; i < kMaxLines; ++i) {
        LineWidth[i] = v.LineWidth[i];
        LineStyle[i] = v.LineStyle[i];
    }
    GridWidth = v.GridWidth;
    AxisWidth = v.AxisWidth;
    ScaleWidth = v.ScaleWidth;
    CursorWidth = v.CursorWidth;
    GridStyle = v.GridStyle;
    AxisStyle = v.AxisStyle;
    ScaleStyle = v.ScaleStyle;
    CursorStyle = v.CursorStyle;
    // Statistic items.
    m_nStatItemCount = v.StatItemCount;
    if (v.Stat)
        for (int i = 0; i < kStatItems; ++i) StatItem[i] = v.StatItem[i];
    // Statistics switched on: the box goes to the graph's top right.
    if (!Stat && v.Stat) {
        m_trackerStat.m_nStyle = CRectTracker::solidLine;
        m_trackerStat.m_rect.top = 1;
        m_trackerStat.m_rect.right = m_nGraphRight;
        // With m_nGraphRight = 400 the box spans 299 to 400. In a graph narrower than 101 the left
        // edge stops at 0 instead of going negative.
        m_trackerStat.m_rect.left = std::max(0, m_nGraphRight - 101);
        // The top is 1, so the box is two font heights tall: a height of 16 gives a bottom of 33.
        m_trackerStat.m_rect.bottom = 2 * statFontHeight + 1;
        m_trackerStat.m_sizeMin = SIZE{50, 20};
        m_trackerStat.m_nHandleSize = 5;
    }
    // Options.
    Grid = v.Grid;
    Stat = v.Stat;
    Legend = v.Legend;
    // Coordinates.
    ScaleType = v.ScaleType;
    // Scale type 1 drops an earlier vertical zoom; for other types ZoomY keeps its value.
    if (ScaleType == 1) ZoomY = 1.0f;
    // A view without a time axis kind ignores the sheet's time type and keeps its own.
    if (HasTimeAxisKind()) TimeType = v.TimeType;
    CoordMaxY = v.CoordMaxY;
    CoordMinY = v.CoordMinY;
    CoordMaxX = v.CoordMaxX;
    CoordMinX = v.CoordMinX;
    DigitsX = v.DigitsX;
    DigitsY = v.DigitsY;
    // Sheet values are clamped like profile values, and the formats are rebuilt afterwards so that
    // the new digits take effect.
    CheckDigits();
    UpdateNumberFormats();
    return 1;
}
