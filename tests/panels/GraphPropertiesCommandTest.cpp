// The views' properties command: the sheet run modally over the view, what
// OK and Cancel leave in the view, and the overview view taking the same
// sheet.
#include "GraphPropertySheetFixture.h"

namespace {

// Runs the properties command itself. RunCommand hands the lambda to the modal hook, which shows
// the sheet, lets the lambda work it and returns the result that ends OnCmdMsg. View members and
// profile entries are compared after the command has returned, while the sheet's own state is
// checked inside the lambda.
TEST_F(GraphPropertySheetTest, CancelLeavesTheViewButOpeningUndoesAFixedScaleZoom) {
    view->ScaleType = 2;
    view->ZoomY = 4.0f;
    // The limits already include the zoom of 4, so undoing it divides both: 400 / 4 = 100 and -400
    // / 4 = -100.
    view->m_fYMax = 400.0f;
    view->m_fYMin = -400.0f;
    const COLORREF back = view->ViewBackColor;
    RunCommand([this](CPropSheetGraph& sheet) {
        m_pick = RGB(9, 9, 9);
        sheet.m_pageColor->Swatch(0)->click();
        sheet.m_btnCancel->click();
    });
    EXPECT_EQ(view->ViewBackColor, back);
    EXPECT_FLOAT_EQ(view->ZoomY, 1.0f);
    EXPECT_FLOAT_EQ(view->m_fYMax, 100.0f);
    EXPECT_FLOAT_EQ(view->m_fYMin, -100.0f);
    // True after Cancel as well, so this flag does not tell OK from Cancel.
    EXPECT_TRUE(view->m_bPropertiesApplied);
}

TEST_F(GraphPropertySheetTest, OkAppliesThePagesThroughTheCommand) {
    RunCommand([](CPropSheetGraph& sheet) {
        sheet.m_pageOption->m_checkGrid->click();  // off
        // The pen has to be chosen first, because both lists edit the pen whose radio is checked.
        // Widths count from 1, so index 2 stores 3; styles count from 0, so index 3 stores 3.
        sheet.m_pageLineType->m_radio[CPropPageLineType::kGrid]->click();
        sheet.m_pageLineType->m_listWidth->setCurrentIndex(2);
        sheet.m_pageLineType->m_listStyle->setCurrentIndex(3);
        sheet.m_pageCoord->m_radioScale[2]->click();
        sheet.m_pageCoord->m_editYMax->setText("250");
        sheet.m_pageCoord->m_editYMin->setText("-50.5");
        sheet.m_pageCoord->m_listDigitsY->setCurrentIndex(4);
        sheet.m_pageCoord->m_listTimeType->setCurrentIndex(1);
        sheet.m_btnOk->click();
    });
    EXPECT_FALSE(view->Grid);
    EXPECT_EQ(view->GridWidth, 3);
    EXPECT_EQ(view->GridStyle, 3);
    EXPECT_EQ(view->ScaleType, 2);
    EXPECT_FLOAT_EQ(view->CoordMaxY, 250.0f);
    EXPECT_FLOAT_EQ(view->CoordMinY, -50.5f);
    EXPECT_EQ(view->DigitsY, 4);
    EXPECT_EQ(view->TimeType, 1);
    EXPECT_EQ(GetProfileString("Options", "Grid", ""), "FALSE");
    EXPECT_EQ(GetProfileInt("LineTypes", "GridWidth", -1), 3);
}

TEST_F(GraphPropertySheetTest, YLimitOutOfRangeKeepsTheSheetOpenAndTheViewUnchanged) {
    // Each row breaks one field: Y maximum above 1e12, Y minimum below -1e12, then text that is no
    // number in Y maximum and in X maximum.
    struct Case {
        const char* yMax;
        const char* yMin;
        const char* xMax;
    } cases[] = {{"2e12", "0", "10"}, {"10", "-1.5e12", "10"}, {"abc", "0", "10"},
                 {"10", "0", "x"}};
    for (const Case& c : cases) {
        view->CoordMaxY = 77.0f;
        sink.boxes.clear();
        bool stillOpen = false;
        RunCommand([&](CPropSheetGraph& sheet) {
            sheet.m_pageCoord->m_editYMax->setText(c.yMax);
            sheet.m_pageCoord->m_editYMin->setText(c.yMin);
            sheet.m_pageCoord->m_editXMax->setText(c.xMax);
            // The direct call and the OK click are each refused with a message, which makes the
            // two boxes counted below.
            EXPECT_FALSE(sheet.OnApplyNow());
            sheet.m_btnOk->click();
            // Has to be read here, because the hook hides the sheet as soon as the lambda returns.
            stillOpen = sheet.isVisible();
            EXPECT_EQ(sheet.m_tabs->currentWidget(), sheet.m_pageCoord);
        });
        EXPECT_TRUE(stillOpen) << c.yMax;
        EXPECT_EQ(sink.boxes.size(), 2u) << c.yMax;
        EXPECT_FLOAT_EQ(view->CoordMaxY, 77.0f) << c.yMax;
    }
    // The limits themselves are allowed.
    RunCommand([](CPropSheetGraph& sheet) {
        sheet.m_pageCoord->m_editYMax->setText("1e12");
        sheet.m_pageCoord->m_editYMin->setText("-1e12");
        sheet.m_btnOk->click();
    });
    EXPECT_FLOAT_EQ(view->CoordMaxY, 1e12f);
}

TEST_F(GraphPropertySheetTest, OverviewViewTakesTheSheetLikeAGraphView) {
    std::unique_ptr<CVQ6052COMPRESSView> overview(CVQ6052COMPRESSView::CreateObject());
    ASSERT_TRUE(overview);
    overview->resize(500, 300);
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        overview->OnSize(RECT{0, 0, 500, 300});
    }
    // RunCommand works on the fixture's own view, so the lambda is set and cleared by hand around
    // this view's command.
    m_work = [this](CPropSheetGraph& sheet) {
        m_pick = RGB(200, 100, 50);
        sheet.m_pageColor->Swatch(1)->click();
        sheet.m_pageOption->m_checkLegend->click();
        sheet.m_btnOk->click();
    };
    const BOOL legend = overview->Legend;
    ASSERT_TRUE(overview->OnCmdMsg(ID_GRAPH_PROPERTIES));
    m_work = nullptr;
    EXPECT_EQ(overview->GraphBackColor, RGB(200, 100, 50));
    EXPECT_EQ(overview->Legend, !legend);
    EXPECT_EQ(GetProfileInt("Colors", "Graph Back", -1), static_cast<int>(RGB(200, 100, 50)));
    EXPECT_TRUE(overview->m_bPropertiesApplied);
}

}  // namespace
