#pragma once
// Dialog 188 "最大值统计": every project channel's running maximum with the
// stress and force derived from it, and the button that saves the table as
// a text file (CMaxStatCore keeps the table and the file's form).
//
// Owns its controls. User-interface thread only.
#include "panels/CModalDialog.h"
#include <functional>
#include <string>
#include <vector>

#include "views/core/CMaxStatCore.h"

class QPushButton;
class QTableWidget;

class CDlgMaxStat : public CModalDialog {
    Q_OBJECT
public:
    explicit CDlgMaxStat(QWidget* parent = nullptr);

    void OnInitDialog();
    void FillGrid();
    // Button 1186: the save dialog, then SaveTo.
    void OnSave();
    // The table into the file (".txt" put on); a failure is reported with a
    // warning. False when it failed.
    bool SaveTo(const std::string& chosen);
    const std::vector<MaxStatRow>& Rows() const { return m_rows; }

    QTableWidget* m_grid;        // 1213
    QPushButton* m_buttonSave;   // 1186 "保存(&S)"
    QPushButton* m_buttonClose;  // 2 "关闭(&X)"

protected:
    void InitModal() override { OnInitDialog(); }
    // The dialog only shows and saves: it answers IDCANCEL however it closes.
    int ModalResult(int) const override { return IDCANCEL; }

private:
    std::vector<MaxStatRow> m_rows;
};
