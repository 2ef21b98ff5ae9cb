// The File menu's recent documents: at most four paths, the latest first, kept in the
// framework profile under "Recent File List" as File1 to File4.
#pragma once

#include <QSettings>
#include <QStringList>

class CRecentFileList {
public:
    explicit CRecentFileList(int size = 4) : m_size(size) {}

    void Load(QSettings& profile);
    void Save(QSettings& profile) const;
    // Puts the path first, dropping an older entry of the same path and the oldest beyond
    // the size.
    void Add(const QString& path);
    void Remove(int index);
    const QStringList& Paths() const { return m_paths; }

private:
    int m_size;
    QStringList m_paths;
};
