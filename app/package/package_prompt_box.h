// The extraction's questions as message boxes with Yes-to-all and No-to-all buttons.
#pragma once

#include "model/package/package_prompt.h"

class QWidget;

// Answers the extraction's questions with dialogs parented to one widget.
class CPackagePromptBox : public IPackagePrompt {
public:
    // The parent is only stored and handed to each dialog; nothing here deletes it.
    explicit CPackagePromptBox(QWidget* parent) : m_parent(parent) {}
    PackageAnswer AskReplace(const std::string& text, bool toAll) override;
    PackageAnswer AskChangePath(const std::string& text, bool isDocument) override;
    std::filesystem::path ChooseSavePath(const std::filesystem::path& target,
                                         const std::string& defaultExtension,
                                         const std::string& filter,
                                         const std::filesystem::path& initialFolder) override;

private:
    // Parent of every box and file dialog this object opens.
    QWidget* m_parent;
};
