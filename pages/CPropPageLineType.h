#pragma once
// Page "线形" of the graph property sheet: width and style of the eight
// curves and of the grid, axis, scale and cursor lines of the active view.
// A radio chooses the edited pen; the style and width lists edit it and a
// preview (a cross and one sine period) shows it.
//
// The edited pointers point into the page's own arrays. User-interface
// thread only.
#include <QWidget>

class CGraphViewState;
class QButtonGroup;
class QComboBox;
class QLabel;
class QRadioButton;

class CPropPageLineType : public QWidget {
    Q_OBJECT
public:
    explicit CPropPageLineType(const CGraphViewState* view, QWidget* parent = nullptr);

    // Radio targets: 0..7 the lines, then grid, axis, scale, cursor.
    enum { kGrid = 8, kAxis, kScale, kCursor, kTargetCount };

    void OnInitDialog();
    void OnTarget();
    void OnStyleChange();
    void OnWidthChange();
    void DrawPreview();

    bool IsModified() const { return m_bModified; }
    void SetModified(bool modified) { m_bModified = modified; }

    int* m_pWidth = nullptr;
    int* m_pStyle = nullptr;
    int m_nLineWidth[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    int m_nGridWidth = 1, m_nAxisWidth = 1, m_nScaleWidth = 1, m_nCursorWidth = 1;
    int m_nLineStyle[8] = {};
    int m_nGridStyle = 0, m_nAxisStyle = 0, m_nScaleStyle = 0, m_nCursorStyle = 0;

    QRadioButton* m_radio[kTargetCount] = {};
    QButtonGroup* m_group = nullptr;
    QComboBox* m_listStyle = nullptr;  // 1072
    QComboBox* m_listWidth = nullptr;  // 1138
    QLabel* m_preview = nullptr;       // 1139

private:
    int* WidthOf(int target);
    int* StyleOf(int target);
    bool m_bFilling = false;
    bool m_bModified = false;
};
