// The program's file dialog with a preview pane: documents, pictures and text files show
// what they hold before they are opened. The caller gives it one previewer.
#pragma once

#include <QFileDialog>
#include <memory>
#include <string>

#include "app/dialogs/file_previewers.h"

class CPreviewPane;

class CPreviewFileDialog : public QFileDialog {
    Q_OBJECT
public:
    static constexpr const char* kNoPreview = "Preview not available.";

    // `filter` in the "Name (*.a)|*.a|...||" form; an empty default extension adds none.
    CPreviewFileDialog(bool open, const QString& defaultExtension, const QString& fileName,
                       const std::string& filter, QWidget* parent = nullptr);
    ~CPreviewFileDialog() override;

    void SetPreviewer(std::unique_ptr<IFilePreviewer> previewer);
    IFilePreviewer* GetPreviewer() const { return m_previewer.get(); }
    QWidget* GetPreviewPane() const;
    // The filter the operator chose, from 1.
    int GetFilterIndex() const;

    // Shows what the file holds (the dialog calls it on every selection change).
    void OnSelChange(const QString& path);

    // The extension a filter names ("JPEG 24bpp (*.jpg)": "jpg"); empty for none or a
    // wildcard.
    static QString ExtensionOfFilter(const QString& filter);

protected:
    // A name typed without an extension gets the chosen filter's, in a save dialog with a
    // default extension: the file is named after the format written into it.
    void accept() override;

private:
    std::unique_ptr<IFilePreviewer> m_previewer;
    CPreviewPane* m_pane;
    bool m_suffixFollowsFilter = false;
};

// What the operator chose in an open dialog: the files (none when cancelled) and the folder
// the dialog ended in.
struct PreviewChoice {
    QStringList files;
    QString folder;
};

// Runs the open dialog with `previewer`, starting in `folder` with `fileName` in its name box;
// several files may be chosen when `multiple` is set.
PreviewChoice ChooseWithPreview(QWidget* parent, const std::string& filter, const QString& folder,
                                std::unique_ptr<IFilePreviewer> previewer, bool multiple = false,
                                const QString& fileName = {});
