#pragma once
// A command map: the handlers and update handlers of one window or object,
// keyed by command id, as the program's message maps declare them.
//
// The application, the main frame and every view own one. The command table
// (CCommandTable) asks the targets of the route in turn (active view, main
// frame, application): the first target with a handler for an id gets the
// command; the first with an update handler decides the item's state. A
// handler entered with OnCommandEx returns whether it handled the command,
// so the route can go on (the recent-project entries use this).
//
// Threads: user-interface thread only.
#include <functional>
#include <vector>

#include "command/CCmdUI.h"

class CCommandTarget {
public:
    using Handler = std::function<void()>;
    using HandlerEx = std::function<bool(int id)>;
    using UpdateHandler = std::function<void(CCmdUI*)>;

    virtual ~CCommandTarget() = default;

    // ON_COMMAND: one id.
    void OnCommand(int id, Handler handler);
    // ON_COMMAND_EX_RANGE: ids first..last; the handler says whether it handled.
    void OnCommandEx(int first, int last, HandlerEx handler);
    // ON_UPDATE_COMMAND_UI (and its range form).
    void OnUpdate(int id, UpdateHandler handler) { OnUpdateRange(id, id, std::move(handler)); }
    void OnUpdateRange(int first, int last, UpdateHandler handler);
    // Removes every handler of the id (a window that stops offering a command).
    void RemoveHandlers(int id);

    // Runs the handler for id; false when this target has none or it declined.
    virtual bool OnCmdMsg(int id);
    // Whether this target has a command handler for id.
    virtual bool HasCommand(int id) const;
    // Runs the update handler for id; false when this target has none.
    virtual bool OnUpdateCmdMsg(int id, CCmdUI* cmdUI);
    // A command given to this target alone (a context menu's item): its
    // update handler decides first, and a command it disables does not run.
    // False when it did not run.
    bool RunIfEnabled(int id);
    // What this target's update handler says of id (true without one).
    bool IsEnabledHere(int id);

private:
    struct Entry {
        int first;
        int last;
        Handler handler;
        HandlerEx handlerEx;
        UpdateHandler update;
    };
    std::vector<Entry> m_commands;
    std::vector<Entry> m_updates;
};
