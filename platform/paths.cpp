/*
 * Finds the program's folders from environment variables with fallbacks, and turns Windows-form
 * CP949 paths from documents into existing UTF-8 paths. ResolveWindowsPath splits only at
 * separators that stand as single-byte characters, then walks component by component, matching
 * each against the folder's entries without regard to ASCII case through MatchComponent.
 * PathFromCp949 and PathToCp949 convert names between the two encodings and pass through bytes
 * they cannot decode.
 */
#include "platform/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/cp949.h"
#include "platform/file_exception.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string Getenv(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

fs::path HomeDir() {
    // A non-empty HOME wins; otherwise the password database is asked, with /tmp as the last
    // resort.
    if (const std::string home = Getenv("HOME"); !home.empty()) return home;
    std::vector<char> buf(16384);
    struct passwd pw, *found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return "/tmp";
}

fs::path EnsureFolder(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        throw FileException(FileException::CauseFromErrno(ec.value()), ec.value(), dir.string());
    return dir;
}

bool IsWritableFolder(const fs::path& dir) {
    // X_OK is needed besides W_OK, because creating entries in a folder also needs search
    // permission.
    return !dir.empty() && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

// The entry of `dir` whose name equals `name` ignoring ASCII case: the exact name first,
// else the first match in name order.
std::optional<fs::path> MatchComponent(const fs::path& dir, std::string_view name) {
    const fs::path exact = dir / PathFromCp949(name);
    std::error_code ec;
    // symlink_status makes a dangling link with the exact name still count as existing.
    if (fs::exists(fs::symlink_status(exact, ec))) return exact;
    std::optional<fs::path> best;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path entry = it->path();
        if (cp949::CompareNoCase(PathToCp949(entry.filename()), name) != 0) continue;
        // Among case variants the smallest name wins: asking for "Data" with "DATA" and "data"
        // present gives "DATA", since upper case sorts first.
        if (!best || entry.filename() < best->filename()) best = entry;
    }
    return best;
}

}  // namespace

fs::path JoinPath(const fs::path& a, const fs::path& b) {
    if (b.empty()) return a;
    return a / b;  // an absolute b replaces a
}

std::optional<fs::path> ResolveWindowsPath(std::string_view windowsPath, const fs::path& base) {
    // Split at '\' and '/' outside double-byte characters.
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Advancing by character length means the second byte of a double-byte character is never
    // tested as a separator.
    for (size_t i = 0; i < windowsPath.size();) {
        const size_t len = cp949::CharLength(windowsPath, i);
        if (len == 1 && (windowsPath[i] == '\\' || windowsPath[i] == '/')) {
            parts.push_back(windowsPath.substr(start, i - start));
            start = i + 1;
        }
        i += len;
    }
    // The last part is pushed unconditionally, so parts is never empty and front() below is valid.
    parts.push_back(windowsPath.substr(start));

    // "C:" before the first separator is a drive, dropped; "C:name" is taken as relative.
    std::string_view& first = parts.front();
    // For "C:\dir" the parts are "C:" and "dir"; dropping the drive leaves an empty first part, so
    // the path counts as absolute below.
    const bool drive =
        first.size() >= 2 && first[1] == ':' &&
        ((first[0] >= 'A' && first[0] <= 'Z') || (first[0] >= 'a' && first[0] <= 'z'));
    if (drive) first.remove_prefix(2);
    const bool absolute = parts.size() > 1 && parts[0].empty();
    // "\\server\share" has no counterpart here.
    if (!drive && absolute && parts.size() > 2 && parts[1].empty()) return std::nullopt;

    fs::path current =
        absolute ? fs::path("/") : fs::absolute(base.empty() ? fs::current_path() : base);
    for (const std::string_view part : parts) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // ".." at "/" stays there, since the root has no relative path.
            if (current.has_relative_path()) current = current.parent_path();
            continue;
        }
        const auto match = MatchComponent(current, part);
        if (!match) return std::nullopt;
        current = *match;
    }
    std::error_code ec;
    // Needed because a path made only of empty or "." parts skips all matching, and base itself
    // may not exist.
    if (!fs::exists(current, ec)) return std::nullopt;
    return current;
}

fs::path ExecutableFile() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path{} : exe;
}

fs::path ExecutableDir() {
    const fs::path exe = ExecutableFile();
    return exe.empty() ? fs::current_path() : exe.parent_path();
}

fs::path WorkingHome() {
    if (const std::string home = Getenv("TOVIK_HOME"); !home.empty()) return EnsureFolder(home);
    if (const fs::path exeDir = ExecutableDir(); IsWritableFolder(exeDir)) return exeDir;
    fs::path data = Getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require.
    if (data.empty() || data.is_relative()) data = HomeDir() / ".local" / "share";
    return EnsureFolder(data / "MiravelltoneTovik");
}

fs::path RuntimeDir() {
    fs::path dir;
    if (const std::string v = Getenv("TOVIK_RUNTIME_DIR"); !v.empty()) {
        dir = v;
    } else if (const std::string xdg = Getenv("XDG_RUNTIME_DIR");
               !xdg.empty() && xdg[0] == '/' && fs::is_directory(xdg)) {
        dir = fs::path(xdg) / "miravelltone-tovik";
    } else {
        dir = "/tmp/miravelltone-tovik-" + std::to_string(::getuid());
    }
    // mkdir with 0700 makes a fresh folder private from the start; EEXIST falls through to the
    // ownership check. ENOENT means a parent is missing, so the whole chain is built and the mode
    // set afterwards.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        if (errno != ENOENT)
            throw FileException(FileException::CauseFromErrno(errno), errno, dir.string());
        EnsureFolder(dir);
        ::chmod(dir.c_str(), 0700);
    }
    // In a shared folder such as /tmp, only a real folder of our own will do.
    struct stat st;
    // lstat rather than stat, so a symlink at that name is seen as a link and fails the S_ISDIR
    // test.
    if (::lstat(dir.c_str(), &st) != 0)
        throw FileException(FileException::CauseFromErrno(errno), errno, dir.string());
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        throw FileException(FileException::accessDenied, EACCES, dir.string());
    return dir;
}

fs::path PathFromCp949(std::string_view cp949Text) {
    // Bytes that are no CP949 character pass through unchanged, so every name survives the
    // round trip.
    std::string out;
    out.reserve(cp949Text.size() * 3 / 2);
    for (size_t i = 0; i < cp949Text.size();) {
        const size_t len = cp949::CharLength(cp949Text, i);
        const uint8_t b = static_cast<uint8_t>(cp949Text[i]);
        const char32_t ch = len == 2 ? cp949::CodeToUnicode(static_cast<uint16_t>(
                                           b << 8 | static_cast<uint8_t>(cp949Text[i + 1])))
                                     : (b < 0x80 ? b : 0);
        if (ch == 0 && b != 0)
            out.append(cp949Text.substr(i, len));
        else
            cp949::AppendUtf8(out, ch);
        i += len;
    }
    return fs::path(out);
}

std::string PathToCp949(const fs::path& path) {
    // Characters that CP949 cannot hold become '?', as the ANSI file functions show them;
    // bytes that are not UTF-8 pass through.
    const std::string utf8 = path.string();
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t ch;
        const size_t len = cp949::DecodeUtf8(utf8, i, ch);
        // A length of 0 marks bytes that are not valid UTF-8; one byte is copied and the scan
        // moves on by one.
        if (len == 0) {
            out += utf8[i++];
            continue;
        }
        const uint16_t code = cp949::UnicodeToCode(ch);
        if (code == 0 && ch != 0) {
            out += '?';
        } else {
            if (code >= 0x100) out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        }
        i += len;
    }
    return out;
}

}  // namespace platform
