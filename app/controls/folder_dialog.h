// A folder chooser: a tree of folders below an optional root, starting at an initial folder;
// OK is enabled by OnSelChange for the selected folder.
#pragma once

#include <QString>

class QWidget;

class CFolderDialog {
public:
    CFolderDialog() = default;
    virtual ~CFolderDialog() = default;

    // Whether OK may choose the folder; may set a status text shown under the tree.
    virtual bool OnSelChange(const QString& path, QString& statusText);
    // Runs the chooser; true with the chosen folder in m_chosen.
    bool DoModal(QWidget* parent);

    // The folder the chooser starts at: one trailing separator is removed.
    static QString NormalisedInitialFolder(const QString& folder);

    QString m_caption;
    QString m_chosen;
    QString m_root;
    QString m_initial;
    QString m_prompt;
    int m_imageIndex = 0;
    bool m_statusText = false;
};
