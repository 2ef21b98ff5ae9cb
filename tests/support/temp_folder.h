// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Creates a uniquely named folder under gtest's temporary directory with mkdtemp, throwing when
// that fails, and deletes it with its contents on destruction. Copying is disabled so that only
// one object removes it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::path(::testing::TempDir()) / "tovik-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // Restores the owner's rights first, so that remove_all can empty a folder a test left
        // unwritable. Both calls report errors through ec instead of throwing.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
