#pragma once
// Dialog 193 "通道运算": two curves of the active graph view combined sample
// by sample with one of + - × ÷ and written over a third curve's data file,
// for the whole record or between the view's two cursors. "处理" asks first
// and does the work (RunChannelArithmetic); it closes with IDOK when the
// target's data were replaced (the caller reloads and repaints the views);
// a No or a missing file leave it open. Before a box is ticked it adds.
//
// Owns its controls; reads the view it was made for (under g_csData) when it
// opens and on "处理". User-interface thread only.
#include "panels/CModalDialog.h"
#include <string>

#include "derived/ChannelArithmetic.h"

class CGraphViewState;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

class CDlgChannelArith : public CModalDialog {
    Q_OBJECT
public:
    // view: the active graph view; projectDir/projectName: the open project.
    CDlgChannelArith(const CGraphViewState* view, const std::string& projectDir,
                     const std::string& projectName, QWidget* parent = nullptr);

    void OnInitDialog();
    void OnFirstSelChange(int index);
    void OnSecondSelChange(int index);
    void OnTargetSelChange(int index);
    void OnAllData();
    void OnBetweenCursors();
    // 1-4 for the four boxes; only that box stays checked.
    void SetOperation(int operation);
    void OnOK();
    void OnCancel();
    // Esc and the close box.
    void reject() override { OnCancel(); }

    // The request "处理" hands over, from the members and the view.
    ChannelArithRequest BuildRequest() const;
    ChannelArithResult LastResult() const { return m_lastResult; }

    // Members: operands and target as ChannelArithParseItem gives them.
    int m_nFirst = 0;
    int m_nSecond = 0;
    int m_nTarget = 0;
    int m_nRange = kArithWholeRecord;
    int m_nOperation = 0;  // 1-4 once a box is ticked; 0 (none) adds

    QComboBox* m_listFirst;    // 1166
    QComboBox* m_listSecond;   // 1182
    QComboBox* m_listTarget;   // 1167
    QCheckBox* m_checkOp[4];   // 1193-1196
    QRadioButton* m_radioAll;      // 1188
    QRadioButton* m_radioCursors;  // 1178
    QPushButton* m_buttonOk;       // 1 "处理"
    QPushButton* m_buttonCancel;   // 2 "取消"

protected:
    void InitModal() override { OnInitDialog(); }

private:
    int ParseList(QComboBox* list, int index, int current) const;

    const CGraphViewState* m_pView;
    std::string m_strProjectDir;
    std::string m_strProjectName;
    int m_nLineType = 0;
    ChannelArithResult m_lastResult = ChannelArithResult::kCancelled;
};
