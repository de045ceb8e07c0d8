#pragma once
// The program's one command table: for every command id its menu text (with
// its mnemonic and accelerator, "新建(&N)\tCtrl+N"), its status text
// ("status line\ntool tip"), the QAction that its menu items and toolbar
// buttons share, and the route by which a command reaches a handler.
//
// Route: the targets the route provider gives, in order (the active view
// first, then the main frame, then the application). A command goes to the
// first target with a handler for it. Before a menu opens and on a short idle
// timer every action is updated: the first target with an update handler
// decides; without one, the item is enabled when some target of the route
// handles the command and disabled otherwise, so a command whose window is
// not there is grayed.
//
// The texts are the table's static rows; more rows may be added with
// Describe() before their actions are made. Owns the QActions (children of the
// owner given at construction).
//
// Threads: user-interface thread only.
#include <QObject>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QTimer;
class CCommandTarget;

struct CommandText {
    int id;
    const char* menuText;    // "" when the command has no menu item
    const char* statusText;  // "status\ntool tip" ("" when none)
};

class CCommandTable : public QObject {
    Q_OBJECT
public:
    using RouteProvider = std::function<std::vector<CCommandTarget*>()>;

    explicit CCommandTable(QObject* owner);
    ~CCommandTable() override;

    void SetRoute(RouteProvider route) { m_route = std::move(route); }

    // Adds or replaces the texts of a command.
    void Describe(int id, const std::string& menuText, const std::string& statusText);
    bool IsDescribed(int id) const { return m_texts.count(id) != 0; }
    std::string MenuText(int id) const;     // as described, with '&' and "\t..."
    std::string StatusText(int id) const;   // the part before "\n"
    std::string ToolTipText(int id) const;  // the part after "\n" (or the menu text)

    // The action of a command, made on first use from its texts.
    QAction* Action(int id);
    QAction* FindAction(int id) const;
    std::vector<int> ActionIds() const;

    // Routes a command given by id (a menu item, a toolbar button, an
    // accelerator): the update decides first, and a command it disables does
    // nothing, as when its item is grayed. False when it did not run or no
    // target handled it.
    bool Execute(int id);
    // What the update of the route says of id now.
    bool IsEnabled(int id) const;
    // True when some target of the route has a handler for id.
    bool IsHandled(int id) const;
    // Runs the update of one command (menu: the menu being opened).
    void Update(int id, QMenu* menu = nullptr);
    void UpdateAll();
    // Updates the actions of a menu and its submenus; connected to aboutToShow.
    void UpdateMenu(QMenu* menu);
    // Connects a menu so that its items are updated before it shows.
    void WatchMenu(QMenu* menu);

    // Starts the idle updates (every intervalMs while the program runs).
    void StartIdleUpdates(int intervalMs);
    void StopIdleUpdates();

    // Splits "新建(&N)\tCtrl+N" into the text and the shortcut text.
    static void SplitMenuText(const std::string& menuText, std::string* text,
                              std::string* shortcut);

private:
    std::vector<CCommandTarget*> Route() const;

    RouteProvider m_route;
    std::map<int, std::pair<std::string, std::string>> m_texts;
    std::map<int, QAction*> m_actions;
    QTimer* m_idleTimer = nullptr;
    bool m_updating = false;
};

// The static rows of the table (menu and status texts of every command).
const std::vector<CommandText>& GetCommandTexts();
