/*
 * Wraps std::filesystem calls in error-code forms that report failure by return value instead of
 * by exception. CShellFileOp runs a copy, move, rename or delete over its source and target lists.
 * Run pairs each source with a target, treats a lone target for several sources as a folder, and
 * stops at the first error, keeping its number in m_result.
 */
#include "model/package/package_paths.h"

#include <system_error>

namespace fs = std::filesystem;

std::string AddBackslash(std::string& path) {
    // An empty path becomes "/", and "a\" stays as it is; the argument itself is changed as well
    // as returned.
    if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '/';
    return path;
}

fs::path GetCurrentDir() {
    std::error_code ec;
    return fs::current_path(ec);
}

bool SetCurrentDir(const fs::path& path) {
    std::error_code ec;
    fs::current_path(path, ec);
    return !ec;
}

bool MakeDir(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Success is judged by whether a folder is there afterwards, so a folder that already existed
    // also counts.
    return fs::is_directory(path, ec);
}

bool RemoveDir(const fs::path& path, bool subdirectories, bool files) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return false;
    for (const auto& item : fs::directory_iterator(path, ec)) {
        const bool folder = item.is_directory(ec) && !item.is_symlink(ec);
        // The first item that the flags disallow stops the removal with false, and the items
        // removed before it stay removed.
        if (folder ? !subdirectories : !files) return false;
        // A link is removed as a link, never followed.
        if (folder)
            fs::remove_all(item.path(), ec);
        else
            fs::remove(item.path(), ec);
        if (ec) return false;
    }
    return fs::remove(path, ec) && !ec;
}

bool DirExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

CShellFileOp::CShellFileOp(int operation, const fs::path& from, const fs::path& to, unsigned flags,
                           const std::string& title)
    : m_title(title), m_flags(flags) {
    AddPath(FROM, from);
    if (!to.empty()) AddPath(TO, to);
    Run(operation);
}

int CShellFileOp::Run(int operation) {
    m_aborted = false;
    m_result = 0;
    std::error_code ec;
    const auto& from = m_lists[FROM];
    const auto& to = m_lists[TO];
    for (size_t i = 0; i < from.size() && !ec; ++i) {
        // One target for all sources is a folder; otherwise the targets pair with the sources.
        fs::path target;
        if (operation != FO_DELETE) {
            if (to.empty()) return m_result = EINVAL;
            // For example, sources {a, b} with target {d} give d/a and d/b; sources {a, b, c} with
            // targets {x, y} give x, y and y, because extra sources reuse the last target.
            target = to.size() == 1 && from.size() > 1 ? to[0] / from[i].filename()
                                                       : to[std::min(i, to.size() - 1)];
            // A copy or move onto an existing folder goes inside it under the source's name, while
            // a rename keeps the target exactly as given.
            if (fs::is_directory(target, ec) && operation != FO_RENAME) target /= from[i].filename();
        }
        switch (operation) {
        case FO_COPY:
            fs::copy(from[i], target,
                     fs::copy_options::overwrite_existing | fs::copy_options::recursive, ec);
            break;
        case FO_MOVE:
        case FO_RENAME: fs::rename(from[i], target, ec); break;
        case FO_DELETE: fs::remove_all(from[i], ec); break;
        default: return m_result = EINVAL;
        }
    }
    return m_result = ec ? ec.value() : 0;
}
