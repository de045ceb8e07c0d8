#pragma once
// The bar views' property sheet "图形属性": one page, CPropPageBarColor. On
// open the page is active, unmodified and the sheet centred; OK applies the
// page (before closing), Cancel leaves the view's colours as they were.
//
// Owns its page. User-interface thread only.
#include <QDialog>

class CBarIndicatorView;
class CPropPageBarColor;
class QPushButton;
class QTabWidget;

class CPropSheetBarGraph : public QDialog {
    Q_OBJECT
public:
    CPropSheetBarGraph(CBarIndicatorView* view, QWidget* parent = nullptr);

    void OnInitDialog();

    CPropPageBarColor* m_pPage = nullptr;
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnApply = nullptr;

protected:
    void accept() override;
};
