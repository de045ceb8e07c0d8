#pragma once
// The display-free half of a graph view: every member that the main frame,
// the worker threads, the property sheet and the dialogs read and write
// directly (the members the layout file keeps carry the name of their layout
// key, the others m_ names), and the computations on them: construction from
// the profile, the layout section and the project's data files; appearance
// settings and their profile sections; line scales, display range, origins
// and pixel factors; the graph rectangle, the logical mapping and the geometry
// of frame, grid, ticks and axis labels; the data-file paths, the per-line
// buffers, the shown window and the full-record envelope; and the curve points
// the painter strokes.
//
// The Qt widget CVQ6052View derives from this class and adds the pens, fonts,
// brushes, the back-buffer image and the painting; the overview view derives
// from it too and differs by m_nCompressPoints (the 1024 of the graph view:
// screen points, block length and X extent) and the hooks below.
//
// Ownership: the view owns its line buffers (allocated by AllocLineBuffers,
// freed by FreeLineBuffers and the destructor), its mark, note and bookmark
// tables and its data files (open only inside LoadScreenData and the editing
// commands).
//
// Threads: the user-interface thread owns the object. The sampling and
// playback threads write the live members (m_pRawData and m_pVirtualData
// contents, m_nXYNewest, cursor 1, NowStartData, m_bDataValid), allocate and
// free the buffers and take curve points only while holding g_csData; the
// user-interface thread holds g_csData whenever it frees or reallocates the
// buffers or changes the line set of a registered view. Nothing here takes the
// lock itself except the window commands' reloads (ReloadScreenData,
// ToggleFullRecord), which run on the user-interface thread; nothing here
// shows a message box except OpenDataFiles and the constructor's header
// check, which run on the user-interface thread.
#include <cstdint>
#include <string>
#include <vector>

#include "acquisition/CGraphViewSink.h"
#include "model/LayoutViewRecord.h"
#include "platform/CFile.h"
#include "platform/LogFont.h"
#include "views/core/CGraphMapping.h"
#include "views/core/CLineValues.h"
#include "views/core/CRectTracker.h"
#include "views/core/GraphAxisLayout.h"
#include "views/core/GraphPropertyValues.h"
#include "views/core/GraphTypes.h"

class CIniFile;

// The colours a view takes when the profile or a layout section has no key
// for them.
struct GraphColorDefaults {
    COLORREF viewBack, graphBack, graphFrame, axis, grid, scale, coordX, coordY, mark, note,
        infoBack, infoText, cursorValue, cursor1, cursor2;
    COLORREF line[8];
};

// The profile defaults of a view's appearance (sections Colors and Options).
struct GraphProfileDefaults {
    GraphColorDefaults colors;
    const char* grid;
    const char* stat;
    const char* legend;
    const char* statItems[5];
};

class CGraphViewState : public CGraphViewSink {
public:
    static constexpr int kMaxLines = 8;
    static constexpr int kEnvelopeColumns = 1024;
    static constexpr int kLiveBufferBlocks = 20;  // live buffers: 20 x 1024 samples
    static constexpr int kMaxMarks = 8;
    static constexpr int kMaxNotes = 8;
    static constexpr int kMaxBookmarks = 64;
    static constexpr int kZoomHistorySize = 100;
    static constexpr int kFontCount = 8;
    static constexpr int kStatItems = 5;
    // The widest window the X zoom allows (ZoomX >= 1/256 of 1024 points).
    static constexpr float kMinZoomX = 1.0f / 256.0f;
    static constexpr float kMaxZoomX = 64.0f;
    static constexpr float kMinZoomY = 0.125f;
    static constexpr float kMaxZoomY = 64.0f;
    // X-Y windows in units of the block length.
    static constexpr float kMinDataMultipleXY = 0.0625f;
    static constexpr float kMaxDataMultipleXY = 1024.0f;
    // The widest shown window, in blocks: what the horizontal zoom-out reaches
    // from its smallest zoom (a layout file may ask for no more).
    static constexpr int kMaxWindowBlocks = 512;

    // The view's first construction step: every member at its default. The
    // logical Y extent comes from the host's largest AD base.
    explicit CGraphViewState(int compressPoints = 1024);
    virtual ~CGraphViewState();
    CGraphViewState(const CGraphViewState&) = delete;
    CGraphViewState& operator=(const CGraphViewState&) = delete;

    // Steps 2 to 11 of the view's construction: first line, window defaults,
    // appearance (copied from activeView when it is a graph view), layout
    // section, record size, data files and first window, scales, live buffers.
    // registeredViews is g_nViewCount at this moment. Returns 1, or 0 when the
    // view must be refused: it is created while sampling and its live buffers
    // could not be had. A recorded project whose files are missing or
    // unreadable still gives 1 (the view shows no data, m_bDataValid 0).
    int Construct(const CGraphViewState* activeView, int registeredViews);

    // ---- appearance (graph appearance settings) ----
    // From activeView's colours and pens when given, else from the profile;
    // fonts, options, statistic items and digits always from the profile.
    int LoadGraphSettings(const CGraphViewState* activeView);
    int SaveGraphSettings() const;
    // The property sheet's values; statFontHeight is the text height of the
    // statistics font (for placing the box when statistics are switched on).
    int ApplyGraphProperties(const GraphPropertyValues& sheet, int statFontHeight);
    GraphPropertyValues GetGraphProperties() const;
    // Makes and deletes the pens, brushes and fonts; the base only keeps
    // m_bGdiCreated, the Qt view makes the objects.
    virtual int CreateGdiObjects();
    virtual int DeleteGdiObjects();
    void UpdateNumberFormats();
    void CountStatItems();

    // ---- scales, range and mapping ----
    int InitLineScales();
    int ComputeExtremes(int start, int count);
    int ComputeAutoRange();
    int RoundCoordinateRange();
    int ComputeYRange();
    int ComputeOrigins();
    int ComputePixelFactors();
    // The graph rectangle from a new client rectangle (on every resize;
    // the cursor pixels follow from their indices; boxes keep their place
    // relative to the graph unless the main frame is creating a view).
    void OnSize(const RECT& client);
    virtual void PlaceStatBox(const RECT& client);
    // The logical mapping of the graph (what PrepareGraphDC sets on a DC).
    CGraphMapping PrepareGraphMapping() const;
    // Mouse column to buffer index and back, through the mapping.
    int PixelToIndex(int pixelX) const;
    int IndexToPixel(int index) const;
    int CursorDataToScreen();
    // Frame and grid; ticks, labels and unit texts of the normal and the
    // full-record axes; all in device pixels times the print scales.
    GraphFrameGeometry GetFrameGeometry() const;
    GraphAxisLayout BuildAxisLayout(bool fullRecord, const AxisTextMetrics& metrics);

    // ---- statistics and extreme search ----
    // Per-line maximum, minimum, mean and RMS about the mean over the shown
    // window (between the cursors in dual mode), and the active line's five
    // box values. Nothing is computed while sampling in sampling mode 2.
    virtual int ComputeStatistics();
    // Buffer index of the first largest (smallest) value of the active line
    // in start..start+count-1, by exact value; start itself when count <= 0
    // or the range holds no sample.
    int FindPeakIndex(int start, int count) const;
    int FindValleyIndex(int start, int count) const;
    // The value of line i at buffer index k that the search compares: the
    // line value (the overview compares raw counts).
    virtual float SearchValue(int line, int k) const { return LineValue(line, k); }

    // ---- cursors ----
    // Cursor command ids of the view.
    static constexpr int kIdCursorSync = 32788;
    static constexpr int kIdCursorSingle = 32789;
    static constexpr int kIdCursorDual = 32790;
    static constexpr int kIdCursorPeak = 32791;
    static constexpr int kIdCursorValley = 32792;
    static constexpr int kIdCursorReadout = 32864;
    struct CommandState {
        bool enabled = false;
        bool checked = false;
    };
    // The mode commands (32789..32792): the current mode turns off, any other
    // turns on with its readout box and start positions. textHeight is the
    // text height of the cursor font. Returns 1 when the view must repaint.
    int OnCursorMode(int id, int textHeight);
    int OnCursorReadout(int textHeight);
    void OnCursorSync() { CursorSync = !CursorSync; }
    CommandState GetCursorCommandState(int id) const;
    int CursorScreenToData();
    // Pixel column of each absolute sample index (-1 outside the shown
    // window); 0 for count <= 0, writing nothing.
    int DataToScreenX(const int* samples, int* pixels, int count) const;
    void CursorToPixel() { CursorPosX1 = IndexToPixel(CursorDataPosX1); }
    // Peak mode only: readout box, cursor 1 and its values back to the start,
    // then the peak of the shown window again. 1 when it acted.
    int ResetPeakCursor(int textHeight);
    // Copies this view's cursors into the other views of the registry
    // (views[0..count-1], in registry order; a null entry ends the walk).
    // Each view it changed is added to changed (when given) for a repaint.
    int SyncCursorsAllViews(CGraphViewState* const* views, int count,
                            std::vector<CGraphViewState*>* changed = nullptr);
    // The readout values and texts.
    void ComputeCursorValues();
    // The factor of the X readings in the readout box (torsion mode: the
    // linear coefficient of the first pulse-counting channel).
    virtual float CursorReadoutXFactor() const;
    std::vector<std::string> CursorReadoutLines() const;
    std::vector<std::string> StatisticsLines() const;

    // ---- windows ----
    // Brings the shown window into the buffers' rules: left 0, right beyond
    // left, the width within the zoom limits; then, when the record size is
    // known (toRecord), inside the record of m_nTotalPoints samples. Width,
    // point count, block and Y-t zoom follow.
    void NormalizeWindow(bool toRecord);
    // After the record changed its size: the window normalised into it (its
    // start moved back when needed) and the cursors kept on their samples
    // where the window still holds them, else at its nearer end.
    void FitWindowToRecord();
    // After the record was cut to blockCount blocks of totalPoints samples:
    // the first 1024 samples shown again, unzoomed. Nothing is reloaded; the
    // caller fits and reloads the views.
    void ResetRangeToRecord(int blockCount, int totalPoints);
    float ZoomXForWindow() const;  // m_nCompressPoints / (right - left), never a division by 0

    // ---- zoom, steps, history and window moves (CGraphViewZoom.cpp) ----
    // What a window command asks of the view afterwards.
    enum WindowCommandResult : int {
        kWindowKept = 0,   // nothing changed
        kWindowMoved = 1,  // the window (or the item) changed: repaint
        kWindowBeep = 2,   // refused at the record's end: beep only
    };
    // One horizontal zoom step of the Y-t display (out: the window doubles,
    // else halves), the buffers reloaded and the cursors following; *beeped
    // (when given) is set when the window was cut at the record's end. FALSE
    // only when something failed inside.
    BOOL StepZoomX(BOOL out, BOOL* beeped = nullptr);
    // The vertical zoom by the Y-zoom reference; kWindowMoved when it changed
    // anything.
    int StepZoomY(BOOL in);
    // 0 ZOOMMAX, 1 ZOOMMIN, 2 ZOOMAND: the chosen one set, the others clear.
    void SetZoomReference(int which);
    // Steps of the record (big: the window width, small: a quarter of it).
    // kWindowMoved sets NowStartData and CurrentBlock; the caller then moves
    // the window (ReloadFromStart or MoveAllViews).
    int StepLater(bool big);
    int StepEarlier(bool big);
    // One block up (earlier) or down (later), as the arrow keys move.
    int StepBlock(bool later);
    // Normalises the window after NowStartData was changed, resets the
    // history, reloads the buffers, rescales when automatic and searches the
    // peak or valley cursor again. 0 when the reload failed. The view adds
    // the repaint and the status panes.
    virtual int ReloadFromStart();
    // ReloadFromStart here, then every other view of the registry (a null
    // entry ends the walk) gets this view's NowStartData and its own
    // ReloadFromStart. 0 without action when m_bDataValid is clear.
    int MoveAllViews(CGraphViewState* const* views, int count);
    // Frees and allocates the line buffers (holding g_csData for that), names
    // the files and loads the window; a failure frees the buffers, clears
    // m_bDataValid and sets ZoomY to 1.
    int ReloadScreenData();
    int RescaleIfAuto();
    void Rescale();
    // Undo (back) and redo through the zoom history; kWindowMoved when the
    // shown entry changed (the buffers are reloaded, the cursors keep their
    // pixel columns).
    int StepZoomHistory(bool back);
    // Rewrites entry 0 from the shown window when the history is at entry 0
    // (before the first zoom).
    void RecordHistoryStart();
    // The rubber-band zoom between two mouse columns: kWindowKept when the
    // band is 5 samples wide or less; else the window is zoomed and recorded
    // (not beyond the last entry) and the buffers reloaded (0 in
    // *reloaded when that failed).
    int ZoomToPixels(int x1, int x2, int* reloaded = nullptr);
    // The default window: the first 1024 samples (or the whole shorter
    // record), ZoomY and DataMultiple_XY 1, reloaded, the cursors on the
    // samples at their columns; the history stays.
    int RestoreDefaultWindow();
    // Automatic scaling on or off, saved to the profile, then Rescale.
    void ToggleAutoScale();
    // Full-record display on or off; reloads the window or the envelope.
    void ToggleFullRecord();
    // The command states of the window commands. registeredViews is
    // g_nViewCount, measureTime the main frame's fixed measuring time.
    CommandState GetWindowCommandState(int id, int registeredViews, bool measureTime) const;

    // ---- mouse and keys on the graph (CGraphViewZoom.cpp) ----
    // Window index (0 = first shown sample) of a mouse column.
    int PixelToWindowIndex(int pixelX) const { return PixelToIndex(pixelX) - ScreenDataLeft; }
    // A press in the graph without Ctrl: the single cursor, or the nearer of
    // the dual cursors (cursor 2 on a tie), moves to the column. 1 when a
    // cursor moved.
    int PressCursorAt(int pixelX);
    // A drag: the selected cursor follows the column. 1 when one moved.
    int DragCursorTo(int pixelX);
    // Left and Right keys (X-Y: the X-Y cursor; Y-t: the chosen cursor of
    // modes 1 and 2). kWindowBeep at an end, kWindowMoved when it moved.
    int MoveCursorByKey(bool right);
    // Keypad 1..4: cursor choice in modes 1 and 2, else the active line.
    int OnKeypad(int n);
    // The line whose legend square holds the point, -1 for none.
    int LegendLineAt(POINT pt) const;

    // ---- what the recording and the playback hand the view (CGraphViewFeed.cpp) ----
    void TakeLiveFrame(const LiveViewFrame& frame) override;
    void PrepareForPlayback() override;
    bool AllocPlaybackBuffers() override;
    void FreePlaybackBuffers() override;
    void SetPlaybackValid(bool valid) override;
    void TakePlaybackBlock(const PlaybackViewBlock& block) override;
    void SetPlaybackStart(int nowStart) override;
    void EndPlayback(int currentBlock, int nowStart) override;
    bool ReloadAfterPlayback() override;

    // ---- line data files and buffers ----
    int BuildDataFilePaths();
    // The header of line i's data file, read when the view's lines are
    // (re)read. A measured line's file must carry its own channel's header,
    // which goes into that channel's record; a rosette result carries the
    // header of its group's first gauge and is only checked for being
    // readable: its values are stored floats that no record converts.
    enum LineHeaderResult {
        kLineHeaderTaken,
        kLineHeaderUnreadable,    // missing, short or naming no channel
        kLineHeaderOtherChannel,  // names another channel: damaged or foreign
    };
    LineHeaderResult ReadLineHeader(int line, int* namedChannel = nullptr);
    // What the user is told of a header naming another channel: the file,
    // the channel it names and the line's channel.
    std::string OtherChannelHeaderText(int line, int namedChannel) const;

    // Opens every line's file read-only (forWriting: read-write, for the
    // editing commands). A missing or unopenable file is reported, the files
    // opened before it are closed, and 0 is returned.
    int OpenDataFiles(bool forWriting = false);
    int CloseDataFiles();
    int AllocLineBuffers();
    int FreeLineBuffers();
    int LoadScreenData();
    int BuildFullRecordEnvelope();
    // Bytes per sample of the lines' files: 2 for measured, 4 otherwise.
    int SampleSize() const;
    int LiveBufferLength() const { return m_nCompressPoints * kLiveBufferBlocks; }
    // The value of line i at buffer index k (measured lines converted and
    // corrected, virtual and rosette lines as stored).
    float LineValue(int line, int k) const;
    // The same values for the loops over buffer indexes first..last of line.
    CLineValues LineValues(int line, int first, int last) const;
    // A raw or stored envelope value of line i as a curve value.
    float EnvelopeValue(int line, float stored) const;

    // ---- curve points (what DrawCurves and its variants stroke) ----
    enum CurveOpKind : uint8_t { kMoveTo, kLineTo, kSetPixel };
    struct CurveOp {
        int x;
        int y;
        CurveOpKind op;
    };
    // Y-t line i over ScreenDataLeft..ScreenDataRight in device pixels times
    // the print scales. Samples that fall into one pixel column are reduced to
    // their first, smallest, largest and last row, which paints the same
    // pixels; so a window of any width costs one pass and a few points per
    // column. Empty when there is nothing to draw (left >= right, no buffer).
    // from > ScreenDataLeft (a start of a run, see CurveRunStartAtOrBefore):
    // only the points from that run on, exactly as they stand at the end of
    // the whole list, the first of them the move-to point.
    void BuildLineCurve(int line, std::vector<POINT>* points, int from = -1) const;
    // The first sample of the run of the Y-t curves that lies in the last
    // pixel column at or left of x, when that run is not the first one; else
    // ScreenDataLeft (the whole curve). Needs the column factors
    // ComputeCurvePixelX took and positive factors, as the live display has.
    int CurveRunStartAtOrBefore(int x) const;
    // X-Y pair (line i as X, line i + 1 as Y).
    void BuildXYCurve(int line, std::vector<POINT>* points) const;
    // Full-record envelope of line i: a stroke per column from its minimum
    // to its maximum, joined to the next column's minimum.
    void BuildFullRecordCurve(int line, std::vector<CurveOp>* ops) const;
    // The pixel factors the curve drawing uses.
    void ComputeCurvePixelX();
    void ComputeFullRecordPixelX();
    int FullRecordColumns() const;
    // A recorded record's envelope: the samples of one column, so that the
    // whole record fits into kEnvelopeColumns columns (its last one may hold
    // fewer), and the columns the record fills.
    int64_t FullRecordSamplesPerColumn() const;
    int FullRecordPlannedColumns() const;

    // ---- X-Y record mode (CGraphViewXY.cpp) ----
    // The ring of a live X-Y trace: the live buffers while recording, else
    // one block.
    int XYRingLength() const;
    // The point of the pair line/line + 1 at buffer index k.
    POINT XYPoint(int line, int k) const;
    // The live trace's new part: the point at m_nXYLastDrawn, then every
    // sample up to m_nXYNewest (through the ring's wrap). Empty when nothing
    // arrived. The caller moves m_nXYLastDrawn on.
    void BuildXYIncrement(int line, std::vector<POINT>* points) const;
    // The whole ring while recording, from its oldest sample to its newest.
    void BuildXYRingCurve(int line, std::vector<POINT>* points) const;
    // The record amount doubled (more) or halved; kWindowMoved when the
    // window changed (the caller reloads the buffers), kWindowKept outside
    // the X-Y display or at a limit.
    int StepDataMultipleXY(bool more);
    CommandState GetXYCommandState(bool more) const;

    // ---- layout section ----
    // Reads section "View<index>" of the layout file at path. 0 when path is
    // empty or the section has no positive LineCount (then nothing after it is
    // read and the view keeps the lines it was constructed with); 1 otherwise.
    // Counts, indexes, ranges and line channels from the file are checked.
    int LoadLayout(const std::string& path, int index);
    virtual int LoadLayout(const CIniFile& ini, int index);
    // The further checks of a window made from a layout file (not a project's):
    // starts at the record's beginning, no marks, notes or bookmarks. Returns 1.
    int ValidateLayout();
    // The members the layout file keeps; the frame adds its placement.
    LayoutViewRecord GetLayoutRecord() const;
    // Releases marks and notes (counts 0).
    void ClearMarksAndNotes();

    // ---- title ----
    virtual std::string BuildTitle(bool projectOpen, const std::string& projectName) const;

    // ================= members =================
    float m_fFullFirst[kMaxLines][kEnvelopeColumns];
    float m_fFullMax[kMaxLines][kEnvelopeColumns];
    float m_fFullMin[kMaxLines][kEnvelopeColumns];
    float m_fFullLast[kMaxLines][kEnvelopeColumns];  // last value of each column
    int m_nFullColumnCount = 0;  // columns of the envelope that hold samples
    BOOL m_bFullRecord = 0;
    int LineType = 1;
    std::string YBHShowType = "ε1";
    float* m_pRosetteData[kMaxLines] = {};
    int m_nXYNewest = 0;
    int m_nMarginTop = 15, m_nMarginLeft = 65, m_nMarginRight = 25, m_nMarginBottom = 25;
    int m_nGraphLeft = 0, m_nGraphRight = 0, m_nGraphTop = 0, m_nGraphBottom = 0;
    int m_nGraphWidth = 0, m_nGraphHeight = 0;
    int m_nOriginY = 0, m_nOriginX = 0;
    BOOL m_bSized = 0;
    int m_nLogXMax = 1023, m_nLogXMin = 0, m_nLogYMax = 0, m_nLogYMin = 0;
    float m_fYMax = 5000.0f, m_fYMin = -5000.0f, m_fXMax = 1023.0f, m_fXMin = 0.0f;
    float m_fPixelX = 1.0f, m_fPixelY = 1.0f;
    COLORREF CoordXColor, CoordYColor, ViewBackColor, GraphFrameColor, GraphBackColor, GridColor,
        AxisColor, ScaleColor, Cursor1Color, Cursor2Color, InfoBackColor, m_crCursorValue,
        InfoTextColor, MarkColor, NoteColor;
    LOGFONT FontCoordX, FontCoordY, FontUnitX, FontUnitY, FontCursor, FontStat, FontMark, FontNote;
    int LineWidth[kMaxLines];
    int GridWidth = 1, AxisWidth = 1, ScaleWidth = 1, CursorWidth = 1;
    int LineStyle[kMaxLines];
    int GridStyle = 0, AxisStyle = 0, ScaleStyle = 0, CursorStyle = 0;
    BOOL Grid = 1, Stat = 1, Legend = 1;
    BOOL m_bGdiCreated = 0;
    int LineCount = 1;
    int DrawMode = 0;
    int XYIsSameX = 0;
    int LineData[kMaxLines] = {};
    COLORREF LineColor[kMaxLines];
    int16_t* m_pRawData[kMaxLines] = {};
    float* m_pVirtualData[kMaxLines] = {};
    int m_nBufferLength = 0;  // samples each line buffer holds (0: none)
    std::string m_strDataPath[kMaxLines];
    CFile m_fileData[kMaxLines];
    float m_fVoltsPerCount[kMaxLines];
    float m_fStrainPerCount[kMaxLines];
    float m_fFullScale[kMaxLines];
    int m_nActiveLine = 0;
    int CursorNumber = 1;
    BOOL CursorSync = 0;
    int CursorPosX1 = 0, CursorPosX2 = 0;
    int m_nCursorPixelY1[kMaxLines] = {}, m_nCursorPixelY2[kMaxLines] = {};
    int CursorDataPosX1 = 0, CursorDataPosX2 = 0;
    float m_fCursorX1 = 0.0f, m_fCursorX2 = 0.0f;
    float m_fCursorY1[kMaxLines] = {}, m_fCursorY2[kMaxLines] = {};
    POINT m_ptXYCursor;
    float m_fXYCursorX = 0.0f, m_fXYCursorY = 0.0f;
    int CursorData_XY = 0;
    float m_fXYCursorTime = 0.0f;
    float DataMultiple_XY = 1.0f;
    float m_fLineMax[kMaxLines] = {}, m_fLineMin[kMaxLines] = {}, m_fLineMean[kMaxLines] = {},
          m_fLineRms[kMaxLines] = {};
    BOOL m_bCursor1Selected = 0, m_bCursor2Selected = 0;
    int m_nBlockCount = 0;
    int m_nTotalPoints = 1024;
    int CurrentBlock = 0;
    int m_nPoints = 1024;
    int NowStartData = 0;
    int ScreenDataLeft = 0, ScreenDataRight = 1023;
    int m_nWindowWidth = 1024;
    int ScaleType = 0;
    float CoordMaxY = 5000.0f, CoordMinY = -5000.0f, CoordMaxX = 5000.0f, CoordMinX = -5000.0f;
    int DigitsX = 2, DigitsY = 2;
    std::string m_strFormatX = "%.2f", m_strFormatY = "%.2f";
    float ZoomX = 1.0f, ZoomY = 1.0f;
    BOOL m_bDataValid = 0;
    // Times samples already in the buffers were replaced while recording (a
    // copied overview series, a new block of virtual values): a live picture
    // is drawn in part only over samples it drew before unchanged.
    int64_t m_nSamplesReplaced = 0;
    // Record sample of the first value of the virtual block an overview of
    // virtual lines shows (-1: none yet).
    int64_t m_nVirtualBlockFirst = -1;
    CRectTracker m_trackerCursor;
    CRectTracker m_trackerStat;
    int m_nStatItemCount = 0;
    float m_fStatValue[kStatItems] = {};
    BOOL StatItem[kStatItems] = {1, 1, 0, 0, 0};
    int MarkCount = 0, NoteCount = 0;
    int MarkPoint[kMaxMarks] = {};
    CRectTracker m_pMarkTrackers[kMaxMarks];
    std::string MarkText[kMaxMarks];
    CRectTracker m_pNoteTrackers[kMaxNotes];
    std::string NoteText[kMaxNotes];
    std::string m_strEditText;
    int m_nEditMark = -1, m_nEditNote = -1;
    int BookmarkPoint[kMaxBookmarks] = {};
    int BookmarkCount = 0;
    int CurrentBookmark = 0;
    BOOL m_bPrinting = 0;
    float m_fPrintScaleX = 1.0f, m_fPrintScaleY = 1.0f;
    BOOL m_bTimeInSeconds = 0;
    BOOL m_bPrintThisView = 0;
    int m_nPrintAreaWidth = 0, m_nPrintAreaHeight = 0;
    RECT m_rcPrint;
    int m_nPrintWidth = 0, m_nPrintHeight = 0;
    int m_nPrintOffsetX = 0, m_nPrintOffsetY = 0;
    int m_nPrintRank = 0;
    int m_nPrintRows = 0;
    int m_nPrintRow = 0;  // this view's row on the page, 0 the top one
    BOOL m_nPrintGuard = 0;
    int m_nXYLastDrawn = 0;
    int m_nSavedFontWidth[kFontCount] = {}, m_nSavedFontHeight[kFontCount] = {};
    POINT m_ptDragStart, m_ptDragEnd, m_ptButtonUp;
    BOOL m_bRubberBand = 0;
    int m_nZoomHistoryCount = 1, m_nZoomHistoryIndex = 0;
    ZoomHistoryEntry m_zoomHistory[kZoomHistorySize];
    int m_bShowSamplingMarks = 0, m_nCurrentSamplingMark = 0;
    BOOL MoveAll = 0;
    BOOL ZOOMMAX = 0, ZOOMMIN = 0, ZOOMAND = 1;
    int m_nSelectedMark = -1, m_nSelectedNote = -1;
    BOOL m_bPropertiesApplied = 0;
    int CalibrationType = 1;
    BOOL m_bButtonHeld = 0, m_bKeyHeld = 0;
    int m_nSmoothTimes = 0;
    RECT m_rcClient;
    int TimeType = 0;
    // Points per curve of this view: 1024 for the graph view (screen points,
    // block length, logical X extent); the overview sets its own.
    int m_nCompressPoints = 1024;

    // The eight fonts in member order (CoordX, CoordY, UnitX, UnitY, Cursor,
    // Stat, Mark, Note).
    LOGFONT* Font(int i);
    const LOGFONT* Font(int i) const;

protected:
    // What the overview does differently.
    virtual void ReportMissingDataFile(const std::string& path);
    virtual void ReportUnopenableDataFile(const std::string& path);
    // The defaults of the layout section's colours.
    virtual const GraphColorDefaults& LayoutColorDefaults() const;
    // The defaults of the profile's appearance, and whether a new view takes
    // the active graph view's colours and pens instead.
    virtual const GraphProfileDefaults& ProfileDefaults() const;
    virtual bool TakesActiveAppearance() const { return true; }
    // The second construction step: the lines of a new view, registeredViews being
    // the count of views of its kind registered now.
    virtual void ChooseFirstLines(int registeredViews);
    // Whether naming the data files already fails for a missing one.
    virtual bool PathsRequireFiles() const { return true; }
    // The statistics box of a layout window (its left below 1).
    virtual void CheckLayoutStatBox();
    // Value and unit text of the X labels of the Y-t display (tick u of 0..10,
    // before the X zoom): seconds from the record's start, or pulses.
    virtual double TimeAxisValue(int u) const;
    virtual std::string TimeAxisUnit() const;
    // The X value of a span of samples from the record's start, in the unit
    // of the Y-t display's X axis (seconds, or pulses).
    double SamplesToAxisValue(double samples) const;
    // Whether the view has a time-axis kind (TimeType): the property sheet
    // sets it and its value 1 writes the X labels as clock times.
    virtual bool HasTimeAxisKind() const { return true; }
    // Whether the Y-t and X-Y curves are drawn only with valid data.
    virtual bool CurvesNeedValidData() const { return true; }
    // What decides the picture besides the members every view has (the
    // overview's compression, which its X labels show), appended to out.
    virtual void AddPictureInputs(std::vector<int64_t>* out) const { (void)out; }
    // Whether virtual lines only grow to the right while recording, as the
    // overview's current block does, so their live picture may be drawn in
    // part.
    virtual bool VirtualLinesGrowLive() const { return false; }
    // Torsion display with the pulse channel on the X axis.
    virtual bool IsPulseAxis() const;
    // Whether the cursor readings count samples instead of time (xyTime: the
    // X-Y cursor's time); torsion mode, for the Y-t X only with lines that are
    // not virtual.
    virtual bool CursorCountsSamples(bool xyTime) const;
    // The raw count a value typed for one sample of line becomes (the single
    // cursor's edit); false when no count gives it. The graph view inverts the
    // channel's whole conversion (neighbour chooses between two roots).
    virtual bool EditedValueToRaw(int line, float value, short neighbour, int16_t* raw) const;

private:
    bool HasXYPair(int line) const;
    void AppendXYIndices(int line, int first, int last, int ring, std::vector<POINT>* points) const;
    void SetDefaultAppearance();
    void ResetEnvelope();
    // Every line must name an active channel, an existing virtual channel or a
    // defined rosette group of the view's kind.
    void CheckLineData();
    bool IsLineDataValid(int value) const;
    void CheckCursorIndexes();
    void CheckFixedRanges();
    void CheckDigits();
    void PlaceStatBoxAtRightEdge();
    // Every line's header (ReadLineHeader); the message of the first line
    // refused, empty when all were taken.
    std::string ReadLineHeaders();
    int ReadEnvelopeLine(int line, int64_t totalSamples, int columns, int64_t samplesPerColumn);
    float MeasuredLineValue(int line, int16_t raw) const;
    int LineChannel(int line) const;
    std::string LineUnit(int line) const;
    std::string ActiveUnit() const;
    std::string FormatXLabel(double value) const;
};

// Whole tens for the automatic and symmetric scales.
double RoundUpScaleLimit(double a);
double RoundDownScaleLimit(double a);
// "%1.2e" shortened to mantissa and the last two exponent digits.
std::string FormatShortExp(double value);
