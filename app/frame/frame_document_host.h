// What a document asks of the windows, answered by the main frame: the document on air,
// the status bar, captions, message boxes, the save dialog and the save question.
#pragma once

#include <QString>

#include "model/document_host.h"

class CMainFrame;

// Texts from the model: UTF-8 where they are valid UTF-8, else code page 949 bytes.
QString TextFromModel(const std::string& text);

class CFrameDocumentHost : public IDocumentHost {
public:
    explicit CFrameDocumentHost(CMainFrame& frame);
    ~CFrameDocumentHost() override;

    CVexalDoc* GetPlayDocument() override;
    bool IsViewDragging() override;
    void ReplacePlayoutPage(int index, const CPage& page) override;
    void SetStatusText(const std::string& text) override;
    void SetMainCaption(const std::string& caption) override;
    void OnTitleChanged(CVexalDoc& doc) override;
    void ShowMessage(const std::string& text) override;
    std::filesystem::path ChooseSavePath(const SaveDialogRequest& request) override;
    SaveChangesAnswer AskSaveChanges(const CVexalDoc& doc) override;

private:
    CMainFrame& m_frame;
};
