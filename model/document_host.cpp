/*
 * Keeps the installed document host in a file-local pointer. While none is installed, calls go to
 * a static host that has no play document, ignores every notice, returns an empty save path and
 * cancels the save-changes question.
 */
#include "model/document_host.h"

namespace {

class NoHost final : public IDocumentHost {
public:
    CVexalDoc* GetPlayDocument() override { return nullptr; }
    bool IsViewDragging() override { return false; }
    void ReplacePlayoutPage(int, const CPage&) override {}
    void SetStatusText(const std::string&) override {}
    void SetMainCaption(const std::string&) override {}
    void OnTitleChanged(CVexalDoc&) override {}
    void ShowMessage(const std::string&) override {}
    std::filesystem::path ChooseSavePath(const SaveDialogRequest&) override { return {}; }
    SaveChangesAnswer AskSaveChanges(const CVexalDoc&) override {
        return SaveChangesAnswer::cancel;
    }
};

IDocumentHost* g_host = nullptr;

}  // namespace

IDocumentHost& DocumentHost() {
    static NoHost none;
    // Read on every call, so a host installed or removed later takes effect at once.
    return g_host ? *g_host : none;
}

void SetDocumentHost(IDocumentHost* host) {
    g_host = host;
}
