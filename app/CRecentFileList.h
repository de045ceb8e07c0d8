#pragma once
// The recent-project list: the newest project paths first, kept in a profile
// section with one numbered entry each ("Recent Project List", "Project1" ..
// "Project4"), shown in a menu from a place-holder item on, one command id
// per entry.
//
// Owned by the application object. Threads: user-interface thread only.
#include <string>
#include <vector>

class QAction;
class QMenu;

class CRecentFileList {
public:
    CRecentFileList(int firstId, const std::string& section, const std::string& entryFormat,
                    int size, int maxDisplayLength);

    void ReadList();
    void WriteList();

    // Puts the path at the top; a matching entry (compared without regard to
    // case) moves up instead of appearing twice. Drops the oldest beyond size.
    void Add(const std::string& path);
    void Remove(int index);
    int GetSize() const { return m_nSize; }
    int GetCount() const { return static_cast<int>(m_paths.size()); }
    // Entry index, "" when beyond the entries held.
    std::string operator[](int index) const;

    // The menu text of an entry: "&1 " and the path, shortened in the middle
    // to the display length.
    std::string GetDisplayName(int index) const;
    static std::string ShortenPath(const std::string& path, int maxLength);

    // Puts the entries into `menu` where `placeholder` stands, using the
    // actions of the entry ids (actionFor(id)); with no entry the place holder
    // shows, disabled.
    template <typename ActionFor>
    void UpdateMenu(QMenu* menu, QAction* placeholder, ActionFor actionFor);

    const int m_nFirstId;

private:
    void UpdateMenuImpl(QMenu* menu, QAction* placeholder, const std::vector<QAction*>& entries);

    std::string m_section;
    std::string m_entryFormat;
    int m_nSize;
    int m_nMaxDisplayLength;
    std::vector<std::string> m_paths;
};

template <typename ActionFor>
void CRecentFileList::UpdateMenu(QMenu* menu, QAction* placeholder, ActionFor actionFor) {
    std::vector<QAction*> entries;
    for (int i = 1; i < m_nSize; ++i) entries.push_back(actionFor(m_nFirstId + i));
    UpdateMenuImpl(menu, placeholder, entries);
}
