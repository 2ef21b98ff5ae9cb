#include "devices/instance_temp_folder.h"

#include <system_error>

#include "platform/name_digest.h"

namespace {

constexpr int kMaxAlternatives = 100;

std::filesystem::path CandidateFolder(const std::filesystem::path& programFolder, int board,
                                      int attempt) {
    std::string name = "Temp" + std::to_string(board);
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return programFolder / name;
}

}  // namespace

std::string CInstanceTempFolder::LockName(const std::filesystem::path& folder) {
    // A digest of the absolute path keeps the lock name short and free of separators.
    return "Orvane Miravelltone Tovik - Temp " +
           platform::NameDigest(std::filesystem::absolute(folder).lexically_normal().string());
}

bool CInstanceTempFolder::Claim(const std::filesystem::path& programFolder, int board) {
    Release();
    // An empty program folder would put the folder (and its removal) at the root.
    if (programFolder.empty()) return false;
    for (int attempt = 1; attempt <= kMaxAlternatives; ++attempt) {
        const std::filesystem::path folder = CandidateFolder(programFolder, board, attempt);
        auto lock = std::make_unique<platform::NamedLock>(LockName(folder));
        if (!lock->TryLock()) continue;
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);  // removes links, never what they point to
        std::filesystem::create_directories(folder, ec);
        m_path = folder;
        m_lock = std::move(lock);
        return true;
    }
    return false;
}

void CInstanceTempFolder::Release() {
    if (!m_lock) return;
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
    m_lock.reset();
    m_path.clear();
}
