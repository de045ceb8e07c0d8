// Creation, registration, title, size and painting of the graph view, and its
// pens, brushes and fonts.
#include "views/graph/CVQ6052View.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "model/RunState.h"
#include "platform/MessageBox.h"
#include "views/core/CGraphViewHost.h"
#include "views/graph/CVQ6052Doc.h"
#include "views/graph/ViewRegistry.h"
#include "widgets/draw/CGraphDC.h"

CVQ6052View::CVQ6052View(QWidget* parent) : QWidget(parent), CGraphViewState(1024) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    RegisterExportCommands();
    RegisterNavCommands();
    RegisterMarkCommands();
    RegisterEditCommands();
    RegisterPrintCommands();
    RegisterClipboardCommands();
    RegisterSignalCommands();
    RegisterPropertyCommands();
    RegisterXYCommands();
    RegisterConstantsCommands();
}

CVQ6052View* CVQ6052View::CreateObject(const CGraphViewState* activeView, QWidget* parent) {
    auto* view = new CVQ6052View(parent);
    int ok;
    {
        // Buffers are made while the worker threads may walk the registry.
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        ok = view->Construct(activeView, g_nViewCount);
    }
    if (!ok) {
        delete view;
        return nullptr;
    }
    return view;
}

CVQ6052View::~CVQ6052View() {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    // Normally the frame has removed the view already; a view destroyed
    // without its frame's close must not stay in the registry.
    for (int i = 0; i < g_nViewCount; ++i) {
        if (g_pViews[i] == this) {
            RemoveRegistryEntry(g_pViews, &g_nViewCount, i);
            break;
        }
    }
    if (m_bGdiCreated) DeleteGdiObjects();
    ClearMarksAndNotes();
    FreeLineBuffers();
}

int CVQ6052View::OnCreate() {
    if (g_nViewCount >= kMaxGraphViews) return 0;
    try {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        g_pViews[g_nViewCount] = this;
        ++g_nViewCount;
    } catch (const std::exception&) {
        VQMessageBox("系统资源不足，无法继续建立新窗口", MsgButtons::Ok, MsgIcon::Error);
        return -1;
    }
    return 0;
}

void CVQ6052View::OnInitialUpdate() { UpdateTitle(); }

int CVQ6052View::GetRegisteredPeers(CVQ6052View** out) const {
    return CopyRegistryEntries(g_pViews, g_nViewCount, kMaxGraphViews, out);
}

int CVQ6052View::UpdateTitle() {
    CGraphViewHost& host = GetGraphViewHost();
    const std::string title = BuildTitle(host.IsProjectOpen(), host.GetProjectName());
    if (m_pDocument)
        m_pDocument->SetTitle(title);
    else
        setWindowTitle(QString::fromStdString(title));
    return 1;
}

// ------------------------------------------------------------ GDI objects

int CVQ6052View::CreateGdiObjects() {
    m_penGrid = MakeGdiPen(GridStyle, GridWidth, GridColor);
    m_brushViewBack = QBrush(ToQColor(ViewBackColor));
    m_brushGraphBack = QBrush(ToQColor(GraphBackColor));
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    for (int i = 0; i < lines; ++i) {
        int w = LineWidth[i];
        if (m_bPrinting && w >= 2) w *= 3;
        m_penLine[i] = MakeGdiPen(LineStyle[i], w, LineColor[i]);
    }
    for (int i = 0; i < kFontCount; ++i) m_font[i] = MakeGdiFont(*Font(i));
    return CGraphViewState::CreateGdiObjects();
}

int CVQ6052View::DeleteGdiObjects() {
    m_penGrid = QPen();
    m_brushViewBack = m_brushGraphBack = QBrush();
    for (auto& pen : m_penLine) pen = QPen();
    for (auto& font : m_font) font = QFont();
    return CGraphViewState::DeleteGdiObjects();
}

void CVQ6052View::ScaleFontsForPrint() {
    for (int i = 0; i < kFontCount; ++i) {
        m_nSavedFontWidth[i] = Font(i)->lfWidth;
        m_nSavedFontHeight[i] = Font(i)->lfHeight;
    }
    if (m_fPrintScaleX == 1.0f && m_fPrintScaleY == 1.0f) return;
    // The text grows with the picture it belongs to, by the smaller of the
    // two print scales: on paper a label, a unit or a box text then takes at
    // most the share of the view it takes on the screen, in either
    // direction, and stays beside its tick instead of running into the
    // neighbouring window. (The turned Y-unit font needs no exchange of its
    // width and height under one factor.)
    const double f = std::min(m_fPrintScaleX, m_fPrintScaleY);
    if (!(f > 0.0)) return;
    auto scaled = [f](int v) { return static_cast<int>(std::lround(v * f)); };
    for (int i = 0; i < kFontCount; ++i) {
        LOGFONT* font = Font(i);
        font->lfWidth = scaled(font->lfWidth);
        font->lfHeight = scaled(font->lfHeight);
    }
}

void CVQ6052View::RestoreFonts() {
    for (int i = 0; i < kFontCount; ++i) {
        Font(i)->lfWidth = m_nSavedFontWidth[i];
        Font(i)->lfHeight = m_nSavedFontHeight[i];
    }
}

// ------------------------------------------------------------ window

void CVQ6052View::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        OnSize(RECT{0, 0, width(), height()});
    }
    RenderScreen();
}

void CVQ6052View::paintEvent(QPaintEvent* event) {
    bool stale;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        stale = m_image.isNull() || m_image.width() != width() || m_image.height() != height();
    }
    if (stale) {
        {
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            OnSize(RECT{0, 0, width(), height()});
        }
        RenderScreen();
    }
    QPainter p(this);
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    if (m_image.isNull())
        p.fillRect(event->rect(), ToQColor(ViewBackColor));
    else
        p.drawImage(event->rect(), m_image, event->rect());
}

void CVQ6052View::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The status panes show the window that has the focus.
    UpdateStatusPanes();
}

int CVQ6052View::RefreshScales() {
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        InitLineScales();
        if (GetGraphViewHost().IsProjectOpen() && !g_bPlayback) {
            ComputeYRange();
            ComputePixelFactors();
        }
    }
    // The picture is the back buffer: a repaint alone would show the old
    // scale until the next command draws the window.
    RenderScreen();
    return 1;
}

QImage CVQ6052View::GetImage() const {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    return m_image.copy();
}
