// Commands given by id in the running program (a menu item, a toolbar button,
// an accelerator, an item of the graph's context menu) do nothing where their
// update handler disables them, even when the item has not been updated
// since the state changed.
#include "tests/app/RecordedProjectFixture.h"

#include <QMenu>

#include "model/RunState.h"

namespace {

class DisabledCommandsTest : public RecordedProjectTest {
protected:
    bool Run(int id) { return Frame()->Commands().Execute(id); }
    // The item of a command in a context menu of the view.
    static QAction* Item(QMenu* menu, int id) {
        for (QAction* a : menu->findChildren<QAction*>())
            if (a->data().isValid() && a->data().toInt() == id) return a;
        return nullptr;
    }
};

// Each command, in a state where its update handler disables it, and what
// would show that it ran.
TEST_F(DisabledCommandsTest, ADisabledCommandGivenByIdDoesNothing) {
    RecordAndOpen(5120);
    CVQ6052View* v = m_view;
    struct Case {
        const char* name;
        int id;
        std::function<void()> setUp;
        std::function<bool()> ran;
    } cases[] = {
        {"mark without a cursor", ID_ADD_MARK, [&] { v->CursorNumber = 0; }, [&] { return v->MarkCount != 0; }},
        {"mark on a peak cursor", ID_ADD_MARK, [&] { v->CursorNumber = 3; }, [&] { return v->MarkCount != 0; }},
        {"next bookmark without bookmarks", ID_NEXT_BOOKMARK,
         [&] {
             v->CursorNumber = 1;
             v->NowStartData = 2048;
         },
         [&] { return v->NowStartData != 2048; }},
        {"zoom of a full record", ID_ZOOM_IN_X, [&] { v->m_bFullRecord = 1; },
         [&] { return v->m_nWindowWidth != 1024; }},
        {"stop without a recording", ID_STOP_SAMPLING, [] {}, [] { return g_bStopPending || g_bSampling; }},
    };
    for (const Case& c : cases) {
        v->CursorNumber = 1;
        v->NowStartData = 0;
        v->m_bFullRecord = 0;
        v->m_nWindowWidth = 1024;
        c.setUp();
        EXPECT_FALSE(Frame()->Commands().IsEnabled(c.id)) << c.name;
        EXPECT_FALSE(Run(c.id)) << c.name;
        EXPECT_FALSE(c.ran()) << c.name;
    }
    v->m_bFullRecord = 0;
    v->NowStartData = 0;
    // Enabled again, the same command runs.
    v->CursorNumber = 1;
    EXPECT_TRUE(Run(ID_ADD_MARK));
    EXPECT_EQ(v->MarkCount, 1);
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
}

TEST_F(DisabledCommandsTest, AnItemShownEnabledEarlierDoesNothingOnceTheStateDisablesIt) {
    RecordAndOpen(5120);
    m_view->CursorNumber = 1;
    ASSERT_TRUE(Enabled(ID_ADD_MARK));
    QAction* item = Frame()->Commands().FindAction(ID_ADD_MARK);
    ASSERT_NE(item, nullptr);
    // The cursor goes before the next idle update: the accelerator or
    // button still finds the item enabled.
    m_view->CursorNumber = 0;
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(m_view->MarkCount, 0);
    EXPECT_FALSE(item->isEnabled());  // and the item shows it now
}

TEST_F(DisabledCommandsTest, ContextMenuOffersOnlyWhatRunsAndRunsOnlyWhatIsEnabled) {
    RecordAndOpen(5120);
    // In peak mode the menu's own rule would offer a mark; the command's
    // update handler takes cursors 1 and 2 only.
    m_view->CursorNumber = 3;
    std::unique_ptr<QMenu> menu(m_view->BuildContextMenu());
    QAction* addMark = Item(menu.get(), ID_ADD_MARK);
    ASSERT_NE(addMark, nullptr);
    EXPECT_FALSE(addMark->isEnabled());
    EXPECT_TRUE(Item(menu.get(), ID_ADD_NOTE)->isEnabled());

    m_view->CursorNumber = 1;
    menu.reset(m_view->BuildContextMenu());
    addMark = Item(menu.get(), ID_ADD_MARK);
    ASSERT_TRUE(addMark->isEnabled());
    m_view->CursorNumber = 0;  // changed while the menu is open
    addMark->trigger();
    EXPECT_EQ(m_view->MarkCount, 0);
    m_view->CursorNumber = 1;
    addMark->trigger();
    EXPECT_EQ(m_view->MarkCount, 1);
}

}  // namespace
