/*
 * Ties 22 colours, their buttons and their labels together by one index from 0 to 21. kSwatches
 * maps it to a control id and label, Color to the member that holds the value, and m_swatch to the
 * button. The constructor copies the view's colours before it paints, and a click changes only the
 * page's members, not the view.
 */
#include "pages/CPropPageColor.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "views/core/CGraphViewState.h"
#include "shell/CShellServices.h"
#include "widgets/draw/CGraphDC.h"

namespace {

// The table is in layout order, which differs from the index: the third entry, 1027, has index 9.
// Each index from 0 to 21 must appear once, since m_swatch is filled through it without a range
// check.
struct SwatchDef {
    int id;
    const char* label;
    int index;  // into the page's colours, in member order
};
// As the template lays them out: two columns of labelled swatches.
constexpr SwatchDef kSwatches[] = {
    {1024, "窗口背景", 0},  {1025, "图形区背景", 1}, {1027, "信息窗背景", 9},
    {1028, "网格线", 2},    {1029, "坐标轴", 3},     {1030, "刻度线", 4},
    {1031, "光标一", 5},    {1032, "光标二", 6},     {1034, "X轴坐标", 7},
    {1035, "Y轴坐标", 8},   {1033, "统计信息", 10},  {1036, "光标读数", 13},
    {1037, "标注", 11},     {1038, "注释", 12},      {1039, "曲线1", 14},
    {1040, "曲线2", 15},    {1041, "曲线3", 16},     {1042, "曲线4", 17},
    {1043, "曲线5", 18},    {1044, "曲线6", 19},     {1045, "曲线7", 20},
    {1046, "曲线8", 21},
};
}  // namespace

COLORREF* CPropPageColor::Color(int index) {
    // A position in this table is the index used in kSwatches, so the two must change together.
    // Indexes 14 to 21 go on into m_crLine: 16 gives m_crLine[2], labelled 曲线3.
    COLORREF* fixed[] = {&m_crViewBack, &m_crGraphBack, &m_crGrid,     &m_crAxis,
                         &m_crScale,    &m_crCursor1,   &m_crCursor2,  &m_crCoordX,
                         &m_crCoordY,   &m_crInfoBack,  &m_crInfoText, &m_crMark,
                         &m_crNote,     &m_crCursorValue};
    if (index >= 0 && index < 14) return fixed[index];
    if (index >= 14 && index < 22) return &m_crLine[index - 14];
    return nullptr;
}

int CPropPageColor::SwatchId(int index) const {
    for (const SwatchDef& s : kSwatches)
        if (s.index == index) return s.id;
    return 0;
}

CPropPageColor::CPropPageColor(const CGraphViewState* view, QWidget* parent) : QWidget(parent) {
    // Without a view the members keep their initial 0, which is black.
    if (view) {
        m_crViewBack = view->ViewBackColor;
        m_crGraphBack = view->GraphBackColor;
        m_crGrid = view->GridColor;
        m_crAxis = view->AxisColor;
        m_crScale = view->ScaleColor;
        m_crCursor1 = view->Cursor1Color;
        m_crCursor2 = view->Cursor2Color;
        m_crCoordX = view->CoordXColor;
        m_crCoordY = view->CoordYColor;
        m_crInfoBack = view->InfoBackColor;
        m_crInfoText = view->InfoTextColor;
        m_crMark = view->MarkColor;
        m_crNote = view->NoteColor;
        m_crCursorValue = view->m_crCursorValue;
        for (int i = 0; i < 8; ++i) m_crLine[i] = view->LineColor[i];
    }
    auto* grid = new QGridLayout(this);
    int n = 0;
    const int rows = 11;
    for (const SwatchDef& s : kSwatches) {
        auto* button = new QPushButton;
        button->setObjectName(QString::number(s.id));
        button->setFixedSize(40, 20);
        button->setFlat(true);
        m_swatch[s.index] = button;
        const int index = s.index;
        connect(button, &QPushButton::clicked, this, [this, index] { OnPickColor(index); });
        // Eleven rows for each pair of columns: the entry at position 12 lands in row 1, columns 2
        // and 3.
        grid->addWidget(button, n % rows, (n / rows) * 2);
        grid->addWidget(new QLabel(QString::fromUtf8(s.label)), n % rows, (n / rows) * 2 + 1);
        ++n;
    }
    // The empty column 4 takes the spare width, so the swatches stay together on the left.
    grid->setColumnStretch(4, 1);
    OnPaint();
}

void CPropPageColor::OnPaint() {
    for (int i = 0; i < kSwatchCount; ++i) PaintSwatch(i);
}

void CPropPageColor::PaintSwatch(int index) {
    QPushButton* button = index >= 0 && index < kSwatchCount ? m_swatch[index] : nullptr;
    COLORREF* c = Color(index);
    if (!button || !c) return;
    // Filled with the colour inside a black outline, so that a colour like the
    // page's own background still shows its swatch.
    QPixmap pm(button->size() - QSize(4, 4));
    pm.fill(ToQColor(*c));
    QPainter p(&pm);
    p.setPen(Qt::black);
    // drawRect reaches one pixel beyond the given size. A 40 by 20 button gets a 36 by 16 pixmap,
    // whose outline runs from 0,0 to 35,15.
    p.drawRect(0, 0, pm.width() - 1, pm.height() - 1);
    p.end();
    button->setIcon(QIcon(pm));
    button->setIconSize(pm.size());
    m_bModified = true;
}

void CPropPageColor::OnPickColor(int index) {
    COLORREF* target = Color(index);
    if (!target) return;
    COLORREF color = 0;  // the dialog starts from black
    if (!CShellServices::RunColorDialog(this, &color)) return;
    *target = color;
    PaintSwatch(index);
}
