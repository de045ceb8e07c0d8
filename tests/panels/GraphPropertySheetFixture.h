#pragma once
// Fixture of the graph property sheet tests: a graph view of 600 x 400 over
// the graph window tests' scratch project and host, the modal hook that
// shows the sheet without blocking and lets the test work it, and a colour
// dialog that answers with m_pick. Pictures go to VQ_SHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <cstdlib>
#include <functional>
#include <memory>

#include "command/CommandIds.h"
#include "pages/CPropPageColor.h"
#include "pages/CPropPageCoord.h"
#include "pages/CPropPageFont.h"
#include "pages/CPropPageLineType.h"
#include "pages/CPropPageOption.h"
#include "pages/CPropSheetGraph.h"
#include "panels/CDialogTemplate.h"
#include "platform/CProfile.h"
#include "shell/CShellServices.h"
#include "views/core/GraphPropertyRules.h"
#include "views/GraphUiTestSupport.h"
#include "views/overview/CVQ6052COMPRESSView.h"

class GraphPropertySheetTest : public vqui::GraphUiTest {
protected:
    void SetUp() override {
        GraphUiTest::SetUp();
        view.reset(MakeView(600, 400));
        ASSERT_TRUE(view);
        m_prevHook = SetModalDialogHook([this](QDialog& dlg) {
            dlg.show();
            QApplication::processEvents();
            if (m_work) m_work(static_cast<CPropSheetGraph&>(dlg));
            const int result = dlg.isVisible() ? QDialog::Rejected : dlg.result();
            dlg.hide();
            return result;
        });
        m_prevPicker = CShellServices::SetColorDialogFunction([this](QWidget*, COLORREF* c) {
            *c = m_pick;
            return m_pickOk;
        });
    }
    void TearDown() override {
        CShellServices::SetColorDialogFunction(std::move(m_prevPicker));
        SetModalDialogHook(std::move(m_prevHook));
        view.reset();
        GraphUiTest::TearDown();
    }
    // Runs the view's properties command with `work` on the open sheet.
    void RunCommand(std::function<void(CPropSheetGraph&)> work) {
        m_work = std::move(work);
        ASSERT_TRUE(view->OnCmdMsg(ID_GRAPH_PROPERTIES));
        m_work = nullptr;
    }
    static void Shot(QWidget& w, const char* name) {
        if (const char* dir = std::getenv("VQ_SHOT_DIR"))
            w.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    }

    std::unique_ptr<CVQ6052View> view;
    std::function<void(CPropSheetGraph&)> m_work;
    ModalDialogHook m_prevHook;
    CShellServices::ColorDialogFunction m_prevPicker;
    COLORREF m_pick = RGB(1, 2, 3);
    bool m_pickOk = true;
};
