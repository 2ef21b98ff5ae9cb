// The open documents and their windows: File New, Open, Close, Save, Save As and the
// recent files. Each document has one window; closing the window closes the document.
#pragma once

#include <QString>
#include <memory>
#include <vector>

class CChildFrame;
class CMainFrame;
class CVexalDoc;

class CDocManager {
public:
    static constexpr const char* kDocumentType = "MiravelltoneTovik.Document";
    static constexpr const char* kUntitled = "Untitled-";

    explicit CDocManager(CMainFrame& frame);
    ~CDocManager();

    // A new untitled document in a new window.
    CVexalDoc* OnFileNew();
    // The document of the file, in a new window (or the window that already shows it);
    // null when the file could not be read (the reader has said why).
    CVexalDoc* OpenDocumentFile(const QString& path);
    // The open dialog; every chosen file is opened.
    void OnFileOpen();
    void OpenRecent(int index);

    CVexalDoc* ActiveDocument() const;
    // Save (or Save As) of the active document; whether it was saved.
    bool SaveActive(bool saveAs);
    bool SaveDocument(CVexalDoc& doc, bool saveAs);
    // Closes the active document's window, asking to save first.
    bool CloseActive();
    // Closes every window, asking for each; false when the operator kept one.
    bool CloseAll();
    // Asks every modified document to be saved, as the program ends; false when the operator
    // kept one. Nothing else is asked: a document loaded for playout goes too.
    bool SaveAllModified();
    // Removes every window and document without asking (the frame goes).
    void DestroyAll();

    const std::vector<CVexalDoc*> Documents() const;
    CChildFrame* FrameOf(const CVexalDoc* doc) const;

private:
    struct Entry {
        std::unique_ptr<CVexalDoc> doc;
        CChildFrame* frame = nullptr;
    };

    CChildFrame* CreateFrame(std::unique_ptr<CVexalDoc> doc);
    void OnFrameDestroyed(CChildFrame* frame);
    void AddRecent(const CVexalDoc& doc);

    CMainFrame& m_frame;
    std::vector<Entry> m_entries;
    int m_untitledCount = 0;
};
