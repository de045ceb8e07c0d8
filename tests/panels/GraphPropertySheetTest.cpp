// The graph property sheet over a real graph view: pages and texts, what
// Apply does to the view and the profile, the coordinate page's immediate
// changes.
#include "GraphPropertySheetFixture.h"

namespace {

// Builds the sheet directly over the fixture's view, without the command or its modal loop, and
// works its widgets as a user would. The pages take their values from the view when the sheet is
// constructed, so a test sets the view's members first. Edits stay in the pages until Apply writes
// them to the view and the profile; the joint zoom reference is the exception, since leaving it
// changes the view's zoom at once. The last two tests go further, to the recorded data behind the
// view and to a new view state loaded from the profile.
TEST_F(GraphPropertySheetTest, PagesInOrderWithTheirTextsAndColourPageFirst) {
    CPropSheetGraph sheet(view.get(), view->PropertySheetApply(), nullptr, 96);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("图形属性"));
    ASSERT_EQ(sheet.m_tabs->count(), 5);
    const char* titles[] = {"颜色", "字体", "线形", "选项", "坐标"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(sheet.m_tabs->tabText(i), QString::fromUtf8(titles[i]));
    EXPECT_EQ(sheet.m_tabs->currentWidget(), sheet.m_pageColor);
    // Filling the controls on opening must not count as an edit.
    EXPECT_FALSE(sheet.m_pageColor->IsModified());
    EXPECT_EQ(sheet.m_btnApply->text(), QStringLiteral("应用(&A)"));
    // Labels of the colour page, verbatim.
    QStringList labels;
    for (QLabel* l : sheet.m_pageColor->findChildren<QLabel*>()) labels << l->text();
    for (const char* t : {"窗口背景", "图形区背景", "信息窗背景", "网格线", "坐标轴", "刻度线",
                          "光标一", "光标二", "X轴坐标", "Y轴坐标", "统计信息", "光标读数", "标注",
                          "注释", "曲线1", "曲线8"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(t))) << t;
    sheet.show();
    for (int i = 0; i < 5; ++i) {
        sheet.m_tabs->setCurrentIndex(i);
        // Lets the newly chosen page lay out and paint before it is grabbed.
        QApplication::processEvents();
        const char* names[] = {"propsheet-color", "propsheet-font", "propsheet-linetype",
                               "propsheet-option", "propsheet-coord"};
        Shot(sheet, names[i]);
    }
}

TEST_F(GraphPropertySheetTest, ApplyPutsPickedColoursIntoTheViewAndTheProfile) {
    // No swatch for this colour is clicked, so it must come through Apply unchanged.
    const COLORREF frame = view->GraphFrameColor;
    CPropSheetGraph sheet(view.get(), view->PropertySheetApply(), nullptr, 96);
    // Ties a swatch index to the view member and the profile key its colour must end in. Checking
    // both places catches a swatch that is wired to the wrong member or key.
    struct Pick {
        int index;
        COLORREF color;
        COLORREF* member;
        const char* key;
    } picks[] = {
        {0, RGB(10, 20, 30), &view->ViewBackColor, "View Back"},
        {9, RGB(40, 50, 60), &view->InfoBackColor, "Info Back"},
        {13, RGB(70, 80, 90), &view->m_crCursorValue, "Cursor Value"},
        {21, RGB(1, 99, 200), &view->LineColor[7], "Line7"},
    };
    for (const Pick& p : picks) {
        // The picker reads m_pick during the click, so it has to be set first.
        m_pick = p.color;
        sheet.m_pageColor->Swatch(p.index)->click();
    }
    m_pickOk = false;  // a cancelled colour dialog changes nothing
    sheet.m_pageColor->Swatch(1)->click();
    EXPECT_NE(view->ViewBackColor, RGB(10, 20, 30));  // copies until Apply
    sheet.m_btnApply->click();
    for (const Pick& p : picks) {
        EXPECT_EQ(*p.member, p.color) << p.key;
        EXPECT_EQ(GetProfileInt("Colors", p.key, -1), static_cast<int>(p.color)) << p.key;
    }
    EXPECT_EQ(view->GraphFrameColor, frame);
}

TEST_F(GraphPropertySheetTest, NoStatisticItemLeftTurnsStatisticsOffWithAMessage) {
    view->Stat = 1;
    // Only item 2 is on. The count is a separate member and is set by hand to match the flags.
    for (int i = 0; i < 5; ++i) view->StatItem[i] = i == 2;
    view->m_nStatItemCount = 1;
    CPropSheetGraph sheet(view.get(), view->PropertySheetApply(), nullptr, 96);
    CPropPageOption& page = *sheet.m_pageOption;
    EXPECT_TRUE(page.m_checkItem[2]->isChecked());
    EXPECT_TRUE(page.m_checkItem[0]->isEnabled());
    // Unticking the last item raises no message yet; the single box counted below has come by the
    // end of Apply.
    page.m_checkItem[2]->click();
    sheet.m_btnApply->click();
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "您没有选择任何统计条目，将不显示统计信息");
    // Apply corrects the page as well as the view: the statistics box is cleared and the item
    // boxes are disabled with it.
    EXPECT_FALSE(page.m_checkStat->isChecked());
    EXPECT_FALSE(page.m_checkItem[0]->isEnabled());
    EXPECT_FALSE(view->Stat);
    EXPECT_EQ(view->m_nStatItemCount, 0);
    // Switching statistics back on places the box at the graph's top right.
    page.m_checkStat->click();
    // Statistics must be switched on before this, since a click on a disabled check box does
    // nothing.
    page.m_checkItem[0]->click();
    page.m_checkItem[4]->click();
    sheet.m_btnApply->click();
    EXPECT_TRUE(view->Stat);
    EXPECT_EQ(view->m_nStatItemCount, 2);
    EXPECT_TRUE(view->StatItem[0]);
    EXPECT_TRUE(view->StatItem[4]);
    // The box is aligned by its right edge, so the comparison holds whatever its width is.
    EXPECT_EQ(view->m_trackerStat.m_rect.right, view->m_nGraphRight);
    EXPECT_EQ(view->m_trackerStat.m_rect.top, 1);
}

TEST_F(GraphPropertySheetTest, StatisticsOnWithoutItemsOpensOff) {
    view->Stat = 1;
    for (int i = 0; i < 5; ++i) view->StatItem[i] = 0;
    view->m_nStatItemCount = 0;
    CPropSheetGraph sheet(view.get(), view->PropertySheetApply(), nullptr, 96);
    // The page does not show the view's flag as it is: with Stat set but no item chosen it opens
    // unticked, and the item boxes are disabled accordingly.
    EXPECT_FALSE(sheet.m_pageOption->m_checkStat->isChecked());
    EXPECT_FALSE(sheet.m_pageOption->m_checkItem[1]->isEnabled());
}

TEST_F(GraphPropertySheetTest, LineTypeListsFollowTheChosenPen) {
    view->LineWidth[1] = 7;  // wider than the list offers
    view->LineStyle[1] = 2;
    view->LineStyle[2] = 9;  // no such style
    view->CursorWidth = 4;
    CPropSheetGraph sheet(view.get(), view->PropertySheetApply(), nullptr, 96);
    CPropPageLineType& page = *sheet.m_pageLineType;
    EXPECT_TRUE(page.m_radio[0]->isChecked());
    page.m_radio[1]->click();
    // Width w sits at index w - 1, so 7 would need index 6, which the list lacks. It shows no
    // selection instead of a wrong width.
    EXPECT_EQ(page.m_listWidth->currentIndex(), -1);
    EXPECT_EQ(page.m_listStyle->currentIndex(), 2);
    page.m_radio[2]->click();
    // The unknown style 9 is shown as style 0, and Apply later stores that 0 although nobody
    // touched the list.
    EXPECT_EQ(page.m_listStyle->currentIndex(), 0);
    page.m_radio[CPropPageLineType::kCursor]->click();
    EXPECT_EQ(page.m_listWidth->currentIndex(), 3);
    // Changing the radio refills both lists from the chosen pen. Those programmatic index changes
    // must not mark the page as modified; the index change made next, on the current pen, must.
    EXPECT_FALSE(page.IsModified());
    page.m_listWidth->setCurrentIndex(0);
    EXPECT_TRUE(page.IsModified());
    sheet.m_btnApply->click();
    // The width the list could not show is kept, because no entry was chosen for that pen.
    EXPECT_EQ(view->LineWidth[1], 7);
    EXPECT_EQ(view->LineStyle[2], 0);
    EXPECT_EQ(view->CursorWidth, 1);
    ASSERT_FALSE(page.m_preview->pixmap().isNull());
    // The preview's cross: black through the middle on white.
    const QImage img = page.m_preview->pixmap().toImage();
    // The mask drops the alpha byte and leaves RGB. The first point lies on the horizontal bar at
    // half height, the second near the corner, clear of the cross.
    EXPECT_EQ(img.pixel(5, img.height() / 2) & 0xFFFFFF, 0u);
    EXPECT_EQ(img.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(GraphPropertySheetTest, FontPageEditsTheChosenSlot) {
    // Copied before any edit, to show later that a slot nobody chose keeps its height.
    const LOGFONT yUnit = view->FontUnitY;
    CPropSheetGraph sheet(view.get(), view->PropertySheetApply(), nullptr, 96);
    CPropPageFont& page = *sheet.m_pageFont;
    EXPECT_TRUE(page.m_radio[0]->isChecked());
    EXPECT_GT(page.m_listSize->count(), 10);
    EXPECT_EQ(page.m_listStyle->count(), 4);
    page.m_radio[1]->click();  // Y labels
    // Looked up by text, so the test does not depend on where 20 stands in the list.
    page.m_listSize->setCurrentIndex(page.m_listSize->findText("20"));
    page.m_listStyle->setCurrentIndex(page.m_listStyle->findText("Bold Italic"));
    page.m_checkUnderline->click();
    EXPECT_TRUE(page.IsModified());
    // The sheet was built for 96 pixels per inch: 20 * 96 / 72 = 26.67, rounded to 27. The sample
    // follows the edit before Apply.
    EXPECT_EQ(page.m_sample->font().pixelSize(), 27);
    page.m_radio[0]->click();  // back to X labels: its own texts
    // The bold italic chosen for slot 1 must not carry over to slot 0, which still shows the
    // view's own font.
    EXPECT_EQ(page.m_listStyle->currentText().toStdString(),
              GraphPropertyRules::FontStyleText(view->FontCoordX));
    sheet.m_btnApply->click();
    EXPECT_EQ(view->FontCoordY.lfHeight, 27);  // MulDiv(20, 96, 72)
    EXPECT_EQ(view->FontCoordY.lfWeight, 700);
    EXPECT_EQ(view->FontCoordY.lfItalic, 1);
    EXPECT_EQ(view->FontCoordY.lfUnderline, 1);
    EXPECT_EQ(view->FontUnitY.lfHeight, yUnit.lfHeight);
    // LOGFONT counts escapement in tenths of a degree, so 900 is the quarter turn of the Y unit,
    // and Apply must not lose it.
    EXPECT_EQ(view->FontUnitY.lfEscapement, 900);
}

TEST_F(GraphPropertySheetTest, AxisTypeListOnlyForRosetteLines) {
    {
        // This sheet goes out of scope before the view is changed; the enabled state is then
        // checked on a second sheet built over the new values.
        CPropSheetGraph sheet(view.get(), view->PropertySheetApply(), nullptr, 96);
        EXPECT_FALSE(sheet.m_pageCoord->m_listAxisType->isEnabled());
        EXPECT_FALSE(sheet.m_pageCoord->m_editXMax->isEnabled());
    }
    view->LineType = 3;
    view->YBHShowType = "";
    view->DrawMode = 1;
    CPropSheetGraph sheet(view.get(), view->PropertySheetApply(), nullptr, 96);
    QComboBox* list = sheet.m_pageCoord->m_listAxisType;
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(sheet.m_pageCoord->m_editXMax->isEnabled());
    ASSERT_EQ(list->count(), 6);
    EXPECT_EQ(list->currentText(), QStringLiteral("ε1"));
    EXPECT_EQ(list->itemText(4), QStringLiteral("τ_Max"));
    list->setCurrentIndex(2);
    sheet.m_btnApply->click();
    EXPECT_EQ(view->YBHShowType, "σ1");
    // Apply passes the chosen type to the host as well as to the view, and both must hold the same
    // text.
    EXPECT_EQ(host.m_strYBHShowType, "σ1");
}

TEST_F(GraphPropertySheetTest, LeavingTheJointZoomReferenceUndoesItsZoom) {
    view->ZOOMMAX = 0;
    view->ZOOMMIN = 0;
    // The joint reference alone is on, with a zoom of 2 already in the limits. Undoing it gives 60
    // / 2 = 30 and -20 / 2 = -10.
    view->ZOOMAND = 1;
    view->ScaleType = 0;
    view->ZoomY = 2.0f;
    view->m_fYMax = 60.0f;
    view->m_fYMin = -20.0f;
    CPropSheetGraph sheet(view.get(), view->PropertySheetApply(), nullptr, 96);
    EXPECT_TRUE(sheet.m_pageCoord->m_radioZoomAnd->isChecked());
    sheet.m_pageCoord->m_radioZoomAnd->click();  // nothing at once
    EXPECT_FLOAT_EQ(view->ZoomY, 2.0f);
    // Moving to another reference resets the zoom immediately; the three reference flags are
    // checked only after Apply.
    sheet.m_pageCoord->m_radioZoomMin->click();
    EXPECT_FLOAT_EQ(view->ZoomY, 1.0f);
    EXPECT_FLOAT_EQ(view->m_fYMax, 30.0f);
    EXPECT_FLOAT_EQ(view->m_fYMin, -10.0f);
    sheet.m_btnApply->click();
    EXPECT_FALSE(view->ZOOMMAX);
    EXPECT_TRUE(view->ZOOMMIN);
    EXPECT_FALSE(view->ZOOMAND);
    // A second sheet shows that the flags written by Apply lead back to the same radio button.
    CPropSheetGraph again(view.get(), view->PropertySheetApply(), nullptr, 96);
    EXPECT_TRUE(again.m_pageCoord->m_radioZoomMin->isChecked());
}

TEST_F(GraphPropertySheetTest, ApplyReloadsARecordedProjectUnlessAThreadOwnsTheBuffers) {
    WriteChannelFile(0, std::vector<int16_t>(4096, 100));
    SetActiveChannels({0});
    OpenRecordedProject(4096);
    std::unique_ptr<CVQ6052View> v(MakeView(600, 400));
    ASSERT_TRUE(v);
    v->LineCount = 1;
    v->LineData[0] = 0;
    ASSERT_EQ(v->ReloadScreenData(), 1);
    const float before = v->LineValue(0, 10);
    // Changes the file behind the view's back. The view still holds values made from 100, so a
    // different value at the same point proves a reload.
    WriteChannelFile(0, std::vector<int16_t>(4096, 2000));
    // The reloading case has to come last: once it has run, the view no longer holds the value in
    // `before` that the other two compare with.
    struct Case {
        bool sampling, playback, reloads;
    } cases[] = {{true, false, false}, {false, true, false}, {false, false, true}};
    for (const Case& c : cases) {
        g_bSampling = c.sampling;
        g_bPlayback = c.playback;
        CPropSheetGraph sheet(v.get(), v->PropertySheetApply(), nullptr, 96);
        // Apply succeeds in all three cases; a running thread only holds back the reload.
        EXPECT_TRUE(sheet.OnApplyNow());
        // These flags are globals, so they are cleared before the next case and before any later
        // test.
        g_bSampling = false;
        g_bPlayback = false;
        if (c.reloads)
            EXPECT_NE(v->LineValue(0, 10), before);
        else
            EXPECT_FLOAT_EQ(v->LineValue(0, 10), before) << c.sampling << c.playback;
    }
}

// What every page changed reaches the profile with Apply, and a window
// opened afterwards (with no window to copy from) reads it back.
TEST_F(GraphPropertySheetTest, EveryPageIsKeptInTheProfileForTheNextWindow) {
    const bool items[5] = {true, false, true, false, false};
    {
        CPropSheetGraph sheet(view.get(), view->PropertySheetApply(), nullptr, 96);
        m_pick = RGB(12, 34, 56);
        sheet.m_pageColor->Swatch(5)->click();  // cursor 1, in member order
        CPropPageFont& font = *sheet.m_pageFont;
        font.m_radio[6]->click();  // mark texts
        font.m_listSize->setCurrentIndex(font.m_listSize->findText("14"));
        font.m_listStyle->setCurrentIndex(font.m_listStyle->findText("Italic"));
        CPropPageLineType& pen = *sheet.m_pageLineType;
        pen.m_radio[CPropPageLineType::kGrid]->click();
        pen.m_listWidth->setCurrentIndex(2);
        pen.m_radio[4]->click();  // line 5
        pen.m_listStyle->setCurrentIndex(3);
        CPropPageOption& opt = *sheet.m_pageOption;
        // A click toggles, so each box is clicked only when it is not yet in the wanted state. The
        // result then does not depend on the view's starting options.
        if (opt.m_checkGrid->isChecked()) opt.m_checkGrid->click();
        if (!opt.m_checkLegend->isChecked()) opt.m_checkLegend->click();
        if (!opt.m_checkStat->isChecked()) opt.m_checkStat->click();
        for (int i = 0; i < 5; ++i)
            if (opt.m_checkItem[i]->isChecked() != items[i]) opt.m_checkItem[i]->click();
        sheet.m_pageCoord->m_listDigitsX->setCurrentIndex(5);
        sheet.m_pageCoord->m_listDigitsY->setCurrentIndex(1);
        sheet.m_btnApply->click();
    }
    // The new state is filled from the reloaded profile, so the checks cover what was stored and
    // not what the old view still holds.
    CProfile::Instance().Reload();
    CGraphViewState next;
    ASSERT_EQ(next.LoadGraphSettings(nullptr), 1);
    EXPECT_EQ(next.Cursor1Color, RGB(12, 34, 56));
    EXPECT_EQ(next.FontMark.lfHeight, 19);  // 14 points at 96 pixels per inch, rounded
    EXPECT_EQ(next.FontMark.lfItalic, 1);
    EXPECT_EQ(next.FontMark.lfWeight, 400);
    EXPECT_EQ(next.GridWidth, 3);
    EXPECT_EQ(next.LineStyle[4], 3);
    EXPECT_EQ(next.Grid, 0);
    EXPECT_EQ(next.Legend, 1);
    EXPECT_EQ(next.Stat, 1);
    // The stored flag is an integer, so it is reduced to true or false before the comparison.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(next.StatItem[i] != 0, items[i]) << i;
    EXPECT_EQ(next.DigitsX, 5);
    EXPECT_EQ(next.DigitsY, 1);
}

}  // namespace
