/*
 * Holds the paths newest first in m_paths, in memory; the profile is read by ReadList and written
 * by WriteList, so what Add or Remove changes is kept for the next start only once WriteList has
 * run. For the menu, UpdateMenuImpl takes each text from GetDisplayName, which shortens the path
 * with ShortenPath and numbers it from 1.
 */
#include "app/CRecentFileList.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

#include "platform/CProfile.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

CRecentFileList::CRecentFileList(int firstId, const std::string& section,
                                 const std::string& entryFormat, int size, int maxDisplayLength)
    : m_nFirstId(firstId),
      m_section(section),
      m_entryFormat(entryFormat),
      m_nSize(size),
      m_nMaxDisplayLength(maxDisplayLength) {}

void CRecentFileList::ReadList() {
    m_paths.clear();
    for (int i = 0; i < m_nSize; ++i) {
        std::string key = StrFormat(m_entryFormat.c_str(), i + 1);
        std::string p = GetProfileString(m_section, key);
        // Gaps close up: with Project2 empty, the path of Project3 becomes index 1, and the next
        // WriteList stores it as Project2.
        if (!p.empty()) m_paths.push_back(p);
    }
}

void CRecentFileList::WriteList() {
    CProfileBatch batch;
    for (int i = 0; i < m_nSize; ++i) {
        std::string key = StrFormat(m_entryFormat.c_str(), i + 1);
        // Slots past the end are deleted, or a removed path would come back at the next ReadList:
        // with 2 paths and size 4, entries 3 and 4 go.
        if (i < GetCount())
            WriteProfileString(m_section, key, m_paths[i]);
        else
            CProfile::Instance().DeleteKey(m_section, key);
    }
}

void CRecentFileList::Add(const std::string& path) {
    if (path.empty()) return;
    auto same = [&](const std::string& p) { return EqualsNoCase(p, path); };
    // The old entry is erased rather than moved, so the newest spelling of the path is the one
    // kept.
    m_paths.erase(std::remove_if(m_paths.begin(), m_paths.end(), same), m_paths.end());
    m_paths.insert(m_paths.begin(), path);
    if (GetCount() > m_nSize) m_paths.resize(m_nSize);
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < GetCount()) m_paths.erase(m_paths.begin() + index);
}

std::string CRecentFileList::operator[](int index) const {
    return index >= 0 && index < GetCount() ? m_paths[index] : std::string();
}

std::string CRecentFileList::ShortenPath(const std::string& path, int maxLength) {
    // Counted in characters, not bytes: a Chinese folder name is never cut
    // inside a character.
    QString p = QString::fromStdString(path);
    if (maxLength <= 0 || p.size() <= maxLength) return path;
    int slash = p.lastIndexOf('/');
    QString name = slash >= 0 ? p.mid(slash + 1) : p;
    if (name.size() + 6 >= maxLength) return ("..." + name.right(std::max(1, maxLength - 3))).toStdString();
    // With maxLength 30 and a 10-character name, head is 15, and 15 + 5 + 10 gives 30. The test
    // above leaves head at least 2.
    int head = maxLength - static_cast<int>(name.size()) - 5;  // "/.../" and the name
    QString left = p.left(head);
    while (left.endsWith('/')) left.chop(1);
    return (left + "/.../" + name).toStdString();
}

std::string CRecentFileList::GetDisplayName(int index) const {
    if (index < 0 || index >= GetCount()) return std::string();
    std::string name = ShortenPath(m_paths[index], m_nMaxDisplayLength);
    // A '&' in a path is not a mnemonic.
    std::string escaped;
    // Doubled after shortening, so the extra '&' doesn't count against the display length and a
    // pair is never cut in two.
    for (char c : name) {
        if (c == '&') escaped += '&';
        escaped += c;
    }
    return "&" + std::to_string(index + 1) + " " + escaped;
}

void CRecentFileList::UpdateMenuImpl(QMenu* menu, QAction* placeholder,
                                     const std::vector<QAction*>& entries) {
    if (!menu || !placeholder) return;
    // The place holder is entry 0 itself; the other entries follow it.
    if (!menu->actions().contains(placeholder)) return;
    QList<QAction*> items = menu->actions();
    QAction* after = nullptr;
    int at = items.indexOf(placeholder);
    if (at + 1 < items.size()) after = items[at + 1];
    for (QAction* a : entries) menu->removeAction(a);
    if (GetCount() == 0) {
        placeholder->setText(QStringLiteral("最近文件"));
        placeholder->setEnabled(false);
        return;
    }
    placeholder->setText(QString::fromStdString(GetDisplayName(0)));
    placeholder->setToolTip(QString::fromStdString(m_paths[0]));
    // entries[0] serves list index 1, so four paths need three actions.
    for (int i = 1; i < GetCount() && i - 1 < static_cast<int>(entries.size()); ++i) {
        QAction* a = entries[i - 1];
        a->setText(QString::fromStdString(GetDisplayName(i)));
        a->setToolTip(QString::fromStdString(m_paths[i]));
        if (after) {
            menu->insertAction(after, a);
        } else {
            menu->addAction(a);
        }
    }
}
