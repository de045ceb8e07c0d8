#pragma once
// The progress window of the workbook export: caption
// "正在进行Excel处理,请稍候......", a progress bar and the button "退出".
//
// VQExportExcelEx shows it application-modal (without blocking) for the time
// of one export, so the events it lets through cannot start a second export or
// close the data underneath it. Once per row the export calls JudgeExit(),
// which runs the application's pending events once and tells whether to go on:
// Esc, a click on "退出" or closing the window quit the export (OnCancel), and
// so does the end of the application's event loop (a Quit event reaching the
// application, which still ends the loop as asked).
//
// Owns its child widgets. GUI thread only.
#include <QDialog>
#include <string>

#include "export_excel/VQExportExcelApi.h"

class QCoreApplication;
class QProgressBar;
class QPushButton;

class VQ_EXPORT_EXCEL_API CDlgProgress : public QDialog {
    Q_OBJECT
public:
    explicit CDlgProgress(QWidget* parent = nullptr);
    ~CDlgProgress() override;

    // The bar runs from 0 to n.
    void SetRange(int n);
    void SetProgress(int n);
    // 1: go on; 0: the user quit or the event loop is ending.
    int JudgeExit(QCoreApplication* app);
    // "%d_%d" of (id / perModule + 1, id % perModule + 1).
    static std::string GetChannelStrID(int id, int perModule);

    bool IsCancelled() const { return m_bCancelled; }
    QProgressBar* ProgressBar() const { return m_pProgress; }
    QPushButton* ExitButton() const { return m_pExit; }

public slots:
    // The user quits: the dialog closes and the export stops at its next row.
    virtual void OnCancel();

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QProgressBar* m_pProgress;
    QPushButton* m_pExit;
    QCoreApplication* m_pWatchedApp = nullptr;
    bool m_bCancelled = false;
    bool m_bQuit = false;
};
