#pragma once
// The base of the program's property sheets "图形属性": the tabs of the pages
// and the buttons 确定, 取消 and 应用(&A) under them. OK runs accept() (a sheet
// applies its pages there before it closes), Cancel rejects, Apply runs
// OnApplyButton. The sheet runs modally through DoModal like every dialog.
//
// Owns its tabs and buttons; the pages a sheet adds become the tabs'.
// User-interface thread only.
#include "panels/CModalDialog.h"

class QPushButton;
class QTabWidget;

class CPropertySheet : public CModalDialog {
    Q_OBJECT
public:
    explicit CPropertySheet(QWidget* parent = nullptr);

    QTabWidget* m_tabs = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnApply = nullptr;

protected:
    void AddPage(QWidget* page, const char* title);
    // The Apply button.
    virtual void OnApplyButton() = 0;
    // The sheet at its size, centred over its parent (or the screen).
    void FitAndCentre();
};
