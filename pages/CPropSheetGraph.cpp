/*
 * Puts five pages over one view state and collects their members into a single set of values. The
 * constructor makes the pages, adds them as tabs and fills them. Apply asks the coordinate page
 * first, then settles the statistic items, and only then passes the result of Values to the
 * caller's function. OK asks the same two pages in the same order before it closes the dialog. A
 * refusal by the coordinate page stops either path and brings that page to the front.
 */
#include "pages/CPropSheetGraph.h"

#include <QTabWidget>
#include <utility>

#include "pages/CPropPageColor.h"
#include "pages/CPropPageCoord.h"
#include "pages/CPropPageFont.h"
#include "pages/CPropPageLineType.h"
#include "pages/CPropPageOption.h"

CPropSheetGraph::CPropSheetGraph(CGraphViewState* view, ApplyFunction apply, QWidget* parent,
                                 int pixelsPerInch)
    : CPropertySheet(parent), m_apply(std::move(apply)) {
    m_pageColor = new CPropPageColor(view);
    m_pageFont = new CPropPageFont(view, nullptr, pixelsPerInch);
    m_pageLineType = new CPropPageLineType(view);
    m_pageOption = new CPropPageOption(view);
    m_pageCoord = new CPropPageCoord(view);
    AddPage(m_pageColor, "颜色");
    AddPage(m_pageFont, "字体");
    AddPage(m_pageLineType, "线形");
    AddPage(m_pageOption, "选项");
    AddPage(m_pageCoord, "坐标");
    // The pages must be tabs already: OnInitDialog selects one with setCurrentWidget, which needs
    // a widget that the tab control holds.
    OnInitDialog();
}

CPropSheetGraph::~CPropSheetGraph() = default;

void CPropSheetGraph::OnInitDialog() {
    // Every page gets its controls filled once, the colour page last and
    // shown first, unmodified.
    m_pageCoord->OnInitDialog();
    m_pageOption->OnInitDialog();
    m_pageLineType->OnInitDialog();
    m_pageFont->OnInitDialog();
    m_tabs->setCurrentWidget(m_pageColor);
    m_pageColor->OnPaint();
    m_pageColor->SetModified(false);
    FitAndCentre();
}

// Reads the pages' members and not their controls. The ticks of the statistic items reach
// m_bStatItem only in CheckStatItems, so a caller that needs the current ticks runs that first.
GraphPropertyValues CPropSheetGraph::Values() const {
    GraphPropertyValues v;
    const CPropPageColor& c = *m_pageColor;
    v.ViewBackColor = c.m_crViewBack;
    v.GraphBackColor = c.m_crGraphBack;
    v.AxisColor = c.m_crAxis;
    v.GridColor = c.m_crGrid;
    v.ScaleColor = c.m_crScale;
    v.InfoBackColor = c.m_crInfoBack;
    v.InfoTextColor = c.m_crInfoText;
    v.CoordXColor = c.m_crCoordX;
    v.CoordYColor = c.m_crCoordY;
    v.MarkColor = c.m_crMark;
    v.NoteColor = c.m_crNote;
    v.CursorValueColor = c.m_crCursorValue;
    v.Cursor1Color = c.m_crCursor1;
    v.Cursor2Color = c.m_crCursor2;
    for (int i = 0; i < 8; ++i) v.LineColor[i] = c.m_crLine[i];
    for (int i = 0; i < 8; ++i) v.Fonts[i] = m_pageFont->m_fonts[i];
    const CPropPageLineType& l = *m_pageLineType;
    for (int i = 0; i < 8; ++i) {
        v.LineWidth[i] = l.m_nLineWidth[i];
        v.LineStyle[i] = l.m_nLineStyle[i];
    }
    v.GridWidth = l.m_nGridWidth;
    v.AxisWidth = l.m_nAxisWidth;
    v.ScaleWidth = l.m_nScaleWidth;
    v.CursorWidth = l.m_nCursorWidth;
    v.GridStyle = l.m_nGridStyle;
    v.AxisStyle = l.m_nAxisStyle;
    v.ScaleStyle = l.m_nScaleStyle;
    v.CursorStyle = l.m_nCursorStyle;
    const CPropPageOption& o = *m_pageOption;
    v.Grid = o.m_bGrid;
    v.Stat = o.m_bStat;
    v.Legend = o.m_bLegend;
    v.StatItemCount = o.m_nStatItemCount;
    for (int i = 0; i < 5; ++i) v.StatItem[i] = o.m_bStatItem[i];
    const CPropPageCoord& k = *m_pageCoord;
    v.ScaleType = k.m_nScaleType;
    v.TimeType = k.m_nTimeType;
    v.CoordMaxY = k.m_fYMax;
    v.CoordMinY = k.m_fYMin;
    v.CoordMaxX = k.m_fXMax;
    v.CoordMinX = k.m_fXMin;
    v.DigitsX = k.m_nDigitsX;
    v.DigitsY = k.m_nDigitsY;
    return v;
}

bool CPropSheetGraph::OnApplyNow() {
    // This step may fail, so it comes before the others: after a refusal the other pages keep
    // their modified flags and m_apply is not called.
    if (!m_pageCoord->ApplyToView()) {
        m_tabs->setCurrentWidget(m_pageCoord);
        return false;
    }
    m_pageCoord->SetModified(true);
    // Must precede Values, since it can still set m_bStat to 0.
    m_pageOption->CheckStatItems();
    m_pageOption->SetModified(false);
    m_pageLineType->SetModified(false);
    m_pageFont->SetModified(false);
    m_pageColor->SetModified(false);
    if (m_apply) m_apply(Values());
    return true;
}

void CPropSheetGraph::accept() {
    // The pages' own OK: the coordinate page may refuse, then the sheet stays.
    if (!m_pageCoord->OnOK()) {
        m_tabs->setCurrentWidget(m_pageCoord);
        return;
    }
    // Reached only with accepted coordinates, so the message about missing statistic items does
    // not appear when the coordinate page keeps the sheet open.
    m_pageOption->OnOK();
    QDialog::accept();
}
