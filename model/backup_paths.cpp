#include "model/backup_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "devices/working_folders.h"
#include "platform/name_digest.h"

namespace {

constexpr std::string_view kBackupExtension = ".kvb";
// The file system's limit on one name, in bytes.
constexpr size_t kNameMax = 255;

// The backup's file name for a document named `name`: the name and ".kvb" where that fits
// the limit, else as much of the name as fits, cut between characters, "~" and a digest of
// the whole name, so that two long names sharing a beginning keep backups of their own.
std::string BackupName(const std::string& name) {
    if (name.size() + kBackupExtension.size() <= kNameMax)
        return name + std::string(kBackupExtension);
    const std::string digest = "~" + platform::NameDigest(name);
    size_t keep = kNameMax - kBackupExtension.size() - digest.size();
    // UTF-8 continuation bytes are 10xxxxxx: never cut in front of one.
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    return name.substr(0, keep) + digest + std::string(kBackupExtension);
}

// The read-only attribute here: no write bit for anyone, or no write access for us, or no
// attributes to read at all.
bool IsReadOnlyEntry(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return true;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::access(path.c_str(), W_OK) != 0;
}

}  // namespace

std::filesystem::path BackupPathOfUntitled(const std::string& title) {
    return g_backupDir / BackupName(title);
}

std::filesystem::path BackupPathOfOpened(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (IsReadOnlyEntry(folder)) return g_backupDir / BackupName(path.filename().string());
    return BackupPathOfSaved(path);
}

std::filesystem::path BackupPathOfSaved(const std::filesystem::path& path) {
    return path.parent_path() / BackupName(path.filename().string());
}

bool IsReadOnlyFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec) && IsReadOnlyEntry(path);
}
