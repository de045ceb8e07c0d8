/*
 * Edits the pens of the curves, grid, axis, scale and cursor in copies taken from the view; the
 * view itself is not written. Picking a radio aims m_pWidth and m_pStyle at one pair of these
 * copies, and OnTarget loads the pair into the two lists. A change in a list goes through the same
 * pointers back into the copy, marks the page modified and redraws the preview. While the pointers
 * are null, the list handlers and the preview do nothing; OnInitDialog gives them their first
 * target.
 */
#include "pages/CPropPageLineType.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "views/core/CGraphViewState.h"
#include "views/core/GraphPropertyRules.h"
#include "widgets/draw/CGraphDC.h"

CPropPageLineType::CPropPageLineType(const CGraphViewState* view, QWidget* parent)
    : QWidget(parent) {
    if (view) {
        for (int i = 0; i < 8; ++i) {
            m_nLineWidth[i] = view->LineWidth[i];
            m_nLineStyle[i] = view->LineStyle[i];
        }
        m_nGridWidth = view->GridWidth;
        m_nAxisWidth = view->AxisWidth;
        m_nScaleWidth = view->ScaleWidth;
        m_nCursorWidth = view->CursorWidth;
        m_nGridStyle = view->GridStyle;
        m_nAxisStyle = view->AxisStyle;
        m_nScaleStyle = view->ScaleStyle;
        m_nCursorStyle = view->CursorStyle;
    }
    const char* names[kTargetCount] = {"曲线一", "曲线二", "曲线三", "曲线四", "曲线五", "曲线六",
                                       "曲线七", "曲线八", "网格线", "坐标轴", "刻度线", "光标线"};
    m_group = new QButtonGroup(this);
    auto* targets = new QGroupBox;
    auto* targetLayout = new QGridLayout(targets);
    // The button id is the target number that WidthOf and StyleOf take, so names must keep the
    // order of the enum. Four rows fill a column: target 9 lands in row 1, column 2.
    for (int i = 0; i < kTargetCount; ++i) {
        m_radio[i] = new QRadioButton(QString::fromUtf8(names[i]));
        m_group->addButton(m_radio[i], i);
        targetLayout->addWidget(m_radio[i], i % 4, i / 4);
    }
    m_listStyle = new QComboBox;
    // The list index is stored directly as the style, Solid 0 to DashDotDot 4, so the order of the
    // entries matters.
    for (const char* s : {"Solid", "Dash", "Dot", "DashDot", "DashDotDot"})
        m_listStyle->addItem(QString::fromLatin1(s));
    m_listWidth = new QComboBox;
    for (int w = 1; w <= 5; ++w) m_listWidth->addItem(QString::number(w));
    m_preview = new QLabel;
    m_preview->setFixedSize(240, 90);
    m_preview->setFrameShape(QFrame::Box);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("样式")), 0, 0);
    lists->addWidget(m_listStyle, 0, 1);
    lists->addWidget(new QLabel(QStringLiteral("宽度")), 1, 0);
    lists->addWidget(m_listWidth, 1, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(lists);
    right->addWidget(m_preview);
    right->addWidget(new QLabel(QStringLiteral("注：当线条的宽度大于1\n时，样式参数不起作用。")));
    right->addStretch();
    auto* all = new QHBoxLayout(this);
    all->addWidget(targets);
    all->addLayout(right);

    // idClicked comes from user clicks only; setChecked does not raise it, which is why
    // OnInitDialog calls OnTarget itself.
    connect(m_group, &QButtonGroup::idClicked, this, [this] { OnTarget(); });
    connect(m_listStyle, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_bFilling) OnStyleChange();
    });
    connect(m_listWidth, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_bFilling) OnWidthChange();
    });
}

// Maps a radio id to the page's own width field; null for an id outside 0..11, such as the -1 that
// checkedId gives when no radio is checked.
int* CPropPageLineType::WidthOf(int target) {
    if (target >= 0 && target < 8) return &m_nLineWidth[target];
    switch (target) {
    case kGrid: return &m_nGridWidth;
    case kAxis: return &m_nAxisWidth;
    case kScale: return &m_nScaleWidth;
    case kCursor: return &m_nCursorWidth;
    default: return nullptr;
    }
}

int* CPropPageLineType::StyleOf(int target) {
    if (target >= 0 && target < 8) return &m_nLineStyle[target];
    switch (target) {
    case kGrid: return &m_nGridStyle;
    case kAxis: return &m_nAxisStyle;
    case kScale: return &m_nScaleStyle;
    case kCursor: return &m_nCursorStyle;
    default: return nullptr;
    }
}

void CPropPageLineType::OnInitDialog() {
    m_radio[0]->setChecked(true);
    m_pWidth = &m_nLineWidth[0];
    m_pStyle = &m_nLineStyle[0];
    OnTarget();
}

void CPropPageLineType::OnTarget() {
    const int target = m_group->checkedId();
    if (!WidthOf(target)) return;
    m_pWidth = WidthOf(target);
    m_pStyle = StyleOf(target);
    // What the lists cannot show is read as the default pen; a width of 6 to
    // 9 stays (the list has no entry for it).
    *m_pStyle = GraphPropertyRules::ClampLineStyle(*m_pStyle);
    *m_pWidth = GraphPropertyRules::ClampLineWidth(*m_pWidth);
    // currentIndexChanged also fires for changes made in code; the flag keeps the loading of a pen
    // from counting as an edit.
    m_bFilling = true;
    m_listStyle->setEnabled(true);
    m_listStyle->setCurrentIndex(*m_pStyle);
    // Entry 0 is width 1: a width of 3 selects index 2, while 7 would need index 6 of a five-entry
    // list and selects nothing (-1).
    m_listWidth->setCurrentIndex(*m_pWidth - 1 < m_listWidth->count() ? *m_pWidth - 1 : -1);
    m_bFilling = false;
    DrawPreview();
}

void CPropPageLineType::OnStyleChange() {
    if (!m_pStyle || m_listStyle->currentIndex() < 0) return;
    *m_pStyle = m_listStyle->currentIndex();
    DrawPreview();
    m_bModified = true;
}

void CPropPageLineType::OnWidthChange() {
    // Index -1 means that no entry is selected; storing it would turn the width into 0.
    if (!m_pWidth || m_listWidth->currentIndex() < 0) return;
    *m_pWidth = m_listWidth->currentIndex() + 1;
    DrawPreview();
    m_bModified = true;
}

void CPropPageLineType::DrawPreview() {
    if (!m_preview || !m_pWidth || !m_pStyle) return;
    QPixmap pm(m_preview->size());
    pm.fill(Qt::white);
    QPainter p(&pm);
    const QRect r = QRect(QPoint(0, 0), pm.size()).adjusted(1, 1, -1, -1);
    p.setPen(MakeGdiPen(*m_pStyle, *m_pWidth, RGB(0, 0, 0)));
    const int midY = r.top() + r.height() / 2;
    const int midX = r.left() + r.width() / 2;
    p.drawLine(r.left(), midY, r.right(), midY);
    p.drawLine(midX, r.top(), midX, r.bottom());
    const double h = r.height() / 2.0;
    QPolygon wave(1000);
    // One sine period in 1000 points. Pixel rows grow downwards, hence 1 - sin: in the 240 x 90
    // label point 0 lies on the middle row 45, point 250 at x 60 on the top row 1, and point 750
    // on the bottom row 88.
    for (int i = 0; i < 1000; ++i) {
        const int x = r.left() + i * r.width() / 1000;
        const int y = r.top() + static_cast<int>(h * (1.0 - std::sin(i * 0.00628318)));
        wave.setPoint(i, x, y);
    }
    p.drawPolyline(wave);
    p.end();
    m_preview->setPixmap(pm);
}
