#pragma once
// Page 185 "颜色" of the bar views' property sheet: the twelve colours of the
// active bar view as swatches with their labels, each changed by a click
// (the standard colour dialog), and a sample cell drawn as the view draws
// one ("CH02", 4000.00, 4000.00, 2500.00). OnApply hands the colours to the
// caller's apply function: the bar view takes them and repaints.
//
// Owns its swatches and its copy of the colours; the apply function is the
// sheet's caller's. User-interface thread only.
#include <QWidget>
#include <functional>

#include "panels/core/CBarIndicatorState.h"

class QLabel;
class QPushButton;

class CPropPageBarColor : public QWidget {
    Q_OBJECT
public:
    using Colors = COLORREF[CBarIndicatorState::kColorCount];
    using ApplyFunction = std::function<void(const Colors& colors)>;

    // colors: the bar view's colours the page starts from. apply: what Apply
    // does with the page's colours (empty: nothing).
    CPropPageBarColor(const Colors& colors, ApplyFunction apply, QWidget* parent = nullptr);

    // A click on swatch `index` (CBarIndicatorState::ColorIndex).
    void OnPickColor(int index);
    void DrawSample();
    // The colours to the apply function; the page is modified.
    void OnApply();
    void OnOK() { OnApply(); }

    bool IsModified() const { return m_bModified; }
    void SetModified(bool modified) { m_bModified = modified; }


    Colors m_colors = {};
    QPushButton* m_swatch[CBarIndicatorState::kColorCount] = {};
    QLabel* m_sample = nullptr;  // 1139

private:
    void PaintSwatch(int index);

    ApplyFunction m_apply;
    bool m_bModified = false;
};
