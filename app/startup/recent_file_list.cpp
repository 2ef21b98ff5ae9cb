/*
 * Keeps the recent-document list in memory and mirrors it to the profile group as File1, File2 and
 * so on, up to the list size.
 */
#include "app/startup/recent_file_list.h"

namespace {

constexpr const char* kSection = "Recent File List";

QString EntryName(int i) {
    return QStringLiteral("File%1").arg(i + 1);
}

}  // namespace

void CRecentFileList::Load(QSettings& profile) {
    m_paths.clear();
    profile.beginGroup(kSection);
    for (int i = 0; i < m_size; ++i) {
        const QString path = profile.value(EntryName(i)).toString();
        // Blank and repeated entries are skipped, so the list may load shorter than its size.
        if (!path.isEmpty() && !m_paths.contains(path)) m_paths.append(path);
    }
    profile.endGroup();
}

void CRecentFileList::Save(QSettings& profile) const {
    profile.beginGroup(kSection);
    for (int i = 0; i < m_size; ++i) {
        // Slots past the current list are removed, so an entry dropped in memory does not come
        // back at the next load.
        if (i < m_paths.size())
            profile.setValue(EntryName(i), m_paths[i]);
        else
            profile.remove(EntryName(i));
    }
    profile.endGroup();
}

void CRecentFileList::Add(const QString& path) {
    m_paths.removeAll(path);
    m_paths.prepend(path);
    while (m_paths.size() > m_size) m_paths.removeLast();
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < m_paths.size()) m_paths.removeAt(index);
}
