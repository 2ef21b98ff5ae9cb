// What a document asks of the editor's windows: the document on air, the status bar, the
// main caption, message boxes and the save dialogs. app/ implements it with Qt; without an
// installed host nothing is on air, no message shows and every question is cancelled.
#pragma once

#include <filesystem>
#include <string>

class CPage;
class CVexalDoc;

// The save dialog of a document.
struct SaveDialogRequest {
    std::string filter;      // "Name (*.ext)|*.ext||"
    std::string defaultExt;  // with its dot
    int titleId = 0;         // string id of the dialog title
    std::string title;       // that string
    std::filesystem::path proposedName;
    std::filesystem::path startFolder;
};

enum class SaveChangesAnswer { save, discard, cancel };

class IDocumentHost {
public:
    virtual ~IDocumentHost() = default;
    // The document loaded for playout, or null.
    virtual CVexalDoc* GetPlayDocument() = 0;
    // The active view is dragging with the left mouse button.
    virtual bool IsViewDragging() = 0;
    // Hands a page of the document on air to the run (it re-clones a page whose stamp changed).
    virtual void ReplacePlayoutPage(int index, const CPage& page) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetMainCaption(const std::string& caption) = 0;
    virtual void OnTitleChanged(CVexalDoc& doc) = 0;
    // A message box with an OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // The chosen path, empty when cancelled.
    virtual std::filesystem::path ChooseSavePath(const SaveDialogRequest& request) = 0;
    // Whether to save the changes of a modified document that is being closed.
    virtual SaveChangesAnswer AskSaveChanges(const CVexalDoc& doc) = 0;
};

// The installed host, or a host that answers nothing.
IDocumentHost& DocumentHost();
// Installs the host (null removes it); the caller keeps it alive while installed.
void SetDocumentHost(IDocumentHost* host);
