#pragma once
// The waveform graph view: a QWidget over the display-free view state
// (CGraphViewState, which holds every member the rest of the program reads
// and writes), adding the pens, brushes and fonts, the back-buffer image and
// the drawing. Everything is drawn into the view's own QImage by the render
// pipeline; paintEvent only copies that image to the window. The same
// drawing routines draw onto a printer's QPainter for a print job.
//
// Split by concern: CVQ6052View.cpp (creation, registration, title, size,
// painting, GDI objects), CVQ6052ViewDraw.cpp (render pipeline, frame and
// axes, curves, legend), CVQ6052ViewBoxes.cpp (cursor lines, readout and
// statistics boxes), CVQ6052ViewExport.cpp (save-data, text, Excel and MAT
// export and data-cut commands), CVQ6052ViewNav.cpp (zoom, steps, zoom history
// and the other window commands), CVQ6052ViewMouse.cpp (mouse, keys, context
// menu), CVQ6052ViewPrint.cpp (print jobs), CVQ6052ViewClipboard.cpp (copy,
// bitmap file, locate), CVQ6052ViewEdit.cpp (cursor edit, smoothing, data
// correction), CVQ6052ViewMarks.cpp (marks, notes, bookmarks and sampling
// marks: commands and overlays), CVQ6052ViewXY.cpp (the live X-Y trace and
// the X-Y record amount), CVQ6052ViewConstants.cpp (channel constants, pulse
// judgement, maximum statistics).
//
// Owns its image, its pens, brushes and fonts and (through the state) its
// line buffers. Threads: the widget itself belongs to the user-interface
// thread. A worker thread may call RenderScreen only while holding g_csData:
// it paints the image and queues a repaint, and never touches the widget or
// shows a message; RenderScreen takes g_csData itself, so the user-interface
// thread may call it too. paintEvent holds g_csData while it copies the image.
#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QWidget>
#include <functional>
#include <string>

#include "command/CCommandTarget.h"
#include "views/core/CGraphViewState.h"
#include "views/core/GdiBool.h"

class CDlgSignalSelect;
class CExportUi;
class CCmdUI;
struct CPrintInfo;
class QPrinter;
class CGraphDC;
class CVQ6052Doc;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QRubberBand;

// A print callback is being passed on to the other views.
extern BOOL g_bPrintAll;

class CVQ6052View : public QWidget, public CGraphViewState, public CCommandTarget {
    Q_OBJECT
public:
    // Runs the constructor's steps (first line, appearance, layout section,
    // record, data files, scales, live buffers) with the appearance of
    // activeView when it is a graph view. nullptr when the view must be
    // refused: it is made while sampling and its live buffers could not be
    // had (the frame is then not created).
    static CVQ6052View* CreateObject(const CGraphViewState* activeView = nullptr,
                                     QWidget* parent = nullptr);
    ~CVQ6052View() override;

    // Window creation: enters the view in g_pViews under g_csData. 0, also
    // when 8 views are registered already (then it is not entered); -1 when
    // registering failed.
    int OnCreate();
    // The registered views of this view's kind, in registry order, into out
    // (kMaxGraphViews entries; what GetPeerViews gives): here the graph
    // views. A window kind with a registry of its own answers with it.
    // Under g_csData where a worker may change the registries.
    virtual int GetRegisteredPeers(CVQ6052View** out) const;
    // Whether this is an overview window (IsOverviewView).
    virtual bool IsOverview() const { return false; }
    // The document's title from the project and the lines.
    int UpdateTitle();
    void OnInitialUpdate();
    CVQ6052Doc* GetDocument() const { return m_pDocument; }
    void SetDocument(CVQ6052Doc* doc) { m_pDocument = doc; }

    // ---- render pipeline ----
    // Draws the whole graph into the back-buffer image of the client size and
    // queues a repaint (target: also copies the image there). FALSE when the
    // image could not be made; the window keeps its old picture.
    BOOL RenderScreen(QPainter* target = nullptr);
    // The live picture while recording, a worker's call with g_csData held
    // (or the user-interface thread's; it takes the lock itself). When only
    // new samples came since the last picture - the same window, scales,
    // cursors and appearance, the curves longer to the right - only the
    // graph's columns they change are drawn again, each pixel as a whole new
    // picture draws it, and only they are repainted; otherwise the whole
    // picture is drawn as RenderScreen draws it. Nothing is drawn when
    // nothing came.
    BOOL RenderLive();
    // The whole picture as RenderScreen draws it, into a new image of the
    // window's size; the window's own picture, and what RenderLive knows of
    // it, stay as they are (a picture drawn in part is judged by it). Null
    // when the image could not be made. Takes g_csData.
    QImage DrawWholePicture();
    // Live pictures drawn whole and drawn in part so far.
    int64_t LiveWholeCount() const { return m_nLiveWhole; }
    int64_t LivePartCount() const { return m_nLivePart; }
    // The same sequence straight onto a printer painter, with the print
    // scales and offsets the print job set.
    BOOL RenderForPrint(QPainter* printer);
    // A copy of the back buffer, taken under g_csData.
    QImage GetImage() const;
    // After a change of the channel parameters: the per-line factors and full
    // scales again (with a recorded project under review, its data's range
    // too) and the picture redrawn at once. User-interface thread; takes
    // g_csData for the change.
    int RefreshScales();

    // ---- pieces of the picture (device pixels times the print scales) ----
    int DrawGraphFrame(CGraphDC* dc);
    int DrawAxes(CGraphDC* dc);
    int DrawFullRecordAxes(CGraphDC* dc);
    int DrawCurves(CGraphDC* dc);
    int DrawFullRecordCurves(CGraphDC* dc);
    int DrawRosetteCurves(CGraphDC* dc);
    // The live X-Y display while recording (CVQ6052ViewXY.cpp): the whole
    // ring of every pair, oldest to newest.
    int DrawXYFull(CGraphDC* dc);
    // The samples of every pair that arrived since the last call, drawn on
    // dc or (nullptr) onto the view's picture, which is then shown. Called by
    // the sampling thread after each read while it holds g_csData.
    BOOL DrawXYIncrement(CGraphDC* dc = nullptr);
    BOOL DrawLegend(CGraphDC* dc);
    BOOL DrawMarks(CGraphDC* dc);
    BOOL DrawNotes(CGraphDC* dc);
    BOOL DrawBookmarks(CGraphDC* dc);
    BOOL DrawSamplingMarks(CGraphDC* dc);
    BOOL DrawCursors(CGraphDC* dc);
    BOOL DrawCursorReadout(CGraphDC* dc);
    BOOL DrawStatisticsBox(CGraphDC* dc);
    // The tracker's frame (solid or dotted line style).
    void DrawTracker(CGraphDC* dc, const CRectTracker& tracker);

    // The X-Y cursor's pixel from CursorData_XY. (The cursor values, the
    // statistics, the peak and valley search and the box texts are the
    // state's: ComputeCursorValues, ComputeStatistics, FindPeakIndex, ...)
    void ComputeXYCursor();

    // ---- GDI objects ----
    int CreateGdiObjects() override;
    int DeleteGdiObjects() override;
    // Print support: fonts scaled with the picture (the smaller print scale)
    // and put back to their screen sizes.
    void ScaleFontsForPrint();
    void RestoreFonts();

    QPen m_penGrid;
    QBrush m_brushViewBack, m_brushGraphBack;
    QPen m_penLine[kMaxLines];
    QFont m_font[kFontCount];

    // ---- save and export commands (CVQ6052ViewExport.cpp) ----
    void OnSaveAsText();
    void OnSaveAsExcel();
    void OnSaveAsMat();
    void OnCutData();
    void OnUpdateSaveAsText(CCmdUI* cmdUI);
    void OnUpdateSaveAsExcel(CCmdUI* cmdUI);
    void OnUpdateSaveAsMat(CCmdUI* cmdUI);
    void OnUpdateCutData(CCmdUI* cmdUI);
    // The file dialogs, wait cursor and library calls of these commands
    // (nullptr: the Qt ones); their own dialogs run through DoModal. Returns
    // the previous one. Tests install their own; user-interface thread only.
    static CExportUi* SetExportUi(CExportUi* ui);

    // ---- window commands (CVQ6052ViewNav.cpp) ----
    // Zoom, steps, zoom history, automatic scale, default and full-record
    // windows, the active curve; each ends with the repaint and the status
    // panes. User-interface thread; they take g_csData around buffer changes.
    void OnZoomInX();
    void OnZoomOutX();
    void OnZoomInY();
    void OnZoomOutY();
    void OnZoomRefMax();
    void OnZoomRefMin();
    void OnZoomRefBoth();
    void OnBigStepLater();
    void OnSmallStepLater();
    void OnBigStepEarlier();
    void OnSmallStepEarlier();
    void OnMoveAll();
    void OnUndo();
    void OnRedo();
    void OnAutoScale();
    void OnRestoreDefault();
    void OnCurve(int line);
    void OnFullRecord();
    void OnFileSave();
    void OnFileSaveAs();
    void OnRepaintMessage();
    void OnUpdateZoomInX(CCmdUI* cmdUI);
    void OnUpdateZoomOutX(CCmdUI* cmdUI);
    void OnUpdateZoomInY(CCmdUI* cmdUI);
    void OnUpdateZoomOutY(CCmdUI* cmdUI);
    void OnUpdateStepLater(CCmdUI* cmdUI);
    void OnUpdateStepEarlier(CCmdUI* cmdUI);
    void OnUpdateMoveAll(CCmdUI* cmdUI);
    void OnUpdateUndo(CCmdUI* cmdUI);
    void OnUpdateRedo(CCmdUI* cmdUI);
    void OnUpdateAutoScale(CCmdUI* cmdUI);
    void OnUpdateRestoreDefault(CCmdUI* cmdUI);
    void OnUpdateCurve(CCmdUI* cmdUI);
    void OnUpdateFullRecord(CCmdUI* cmdUI);
    static void OnUpdateDisabled(CCmdUI* cmdUI);
    static void OnUpdateNoChange(CCmdUI* cmdUI);
    static void OnUpdateNotWhileSampling(CCmdUI* cmdUI);
    // The state's window move plus the repaint and the status panes.
    int ReloadFromStart() override;
    // The state's move of every registered view (g_pViews), each repainted.
    using CGraphViewState::MoveAllViews;
    BOOL MoveAllViews();
    // Block count, current block and window width into the main frame's
    // panes 61452..61454; FALSE without a main frame or a pane.
    BOOL UpdateStatusPanes();
    // This view's cursors copied into the other registered views, which are
    // repainted (nothing when coupling is off or in peak mode).
    void SyncCursorsToViews();
    // MessageBeep(MB_OK); counted in m_nBeeps.
    void MessageBeep();
    int m_nBeeps = 0;

    // ---- mouse and keys (CVQ6052ViewMouse.cpp) ----
    void OnLButtonDown(Qt::KeyboardModifiers flags, POINT point);
    void OnLButtonUp(Qt::KeyboardModifiers flags, POINT point);
    void OnLButtonDblClk(Qt::KeyboardModifiers flags, POINT point);
    void OnMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers flags, POINT point);
    // key: a Qt key; keypad: the key came from the numeric keypad.
    void OnKeyDown(int key, bool keypad);
    // The view's context menu with its items' states (the caller shows it
    // and owns it); its items send their commands to this view.
    QMenu* BuildContextMenu();
    // The in-place editor of a mark or note text (nullptr when none).
    QPlainTextEdit* m_editText = nullptr;

    // ---- marks, notes, bookmarks and sampling marks (CVQ6052ViewMarks.cpp) ----
    // The commands end with a repaint; a refused add or toggle beeps. The
    // tables are kept by CGraphViewMarks. User-interface thread.
    void OnAddMark();
    void OnClearMarks();
    void OnAddNote();
    void OnClearNotes();
    void OnDeleteMark();
    void OnDeleteNote();
    void OnToggleBookmark();
    void OnNextBookmark();
    void OnPrevBookmark();
    void OnClearBookmarks();
    void OnShowSamplingMarks();
    void OnNextSamplingMark();
    void OnPrevSamplingMark();
    void OnUpdateAddMark(CCmdUI* cmdUI);
    void OnUpdateClearMarks(CCmdUI* cmdUI);
    void OnUpdateAddNote(CCmdUI* cmdUI);
    void OnUpdateClearNotes(CCmdUI* cmdUI);
    void OnUpdateGoBookmark(CCmdUI* cmdUI);
    void OnUpdateClearBookmarks(CCmdUI* cmdUI);
    void OnUpdateShowSamplingMarks(CCmdUI* cmdUI);
    void OnUpdateNextSamplingMark(CCmdUI* cmdUI);
    void OnUpdatePrevSamplingMark(CCmdUI* cmdUI);
    int HitTestMark(int x, int y) const;
    int HitTestNote(int x, int y) const;
    BOOL DeleteMarkAt(int index);
    BOOL DeleteNoteAt(int index);
    BOOL DeleteBookmarkAt(int index);
    BOOL InsertBookmark(int sample);
    // The window centred on bookmark `index` (on the project's recorded
    // sampling mark `index`), reloaded, repainted, status panes refreshed.
    BOOL GoToBookmark(int index);
    BOOL GoToSamplingMark(int index);
    // Called when the channel set or the sampling parameters change: no
    // valid data, no marks, notes or bookmarks; repainted.
    BOOL FreeMarksAndNotes();
    // Keeps a dragged box's top-left corner inside the client area.
    void ClampTrackerRect(POINT* topLeft) const;
    // The mouse cursor over a box (the moving cursor); FALSE over no box,
    // where the default cursor is restored.
    BOOL OnSetCursor(POINT point);

    // ---- printing (CVQ6052ViewPrint.cpp) ----
    // One print job puts every graph view the page layout chooses onto one
    // page; the view whose command started it passes each callback on to the
    // other registered views (g_bPrintAll, m_nPrintGuard). User-interface
    // thread only, never while sampling.
    // The print dialog; FALSE when the user cancelled.
    BOOL OnPreparePrinting(CPrintInfo* info);
    void OnBeginPrinting(QPainter* dc, CPrintInfo* info);
    void OnPrint(QPainter* dc, CPrintInfo* info);
    void OnEndPrinting(QPainter* dc, CPrintInfo* info);
    // The printer picture while a job runs, else the screen picture.
    void OnDraw(QPainter* dc);
    // Which registered views print, where, and the print area (this view's).
    BOOL PreparePrintLayout();
    // The three callbacks on one page of dc's device.
    void PrintJob(QPainter* dc, CPrintInfo* info);
    // A job on the printer (its page and the screen measures).
    void RunPrintJob(QPrinter* printer, bool preview);
    void OnFilePrint();
    void OnFilePrintPreview();

    // ---- signal selection (CVQ6052ViewSignal.cpp) ----
    // Command 32777: dialog 148, then the new lines with their files,
    // buffers and scales, and the repaint.
    void OnSignalSelect();

    // ---- graph property sheet (CVQ6052ViewProperties.cpp) ----
    // Command 32773: the sheet over this view; OK applies its pages, saves
    // them to the profile and rescales. Opening it marks the view's
    // properties applied, also when it is cancelled.
    void OnGraphProperties();
    // What the sheet's Apply (and OK) does with its values: into the view
    // under g_csData, into the profile, rescaled and repainted.
    std::function<void(const GraphPropertyValues&)> PropertySheetApply();

    // ---- clipboard, bitmap and locate (CVQ6052ViewClipboard.cpp) ----
    void OnEditCopy();
    void OnUpdateEditCopy(CCmdUI* cmdUI);
    void OnSaveBitmap();
    void OnLocateData();
    void OnUpdateReviewCommand(CCmdUI* cmdUI);

    // ---- data editing, smoothing and correction (CVQ6052ViewEdit.cpp) ----
    // The commands that change the open project's data files; the dialogs
    // run through DoModal (a test scripts them with SetModalDialogHook).
    // User-interface thread; the correction takes g_csData around the
    // channel records.
    void OnEditData();
    void OnSmooth();
    void OnDataCorrect();
    void OnUpdateEditData(CCmdUI* cmdUI);
    void OnUpdateSmooth(CCmdUI* cmdUI);
    void OnUpdateDataCorrect(CCmdUI* cmdUI);

    // ---- X-Y record amount (CVQ6052ViewXY.cpp) ----
    void OnXYMore();
    void OnXYLess();
    void OnUpdateXYMore(CCmdUI* cmdUI);
    void OnUpdateXYLess(CCmdUI* cmdUI);

    // ---- channel constants, pulse judgement, maximum statistics
    // (CVQ6052ViewConstants.cpp); the dialogs work on the main frame's values.
    void OnConstants();
    void OnPulseJudge();
    void OnMaxStatistics();
    void OnUpdateConstants(CCmdUI* cmdUI);
    void OnUpdatePulseJudge(CCmdUI* cmdUI);

    // The last drawing error, when one was caught while rendering on a worker
    // thread (no message box is shown there).
    std::string m_strLastDrawError;

protected:
    CVQ6052View(QWidget* parent);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void RegisterNavCommands();
    void RegisterMarkCommands();
    // Runs a window change and its ending (repaint, status panes).
    void FinishWindowChange();
    int CursorTextHeight() const;
    void FinishInPlaceEdit();
    bool BeginBoxDrag(CRectTracker* tracker, POINT point);
    void ClampBoxToClient(CRectTracker* tracker);
    CRectTracker* m_pDraggedBox = nullptr;  // the box a press is moving
    POINT m_ptBoxGrab;                      // where the press took it
    RECT m_rcBoxStart;
    QRubberBand* m_pRubberBand = nullptr;   // the zoom band while Ctrl-dragging
    void RegisterExportCommands();
    void RegisterEditCommands();
    void RegisterPrintCommands();
    void RegisterClipboardCommands();
    void RegisterSignalCommands();
    void RegisterPropertyCommands();
    void ApplyPropertyValues(const GraphPropertyValues& values);
    void RegisterXYCommands();
    void RegisterConstantsCommands();
    void StrokeXYPairs(CGraphDC* dc, bool increment);
    void StepXYAmount(bool more);
    // The dialog's result into the view (under g_csData): a message to show
    // once the lock is left, or the frame to close.
    void ApplySignalSelection(const CDlgSignalSelect& dlg, std::string* message, bool* closeFrame);
    // Shows a caught drawing error: a warning box on the user-interface
    // thread (after the lock is left), a note in m_strLastDrawError elsewhere.
    void ReportDrawError(const std::string& text);
    void ShowPendingDrawError();
    void RenderInto(CGraphDC* dc, bool print);
    // The whole picture into the back buffer (g_csData held); false when the
    // image could not be made. Notes what the picture shows for RenderLive.
    bool PaintWholeImage();
    // What decides a live picture besides the samples: the window, scales,
    // cursors, lines and appearance, the replacements of shown samples and
    // what only an overview has, flattened into numbers.
    void TakeLiveSignature(std::vector<int64_t>* out) const;
    // The repaint of r (or of everything) on the widget's own thread.
    void QueueRepaint(const QRect* r);
    QPen CurvePen(int line) const;
    AxisTextMetrics MeasureAxisText(CGraphDC* dc) const;
    int DrawAxisLayout(CGraphDC* dc, bool fullRecord);
    void StrokePoints(CGraphDC* dc, const std::vector<POINT>& points);
    BOOL DrawTextBox(CGraphDC* dc, CRectTracker* tracker, const std::vector<std::string>& lines,
                     const QFont& font, COLORREF textColor, int textIndentDivisor);

    CVQ6052Doc* m_pDocument = nullptr;
    QImage m_image;
    std::string m_strPendingError;
    std::vector<POINT> m_points;  // reused curve points (no allocation per render once grown)
    std::vector<CurveOp> m_ops;
    // What the back buffer shows: its signature and the last sample drawn
    // (-1: not a picture that live samples may be added to).
    std::vector<int64_t> m_liveSignature, m_liveSignatureNow;
    int m_nLivePictureRight = -1;
    // While a live picture is drawn in part: the pixel column left of which
    // the curves need not be drawn (-1: the whole curves).
    int m_nLiveFromColumn = -1;
    int64_t m_nLiveWhole = 0, m_nLivePart = 0;
};
