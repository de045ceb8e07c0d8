/*
 * Keeps command entries and update entries in two lists and answers for an id by scanning from the
 * front, so the entry registered first wins. Running a command and updating its item are separate
 * searches. RunIfEnabled() joins them, letting the update handler veto the command.
 */
#include "command/CCommandTarget.h"

#include <algorithm>

void CCommandTarget::OnCommand(int id, Handler handler) {
    m_commands.push_back(Entry{id, id, std::move(handler), nullptr, nullptr});
}

void CCommandTarget::OnCommandEx(int first, int last, HandlerEx handler) {
    m_commands.push_back(Entry{first, last, nullptr, std::move(handler), nullptr});
}

void CCommandTarget::OnUpdateRange(int first, int last, UpdateHandler handler) {
    m_updates.push_back(Entry{first, last, nullptr, nullptr, std::move(handler)});
}

// Matches only entries made for exactly this id: a range 10..12 stays when 11 is removed, and
// HasCommand(11) remains true.
void CCommandTarget::RemoveHandlers(int id) {
    auto covers = [id](const Entry& e) { return e.first == id && e.last == id; };
    m_commands.erase(std::remove_if(m_commands.begin(), m_commands.end(), covers), m_commands.end());
    m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(), covers), m_updates.end());
}

bool CCommandTarget::OnCmdMsg(int id) {
    // A handler may add or remove entries while it runs: copy before calling.
    for (size_t i = 0; i < m_commands.size(); ++i) {
        const Entry& e = m_commands[i];
        if (id < e.first || id > e.last) continue;
        if (e.handler) {
            Handler h = e.handler;
            h();
            return true;
        }
        HandlerEx h = e.handlerEx;
        // A handler that declines lets later entries of this target try the id; a plain handler
        // ends the search.
        if (h(id)) return true;
    }
    return false;
}

bool CCommandTarget::HasCommand(int id) const {
    return std::any_of(m_commands.begin(), m_commands.end(),
                       [id](const Entry& e) { return id >= e.first && id <= e.last; });
}

bool CCommandTarget::OnUpdateCmdMsg(int id, CCmdUI* cmdUI) {
    for (size_t i = 0; i < m_updates.size(); ++i) {
        const Entry& e = m_updates[i];
        if (id < e.first || id > e.last) continue;
        UpdateHandler h = e.update;
        h(cmdUI);
        return true;
    }
    return false;
}

// Asks through a temporary CCmdUI without an item; the id counts as enabled unless a handler
// turned it off.
bool CCommandTarget::IsEnabledHere(int id) {
    CCmdUI ui(id);
    OnUpdateCmdMsg(id, &ui);
    return !ui.m_bEnableChanged || ui.m_bEnabled;
}

bool CCommandTarget::RunIfEnabled(int id) {
    if (!HasCommand(id) || !IsEnabledHere(id)) return false;
    return OnCmdMsg(id);
}
