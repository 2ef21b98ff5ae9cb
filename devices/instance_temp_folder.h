// The per-instance temporary folder ("Temp<board>" in the program folder), held under a
// named lock for as long as the instance runs, so that no other instance empties, uses or
// removes it. When another instance holds that name, this one gets "Temp<board>-2", -3 ...
#pragma once

#include <filesystem>
#include <memory>

#include "platform/named_lock.h"

class CInstanceTempFolder {
public:
    CInstanceTempFolder() = default;
    ~CInstanceTempFolder() { Release(); }
    CInstanceTempFolder(const CInstanceTempFolder&) = delete;
    CInstanceTempFolder& operator=(const CInstanceTempFolder&) = delete;

    // Takes the first free folder name for the board, removes whatever the folder held and
    // creates it again empty. False when the program folder is empty or no name is free.
    bool Claim(const std::filesystem::path& programFolder, int board);
    // Removes the folder with its contents and lets the name go.
    void Release();

    bool IsClaimed() const { return m_lock != nullptr; }
    const std::filesystem::path& Path() const { return m_path; }

    // The lock name that guards a folder (exposed so that tests can hold one).
    static std::string LockName(const std::filesystem::path& folder);

private:
    std::filesystem::path m_path;
    std::unique_ptr<platform::NamedLock> m_lock;
};
