#pragma once
// Page "坐标" of the graph property sheet: the Y range (checked to lie
// within -1e12..1e12), the X range (X-Y mode only), the decimals of both
// axes, the scale type, the rosette result shown on the Y axis (rosette lines
// only), the time-axis kind and the reference of the Y zoom.
//
// Unlike the other pages it changes the view at once: taking its values
// undoes a fixed-scale view's Y zoom, and a click on the maximum or minimum
// zoom reference undoes the zoom of the "同时" reference. ApplyToView (OK and
// the sheet's apply) writes the rest.
//
// The view belongs to the sheet's caller. User-interface thread only.
#include <QWidget>
#include <string>

class CGraphViewState;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CPropPageCoord : public QWidget {
    Q_OBJECT
public:
    explicit CPropPageCoord(CGraphViewState* view, QWidget* parent = nullptr);

    void OnInitDialog();
    void OnZoomRefChange();
    void OnTimeAxisChange();
    // false (with the range message shown, the view unchanged) when an edit
    // holds no number or a Y limit lies outside -1e12..1e12.
    bool ApplyToView();
    bool OnOK() { return ApplyToView(); }
    // Controls into the members (the checks of the data exchange).
    bool UpdateData();

    bool IsModified() const { return m_bModified; }
    void SetModified(bool modified) { m_bModified = modified; }

    float m_fYMax = 100.0f, m_fYMin = 0.0f, m_fXMax = 100.0f, m_fXMin = 0.0f;
    int m_nDigitsX = 0, m_nDigitsY = 0;
    std::string m_strAxisType;
    int m_nScaleType = 0;
    int m_nTimeType = 0;

    QLineEdit* m_editYMax = nullptr;     // 1040
    QLineEdit* m_editYMin = nullptr;     // 1041
    QLineEdit* m_editXMax = nullptr;     // 1046
    QLineEdit* m_editXMin = nullptr;     // 1045
    QComboBox* m_listDigitsX = nullptr;  // 1047
    QComboBox* m_listDigitsY = nullptr;  // 1048
    QComboBox* m_listAxisType = nullptr; // 1166
    QComboBox* m_listTimeType = nullptr; // 1206
    QRadioButton* m_radioScale[3] = {};  // 1042, 1043, 1044
    QRadioButton* m_radioZoomMax = nullptr;  // 1178
    QRadioButton* m_radioZoomMin = nullptr;  // 1200
    QRadioButton* m_radioZoomAnd = nullptr;  // 1179

private:
    void ShowData();
    CGraphViewState* m_pView;
    bool m_bModified = false;
};
