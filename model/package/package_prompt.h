// The questions an extraction asks when a target exists or cannot be written. The editor
// shows them as message boxes; tests answer them.
#pragma once

#include <filesystem>
#include <string>

enum class PackageAnswer { yes, no, cancel, yesToAll, noToAll };

class IPackagePrompt {
public:
    virtual ~IPackagePrompt() = default;
    // "Replace existing file?" with Yes, No, Cancel and, when `toAll`, Yes-to-all and No-to-all.
    virtual PackageAnswer AskReplace(const std::string& text, bool toAll) = 0;
    // "Access denied. Change the path?" with Yes and No for the document, else also Cancel and
    // No-to-all.
    virtual PackageAnswer AskChangePath(const std::string& text, bool isDocument) = 0;
    // A save dialog on the target's name; empty when cancelled.
    virtual std::filesystem::path ChooseSavePath(const std::filesystem::path& target,
                                                 const std::string& defaultExtension,
                                                 const std::string& filter,
                                                 const std::filesystem::path& initialFolder) = 0;
};

// Answers as nobody watching would: every existing file is replaced, no path is changed.
class CReplacingPackagePrompt : public IPackagePrompt {
public:
    PackageAnswer AskReplace(const std::string&, bool) override { return PackageAnswer::yes; }
    PackageAnswer AskChangePath(const std::string&, bool) override { return PackageAnswer::no; }
    std::filesystem::path ChooseSavePath(const std::filesystem::path&, const std::string&,
                                         const std::string&,
                                         const std::filesystem::path&) override {
        return {};
    }
};
