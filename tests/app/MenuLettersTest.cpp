// Alt and a letter run a menu's item only when no other item of that menu
// has the same letter: every item of the main window's menus and of a graph
// window's context menu has a letter of its own within its menu, and the
// letters the commands have always had stay theirs.
#include "tests/app/ShellTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/CCommandTable.h"
#include "app/CMainFrame.h"
#include "command/CommandIds.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"

namespace {

// The letter after a single '&' of a menu text ("&&" is a plain '&'), upper
// case; 0 without one.
QChar Letter(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return QChar();
}

class MenuLettersTest : public ShellTest {
protected:
    // Checks one menu and, under it, its submenus; `skip` are items that
    // carry no command of their own (the recent-file place holder).
    void CheckMenu(QMenu* menu, const std::string& path, const std::set<QAction*>& skip) {
        std::map<QChar, QString> seen;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || skip.count(a)) continue;
            const QString text = a->text();
            const QChar letter = Letter(text);
            ++m_items;
            EXPECT_FALSE(letter.isNull()) << path << ": " << text.toStdString() << " has no letter";
            if (!letter.isNull()) {
                auto [it, fresh] = seen.emplace(letter, text);
                EXPECT_TRUE(fresh) << path << ": " << text.toStdString() << " and "
                                   << it->second.toStdString() << " share "
                                   << QString(letter).toStdString();
            }
            if (QMenu* sub = a->menu()) CheckMenu(sub, path + " > " + text.toStdString(), skip);
        }
    }
    int m_items = 0;
};

TEST_F(MenuLettersTest, EveryItemHasALetterOfItsOwnWithinItsMenu) {
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    // A window open: its menus and its context menu are there to look at.
    ASSERT_TRUE(frame->Commands().Execute(ID_WINDOW_NEW));
    std::set<QAction*> skip;
    for (int id = ID_FILE_MRU_FIRST; id <= ID_FILE_MRU_LAST; ++id)
        if (QAction* a = frame->Commands().FindAction(id)) skip.insert(a);

    std::map<QChar, QString> top;
    for (QAction* a : frame->menuBar()->actions()) {
        QMenu* menu = a->menu();
        if (!menu) continue;
        const QChar letter = Letter(a->text());
        EXPECT_FALSE(letter.isNull()) << a->text().toStdString();
        EXPECT_TRUE(top.emplace(letter, a->text()).second) << a->text().toStdString();
        CheckMenu(menu, a->text().toStdString(), skip);
    }
    EXPECT_GT(m_items, 100);

    ASSERT_GT(g_nViewCount, 0);
    std::unique_ptr<QMenu> context(g_pViews[0]->BuildContextMenu());
    ASSERT_TRUE(context);
    CheckMenu(context.get(), "context", skip);
    context.reset();  // a child of the view, which closing deletes
    CloseAndExit();
}

// The letters the commands have always had: where two of them met in one
// menu, one of the two moved to another menu instead of changing its letter.
TEST_F(MenuLettersTest, TheCommandsKeepTheirOwnLetters) {
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    struct Case {
        int id;
        char letter;
    } cases[] = {
        {ID_STOP_SAMPLING, 'S'},     {ID_SAMPLING_PARAMETERS, 'S'}, {ID_STOP_PLAYBACK, 'E'},
        {ID_ENGINEERING_UNITS, 'E'}, {ID_LOCATE_DATA, 'M'},         {ID_ADD_MARK, 'M'},
        {ID_SMALL_STEP_LATER, 'A'},  {ID_AUTO_SCALE, 'T'},          {ID_FILE_NEW, 'N'},
        {ID_START_SAMPLING, 'R'},
    };
    for (const Case& c : cases) {
        QAction* a = frame->Commands().FindAction(c.id);
        ASSERT_NE(a, nullptr) << c.id;
        EXPECT_EQ(Letter(a->text()), QChar(c.letter)) << a->text().toStdString();
    }
    // 采样参数 and 停止采样, 工程单位 and 停止回放, 自由定位数据 and 添加标注
    // are in different menus.
    auto menuOf = [&](int id) -> QWidget* {
        QAction* a = frame->Commands().FindAction(id);
        for (QObject* o : a->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(o)) return m;
        return nullptr;
    };
    EXPECT_NE(menuOf(ID_SAMPLING_PARAMETERS), menuOf(ID_STOP_SAMPLING));
    EXPECT_NE(menuOf(ID_ENGINEERING_UNITS), menuOf(ID_STOP_PLAYBACK));
    EXPECT_NE(menuOf(ID_LOCATE_DATA), menuOf(ID_ADD_MARK));
    EXPECT_NE(menuOf(ID_SAMPLING_PARAMETERS), nullptr);
    CloseAndExit();
}

}  // namespace
