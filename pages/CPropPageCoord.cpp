/*
 * Moves axis settings between a graph view and a set of controls. Values go from the view into the
 * members in the constructor, from the members to the controls in OnInitDialog, and back in
 * ApplyToView, which reads the controls through UpdateData before it touches the view.
 * OnInitDialog has to run before ApplyToView, since it checks the radio buttons and fills the
 * edits. The view pointer may be null; the page then works on its members only.
 */
#include "pages/CPropPageCoord.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/RunState.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "views/core/CGraphViewHost.h"
#include "views/core/CGraphViewState.h"
#include "views/core/GraphPropertyRules.h"

namespace {
const char* const kAxisTypes[] = {"ε1", "ε2", "σ1", "σ2", "τ_Max", "ψ"};

// The edit's number, or false with the data exchange's message and the
// focus on the edit.
bool ReadFloat(QLineEdit* edit, bool checkRange, float* value) {
    double v = 0.0;
    const std::string text = edit->text().trimmed().toStdString();
    // On failure the rejected text is selected, ready to be overtyped, and *value is left
    // unwritten.
    if (!ParseWholeNumber(text, &v)) {
        VQMessageBox("请输入一个数字。", MsgButtons::Ok, MsgIcon::Warning);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    // Tested as a double, before the narrowing to float. Only the Y limits ask for this check.
    if (checkRange && !GraphPropertyRules::IsCoordYInRange(v)) {
        VQMessageBox("请输入一个介于 -1e+12 和 1e+12 之间的数。", MsgButtons::Ok,
                     MsgIcon::Warning);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    *value = static_cast<float>(v);
    return true;
}

// %g drops trailing zeros and keeps at most six significant digits: 100.0f shows as 100.
QString FloatText(float v) { return QString::fromStdString(StrFormat("%g", v)); }
}  // namespace

CPropPageCoord::CPropPageCoord(CGraphViewState* view, QWidget* parent)
    : QWidget(parent), m_pView(view) {
    if (view) {
        const GraphPropertyRules::CoordPageValues v = GraphPropertyRules::TakeCoordPageValues(*view);
        m_nScaleType = v.scaleType;
        m_nTimeType = v.timeType;
        m_fYMax = v.yMax;
        m_fYMin = v.yMin;
        m_fXMax = v.xMax;
        m_fXMin = v.xMin;
        m_nDigitsX = v.digitsX;
        m_nDigitsY = v.digitsY;
    }
    m_editYMax = new QLineEdit;
    m_editYMin = new QLineEdit;
    m_editXMax = new QLineEdit;
    m_editXMin = new QLineEdit;
    m_listDigitsX = new QComboBox;
    m_listDigitsY = new QComboBox;
    // The item's index equals the number of decimals, which ShowData and UpdateData rely on.
    for (int d = 0; d <= 7; ++d) {
        m_listDigitsX->addItem(QString::number(d));
        m_listDigitsY->addItem(QString::number(d));
    }
    m_listAxisType = new QComboBox;
    m_listTimeType = new QComboBox;
    m_listTimeType->addItem(QStringLiteral("相对时间"));
    m_listTimeType->addItem(QStringLiteral("绝对时间"));
    m_radioScale[0] = new QRadioButton(QStringLiteral("默认刻度"));
    m_radioScale[1] = new QRadioButton(QStringLiteral("自动刻度"));
    m_radioScale[2] = new QRadioButton(QStringLiteral("固定刻度"));
    m_radioZoomMax = new QRadioButton(QStringLiteral("最大值"));
    m_radioZoomMin = new QRadioButton(QStringLiteral("最小值"));
    m_radioZoomAnd = new QRadioButton(QStringLiteral("同时"));

    auto* yBox = new QGroupBox(QStringLiteral("Y轴"));
    auto* yLayout = new QGridLayout(yBox);
    yLayout->addWidget(new QLabel(QStringLiteral("最大值")), 0, 0);
    yLayout->addWidget(m_editYMax, 0, 1);
    yLayout->addWidget(new QLabel(QStringLiteral("最小值")), 1, 0);
    yLayout->addWidget(m_editYMin, 1, 1);
    yLayout->addWidget(new QLabel(QStringLiteral("小数位数")), 2, 0);
    yLayout->addWidget(m_listDigitsY, 2, 1);
    yLayout->addWidget(new QLabel(QStringLiteral("坐标类型")), 3, 0);
    yLayout->addWidget(m_listAxisType, 3, 1);
    auto* xBox = new QGroupBox(QStringLiteral("X轴"));
    auto* xLayout = new QGridLayout(xBox);
    xLayout->addWidget(new QLabel(QStringLiteral("最大值")), 0, 0);
    xLayout->addWidget(m_editXMax, 0, 1);
    xLayout->addWidget(new QLabel(QStringLiteral("最小值")), 1, 0);
    xLayout->addWidget(m_editXMin, 1, 1);
    xLayout->addWidget(new QLabel(QStringLiteral("小数位数")), 2, 0);
    xLayout->addWidget(m_listDigitsX, 2, 1);
    xLayout->addWidget(new QLabel(QStringLiteral("时间轴")), 3, 0);
    xLayout->addWidget(m_listTimeType, 3, 1);
    auto* scaleBox = new QGroupBox(QStringLiteral("刻度"));
    auto* scaleLayout = new QVBoxLayout(scaleBox);
    // Radio buttons with the same parent exclude one another, so the two group boxes keep the
    // scale choice and the zoom choice independent.
    for (QRadioButton* r : m_radioScale) scaleLayout->addWidget(r);
    auto* zoomBox = new QGroupBox(QStringLiteral("缩放基准"));
    auto* zoomLayout = new QVBoxLayout(zoomBox);
    zoomLayout->addWidget(m_radioZoomMax);
    zoomLayout->addWidget(m_radioZoomMin);
    zoomLayout->addWidget(m_radioZoomAnd);
    auto* top = new QHBoxLayout;
    top->addWidget(yBox);
    top->addWidget(xBox);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(scaleBox);
    bottom->addWidget(zoomBox);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(bottom);
    all->addStretch();

    connect(m_radioZoomMax, &QRadioButton::clicked, this, [this] { OnZoomRefChange(); });
    connect(m_radioZoomMin, &QRadioButton::clicked, this, [this] { OnZoomRefChange(); });
    // Connected after the items are added: the first item moves the index from -1 to 0, and the
    // handler would then overwrite with 0 the m_nTimeType just taken from the view.
    connect(m_listTimeType, &QComboBox::currentIndexChanged, this, [this] { OnTimeAxisChange(); });
}

void CPropPageCoord::OnInitDialog() {
    // The button's index is also the number stored in the view; a value outside 0 to 2 shows as
    // 默认刻度.
    const int scale = m_nScaleType >= 0 && m_nScaleType <= 2 ? m_nScaleType : 0;
    m_radioScale[scale]->setChecked(true);
    // Neither flag set stands for 同时, the same reading as in OnZoomRefChange. If both were set,
    // the maximum would win.
    if (m_pView && m_pView->ZOOMMAX)
        m_radioZoomMax->setChecked(true);
    else if (m_pView && m_pView->ZOOMMIN)
        m_radioZoomMin->setChecked(true);
    else
        m_radioZoomAnd->setChecked(true);
    const bool xy = m_pView && m_pView->DrawMode == 1;
    // Disabled edits are still filled by ShowData and read by UpdateData.
    m_editXMax->setEnabled(xy);
    m_editXMin->setEnabled(xy);
    if (m_pView && m_pView->LineType == 3) {
        // Cleared first, so that a second call does not double the entries. m_strAxisType has to
        // be set before ShowData, which selects the entry by that text.
        m_listAxisType->clear();
        for (const char* t : kAxisTypes) m_listAxisType->addItem(QString::fromUtf8(t));
        m_strAxisType = m_pView->YBHShowType.empty() ? "ε1" : m_pView->YBHShowType;
        m_listAxisType->setEnabled(true);
    } else {
        m_listAxisType->setEnabled(false);
    }
    ShowData();
    m_listTimeType->setCurrentIndex(m_nTimeType == 1 ? 1 : 0);
}

void CPropPageCoord::ShowData() {
    m_editYMax->setText(FloatText(m_fYMax));
    m_editYMin->setText(FloatText(m_fYMin));
    m_editXMax->setText(FloatText(m_fXMax));
    m_editXMin->setText(FloatText(m_fXMin));
    // A count outside 0 to 7 shows no selection. UpdateData skips index -1, so a value such as 9
    // survives a pass through the page unless the user picks another.
    m_listDigitsX->setCurrentIndex(m_nDigitsX >= 0 && m_nDigitsX <= 7 ? m_nDigitsX : -1);
    m_listDigitsY->setCurrentIndex(m_nDigitsY >= 0 && m_nDigitsY <= 7 ? m_nDigitsY : -1);
    m_listAxisType->setCurrentIndex(m_listAxisType->findText(QString::fromStdString(m_strAxisType)));
}

bool CPropPageCoord::UpdateData() {
    // Gathered in locals first, so one bad edit leaves the members unchanged. The || chain stops
    // at the first failure, so the user gets one message at a time.
    float yMax, yMin, xMax, xMin;
    if (!ReadFloat(m_editYMax, true, &yMax) || !ReadFloat(m_editYMin, true, &yMin) ||
        !ReadFloat(m_editXMax, false, &xMax) || !ReadFloat(m_editXMin, false, &xMin))
        return false;
    m_fYMax = yMax;
    m_fYMin = yMin;
    m_fXMax = xMax;
    m_fXMin = xMin;
    if (m_listDigitsX->currentIndex() >= 0) m_nDigitsX = m_listDigitsX->currentIndex();
    if (m_listDigitsY->currentIndex() >= 0) m_nDigitsY = m_listDigitsY->currentIndex();
    // Empty when the list was not filled; ApplyToView then falls back to ε1.
    m_strAxisType = m_listAxisType->currentText().toStdString();
    return true;
}

void CPropPageCoord::OnZoomRefChange() {
    if (!m_pView) return;
    // Leaving the "同时" reference: its zoom is undone.
    if (!m_pView->ZOOMMAX && !m_pView->ZOOMMIN) {
        // The test above reads the view's flags, not the radio buttons, because they hold the old
        // reference until ApplyToView. With ZoomY 2, an m_fYMax of 200 goes back to 100. ZoomY is
        // then 1, so a second click changes nothing. A zoom of 0 counts as 1 to avoid dividing by
        // zero.
        const float zoom = m_pView->ZoomY != 0.0f ? m_pView->ZoomY : 1.0f;
        m_pView->m_fYMax /= zoom;
        m_pView->m_fYMin /= zoom;
        m_pView->ZoomY = 1.0f;
    }
}

void CPropPageCoord::OnTimeAxisChange() {
    m_nTimeType = m_listTimeType->currentText() == QStringLiteral("相对时间") ? 0 : 1;
}

bool CPropPageCoord::ApplyToView() {
    // Has to come first: when it fails, nothing in the view has been written yet.
    if (!UpdateData()) return false;
    for (int i = 0; i < 3; ++i)
        if (m_radioScale[i]->isChecked()) m_nScaleType = i;
    if (!m_pView) return true;
    CGraphViewState& v = *m_pView;
    v.ZOOMMAX = m_radioZoomMax->isChecked();
    v.ZOOMMIN = m_radioZoomMin->isChecked();
    v.ZOOMAND = m_radioZoomAnd->isChecked();
    if (m_strAxisType.empty()) m_strAxisType = "ε1";
    v.YBHShowType = m_strAxisType;
    CGraphViewHost& host = GetGraphViewHost();
    host.SetRosetteResultText(m_strAxisType);
    // While a recording or a replay runs its thread owns the buffers and the
    // window: reloading them from the files would pull them from under it.
    if (host.IsProjectOpen() && !g_bSampling && !g_bPlayback) v.ReloadScreenData();
    v.CoordMaxY = m_fYMax;
    v.CoordMinY = m_fYMin;
    v.ScaleType = m_nScaleType;
    // Index 2 is 固定刻度; a fixed scale drops the Y zoom.
    if (m_nScaleType == 2) v.ZoomY = 1.0f;
    v.TimeType = m_nTimeType;
    return true;
}
