// A document host that records every call and answers what a test sets; it installs itself
// for its lifetime.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "model/document_host.h"

class FakeHost : public IDocumentHost {
public:
    // Installing and removing the host are tied to this object's life. The destructor sets the
    // host to null rather than any earlier one, so two fakes alive at once leave none installed
    // once either is destroyed.
    FakeHost() { SetDocumentHost(this); }
    ~FakeHost() override { SetDocumentHost(nullptr); }
    CVexalDoc* GetPlayDocument() override { return playDocument; }
    bool IsViewDragging() override { return dragging; }
    void ReplacePlayoutPage(int index, const CPage& page) override {
        // Keeps the page's address, not a copy, so an entry is valid only while the caller's page
        // lives.
        replaced.push_back({index, &page});
    }
    void SetStatusText(const std::string& text) override { status.push_back(text); }
    void SetMainCaption(const std::string& text) override { caption = text; }
    void OnTitleChanged(CVexalDoc&) override { ++titleChanges; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::filesystem::path ChooseSavePath(const SaveDialogRequest& r) override {
        requests.push_back(r);
        // Returns chosen whatever the request; by default that is an empty path.
        return chosen;
    }
    SaveChangesAnswer AskSaveChanges(const CVexalDoc&) override {
        ++questions;
        return answer;
    }

    CVexalDoc* playDocument = nullptr;
    bool dragging = false;
    std::vector<std::pair<int, const CPage*>> replaced;
    std::vector<std::string> status, messages;
    std::string caption;
    int titleChanges = 0;
    std::vector<SaveDialogRequest> requests;
    std::filesystem::path chosen;
    // Stays cancel unless a test sets another answer.
    SaveChangesAnswer answer = SaveChangesAnswer::cancel;
    int questions = 0;
};
