// Print jobs of the graph views: the print, preview and page-layout steps of
// the callbacks, and their fan-out from the view whose command started the
// job to every other registered view. The page arithmetic is CPrintLayout's;
// the drawing is the render pipeline's RenderForPrint with the print scales.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>
#include <mutex>
#include <vector>

#include "command/CCmdUI.h"
#include "command/CommandIds.h"
#include "model/RunState.h"
#include "views/core/CPrintLayout.h"
#include "views/graph/CGraphFrameHost.h"
#include "views/graph/CPrintInfo.h"
#include "views/graph/CVQ6052Doc.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/CViewOutputUi.h"
#include "views/graph/ViewRegistry.h"
#include "widgets/draw/CGraphDC.h"

BOOL g_bPrintAll = 0;

namespace {
constexpr int kUnitXFont = 2;  // the X-unit font of the view's eight fonts

// The registered views of self's kind: an overview prints with the overviews.
std::vector<CVQ6052View*> RegisteredViews(const CVQ6052View* self) {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    std::vector<CVQ6052View*> views;
    CVQ6052View* peers[kMaxGraphViews];
    const int n = GetPeerViews(self, peers);
    for (int i = 0; i < n; ++i)
        if (peers[i]) views.push_back(peers[i]);
    return views;
}

void SetFramePrinting(bool on) {
    if (CGraphFrameHost* frame = GetGraphFrameHost()) frame->SetPrinting(on);
}

RECT ScreenRect(const QWidget* w) {
    const QPoint p = w->mapToGlobal(QPoint(0, 0));
    return RECT{p.x(), p.y(), p.x() + w->width(), p.y() + w->height()};
}

// The view of the MDI child that is active in the view's area (the current
// one when the program's window is not in front); nullptr when there is none.
CVQ6052View* ActiveView(const CVQ6052View* view, bool* maximised) {
    *maximised = false;
    auto* sub = qobject_cast<QMdiSubWindow*>(view->parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area) return nullptr;
    QMdiSubWindow* active = area->activeSubWindow();
    if (!active) active = area->currentSubWindow();
    if (!active) return nullptr;
    *maximised = active->isMaximized();
    return qobject_cast<CVQ6052View*>(active->widget());
}

std::string TitleOf(const CVQ6052View* view) {
    if (CVQ6052Doc* doc = view->GetDocument()) return doc->GetTitle();
    return view->windowTitle().toStdString();
}

PrintPageGeometry PageOf(const CVQ6052View* view, const CPrintInfo* info) {
    return ComputePrintPage(info->m_nPageWidth, info->m_nPageHeight, info->m_nScreenHeight,
                            info->m_nCaptionHeight, view->m_nPrintAreaWidth, view->m_nPrintAreaHeight,
                            view->m_nPrintRows);
}

// Passes a callback on to every registered view that is not passing one on
// itself; only the first view of a job does (g_bPrintAll clear).
template <typename Callback>
void FanOut(CVQ6052View* self, Callback callback) {
    self->m_nPrintGuard = 1;
    if (!g_bPrintAll) {
        g_bPrintAll = 1;
        for (CVQ6052View* other : RegisteredViews(self))
            if (other != self && !other->m_nPrintGuard) callback(other);
        g_bPrintAll = 0;
    }
    self->m_nPrintGuard = 0;
}
}  // namespace

void CVQ6052View::RegisterPrintCommands() {
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

BOOL CVQ6052View::PreparePrintLayout() {
    const std::vector<CVQ6052View*> views = RegisteredViews(this);
    for (CVQ6052View* v : views) v->m_bPrintThisView = 0;
    bool maximised = false;
    CVQ6052View* active = ActiveView(this, &maximised);
    int activeIndex = -1;
    std::vector<PrintLayoutView> rects;
    for (size_t i = 0; i < views.size(); ++i) {
        if (views[i] == active) activeIndex = static_cast<int>(i);
        const RECT r = ScreenRect(views[i]);
        rects.push_back(PrintLayoutView{r, r});
    }
    const PrintLayoutResult layout =
        ComputePrintLayout(rects, activeIndex, maximised, GetViewOutputUi().CaptionHeight());
    if (!layout.ok) return FALSE;
    for (size_t i = 0; i < views.size(); ++i) {
        CVQ6052View* v = views[i];
        v->m_bPrintThisView = layout.print[i];
        v->m_nPrintRank = layout.rank[i];
        if (!layout.print[i]) continue;
        v->m_rcPrint = layout.rcPrint[i];
        v->m_nPrintWidth = layout.width[i];
        v->m_nPrintHeight = layout.height[i];
        v->m_nPrintRow = layout.row[i];
    }
    m_nPrintAreaWidth = layout.areaWidth;
    m_nPrintAreaHeight = layout.areaHeight;
    m_nPrintRows = layout.rows;
    return TRUE;
}

BOOL CVQ6052View::OnPreparePrinting(CPrintInfo*) {
    CViewOutputUi& ui = GetViewOutputUi();
    return ui.RunPrintDialog(this, ui.Printer()) ? TRUE : FALSE;
}

void CVQ6052View::OnBeginPrinting(QPainter* dc, CPrintInfo* info) {
    SetFramePrinting(true);
    m_bPrinting = 1;
    PreparePrintLayout();
    if (!m_bPrintThisView) return;
    const PrintPageGeometry page = PageOf(this, info);
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        m_fPrintScaleX = page.scaleX;
        m_fPrintScaleY = page.scaleY;
        // Fonts and pens for the paper: the fonts by the layout's factors,
        // the wide line pens with their print widths.
        if (m_bGdiCreated) DeleteGdiObjects();
        ScaleFontsForPrint();
        CreateGdiObjects();
    }
    FanOut(this, [&](CVQ6052View* other) { other->OnBeginPrinting(dc, info); });
}

void CVQ6052View::OnPrint(QPainter* dc, CPrintInfo* info) {
    if (!m_bPrintThisView) return;
    const PrintPageGeometry page = PageOf(this, info);
    {
        // A playback thread that paints this view's screen picture meanwhile
        // would put the screen scales back between here and the drawing.
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        m_fPrintScaleX = page.scaleX;
        m_fPrintScaleY = page.scaleY;
        const PrintViewPlacement at = ComputePrintPlacement(page, m_rcPrint, m_nPrintWidth, m_nPrintRow);
        {
            CGraphDC gdc(dc);
            gdc.SelectPen(MakeGdiPen(PS_SOLID, 1, RGB(0, 0, 0)));
            if (!g_bPrintAll) {
                // The page's frame on its outermost device pixels (the
                // device's width and height themselves lie just outside it).
                const int r = page.pageWidth - 1, b = page.pageHeight - 1;
                gdc.MoveTo(0, 0);
                gdc.LineTo(r, 0);
                gdc.LineTo(r, b);
                gdc.LineTo(0, b);
                gdc.LineTo(0, 0);
            }
            gdc.SelectFont(m_font[kUnitXFont]);
            gdc.TextOut(at.titleX, at.captionTop, TitleOf(this), RGB(0, 0, 0));
            gdc.MoveTo(at.left, at.ruleY);
            gdc.LineTo(at.ruleRight, at.ruleY);
        }
        m_nPrintOffsetX = at.left;
        m_nPrintOffsetY = at.pictureTop;
        OnDraw(dc);
    }
    FanOut(this, [&](CVQ6052View* other) { other->OnPrint(dc, info); });
}

void CVQ6052View::OnEndPrinting(QPainter* dc, CPrintInfo* info) {
    if (!m_bPrintThisView) {
        // A view the layout left out was switched to printing by the job's
        // start: it draws for the screen again, with its screen pens.
        m_bPrinting = 0;
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        m_bPrinting = 0;
        if (m_bGdiCreated) DeleteGdiObjects();
        RestoreFonts();
        CreateGdiObjects();
        m_nPrintOffsetX = m_nPrintOffsetY = 0;
        m_fPrintScaleX = m_fPrintScaleY = 1.0f;
    }
    SetFramePrinting(false);
    FanOut(this, [&](CVQ6052View* other) { other->OnEndPrinting(dc, info); });
}

void CVQ6052View::OnDraw(QPainter* dc) {
    if (m_bPrinting)
        RenderForPrint(dc);
    else
        RenderScreen(dc);
}

void CVQ6052View::PrintJob(QPainter* dc, CPrintInfo* info) {
    OnBeginPrinting(dc, info);
    OnPrint(dc, info);
    OnEndPrinting(dc, info);
    // Every view shows its screen picture again.
    for (CVQ6052View* v : RegisteredViews(this)) v->RenderScreen();
}

void CVQ6052View::RunPrintJob(QPrinter* printer, bool preview) {
    if (!printer) return;
    QPainter painter;
    if (!painter.begin(printer)) return;
    CViewOutputUi& ui = GetViewOutputUi();
    CPrintInfo info;
    info.m_nPageWidth = printer->width();
    info.m_nPageHeight = printer->height();
    info.m_nScreenHeight = ui.ScreenHeight();
    info.m_nCaptionHeight = ui.CaptionHeight();
    info.m_bPreview = preview;
    PrintJob(&painter, &info);
    painter.end();
}

void CVQ6052View::OnFilePrint() {
    CPrintInfo info;
    if (!OnPreparePrinting(&info)) return;
    RunPrintJob(GetViewOutputUi().Printer(), false);
}

void CVQ6052View::OnFilePrintPreview() {
    // An earlier job that ended half way may have left a guard or the
    // fan-out flag set; the preview starts clean so it passes every callback on.
    g_bPrintAll = 0;
    for (CVQ6052View* v : RegisteredViews(this)) v->m_nPrintGuard = 0;
    CViewOutputUi& ui = GetViewOutputUi();
    ui.RunPrintPreview(this, ui.Printer(), [this](QPrinter* printer) { RunPrintJob(printer, true); });
}
