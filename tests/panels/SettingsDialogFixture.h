#pragma once
// Fixture of the settings-dialog tests: the running main frame of the shell
// tests, with the frame's modal dialogs run through a hook that shows them
// without blocking, lets the test work the controls and reports the result.
// Screenshots of the dialogs go to VQ_SHOT_DIR when it is set.
#include "app/ShellTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <functional>

#include "app/CCommandTable.h"
#include "command/CommandIds.h"
#include "panels/CDialogTemplate.h"

class SettingsDialogTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        m_prevHook = SetModalDialogHook([this](QDialog& dlg) {
            dlg.show();
            QApplication::processEvents();
            ++m_nDialogs;
            if (m_work) m_work(dlg);
            const int result = dlg.isVisible() ? QDialog::Rejected : dlg.result();
            dlg.hide();
            return result;
        });
    }
    void TearDown() override {
        SetModalDialogHook(std::move(m_prevHook));
        g_bSampling = false;
        CloseAndExit();
        ShellTest::TearDown();
    }
    // Runs a frame command whose dialog `work` operates.
    void RunWithDialog(int id, std::function<void(QDialog&)> work) {
        m_work = std::move(work);
        Frame()->Commands().Execute(id);
        m_work = nullptr;
    }
    static void Click(QAbstractButton* b) { b->click(); }
    // The dialog as it looks, for the eye (only when VQ_SHOT_DIR is set).
    static void Shot(QWidget& w, const char* name) {
        if (const char* dir = std::getenv("VQ_SHOT_DIR"))
            w.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    }
    std::function<void(QDialog&)> m_work;
    ModalDialogHook m_prevHook;
    int m_nDialogs = 0;
};
