/*
 * Moves a view's window along the record while the slider is dragged. OnInitDialog takes range,
 * position and check box state from the view, and DoDataExchange puts them into the controls with
 * the slider's signal held back. From then on each slider change runs OnHScroll, which moves the
 * opening view, then the others if asked, and calls the hooks for repainting and status.
 */
#include "views/graph/CDlgLocateData.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "platform/MessageBox.h"
#include "views/core/CGraphViewState.h"
#include "views/core/CLocateDataCore.h"

CDlgLocateData::CDlgLocateData(CGraphViewState* view, Hooks hooks, QWidget* parent)
    : CModalDialog(parent), m_pView(view), m_hooks(std::move(hooks)) {
    setWindowTitle(QString::fromUtf8("定位数据"));
    setModal(true);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setMinimumWidth(360);
    m_checkAll = new QCheckBox(QString::fromUtf8("同步移动所有窗口"), this);
    m_buttonClose = new QPushButton(QString::fromUtf8("确定"), this);
    m_buttonClose->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_checkAll);
    buttons->addStretch();
    buttons->addWidget(m_buttonClose);
    auto* main = new QVBoxLayout(this);
    main->addWidget(m_slider);
    main->addLayout(buttons);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (!m_bInitialising) OnHScroll(value);
    });
    connect(m_checkAll, &QCheckBox::toggled, this, [this](bool on) { m_bMoveAll = on ? 1 : 0; });
    connect(m_buttonClose, &QPushButton::clicked, this, [this] { done(IDOK); });
}

void CDlgLocateData::OnInitDialog() {
    if (!m_pView) return;
    m_nRangeMax = CLocateDataCore::Prepare(m_pView, m_hooks.blockCount);
    m_nPosition = m_pView->NowStartData;
    m_bMoveAll = m_pView->MoveAll ? 1 : 0;
    DoDataExchange(false);
}

void CDlgLocateData::DoDataExchange(bool save) {
    if (save) {
        m_nPosition = m_slider->value();
        m_bMoveAll = m_checkAll->isChecked() ? 1 : 0;
        return;
    }
    // Filling the controls is no move of the window.
    m_bInitialising = true;
    // The range has to come before the value, because a slider clamps its value to the range it
    // has: with Qt's default of 0 to 99, a position of 5000 would end as 99.
    m_slider->setRange(0, m_nRangeMax);
    m_slider->setTickInterval(1);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1024);
    m_slider->setValue(m_nPosition);
    m_checkAll->setChecked(m_bMoveAll != 0);
    m_bInitialising = false;
}

void CDlgLocateData::OnHScroll(int position) {
    if (!m_pView) return;
    m_nPosition = position;
    // When the core refuses the move, nothing is repainted and the other views stay where they
    // are; m_nPosition already holds the slider's value.
    if (!CLocateDataCore::MoveTo(m_pView, position)) return;
    if (m_hooks.invalidate) m_hooks.invalidate(m_pView);
    if (m_bMoveAll && m_hooks.otherViews) {
        for (CGraphViewState* other : m_hooks.otherViews()) {
            if (!other) break;
            // The opening view was moved and repainted above, so its own entry in the list is
            // passed over.
            if (other == m_pView) continue;
            if (!CLocateDataCore::MoveTo(other, position)) return;
            if (m_hooks.invalidate) m_hooks.invalidate(other);
        }
    }
    if (m_hooks.moved) m_hooks.moved();
}
