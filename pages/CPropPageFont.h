#pragma once
// Page "字体" of the graph property sheet: the eight fonts of the active view
// (X and Y labels, X and Y units, cursor readout, statistics, marks, notes).
// A radio chooses the edited font; face, size and style lists and the
// strike-out and underline checks edit it, and a sample text shows it.
//
// Owns its lists and the sample font. User-interface thread only.
#include <QFont>
#include <QWidget>
#include <string>

#include "platform/LogFont.h"
#include "views/core/GraphTypes.h"

class CGraphViewState;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

class CPropPageFont : public QWidget {
    Q_OBJECT
public:
    // pixelsPerInch: the screen's vertical resolution (0: the primary screen's).
    explicit CPropPageFont(const CGraphViewState* view, QWidget* parent = nullptr,
                           int pixelsPerInch = 0);

    void OnInitDialog();
    void OnFontChange();
    void OnFontTarget();

    bool IsModified() const { return m_bModified; }
    void SetModified(bool modified) { m_bModified = modified; }

    QLabel* m_sample = nullptr;        // 1075
    QComboBox* m_listStyle = nullptr;  // 1072
    QComboBox* m_listSize = nullptr;   // 1073
    QComboBox* m_listFace = nullptr;   // 1071
    BOOL m_bStrikeOut = 0;             // 1069
    BOOL m_bUnderline = 0;             // 1070
    std::string m_strFace;
    std::string m_strSize;  // at most 32 characters
    std::string m_strStyle;
    LOGFONT* m_pEdited = nullptr;
    // X labels, Y labels, X unit, Y unit, cursor, statistics, mark, note.
    LOGFONT m_fonts[8];
    QFont m_fontSample;
    int m_nPixelsPerInch = 96;

    QCheckBox* m_checkStrikeOut = nullptr;
    QCheckBox* m_checkUnderline = nullptr;
    QRadioButton* m_radio[8] = {};  // 1077..1084
    QButtonGroup* m_group = nullptr;

private:
    void LoadTexts(const LOGFONT& font);
    void ShowTexts();
    bool m_bFilling = false;
    bool m_bModified = false;
};
