// Paths: joining, Windows paths stored in documents, the program's folders.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// a / b, where b may be absolute (then b).
std::filesystem::path JoinPath(const std::filesystem::path& a, const std::filesystem::path& b);

// Opens a path stored in a document (CP949 bytes, Windows form): backslashes become
// slashes, a drive letter is dropped, and each component is matched case-insensitively
// (DBCS-aware) against what exists. A relative path is taken from `base`. Returns nothing
// when no existing file or folder matches.
std::optional<std::filesystem::path> ResolveWindowsPath(std::string_view windowsPath,
                                                        const std::filesystem::path& base = {});

// The running executable's own file, and its folder.
std::filesystem::path ExecutableFile();
std::filesystem::path ExecutableDir();

// Where the working folders (Documents, Images, ..., Temp<n>) go: the folder named by
// TOVIK_HOME when set; else beside the executable when that folder is writable; else
// $XDG_DATA_HOME/MiravelltoneTovik (~/.local/share/MiravelltoneTovik). Created on demand.
std::filesystem::path WorkingHome();

// Folder of lock files: TOVIK_RUNTIME_DIR when set, else $XDG_RUNTIME_DIR/miravelltone-tovik,
// else /tmp/miravelltone-tovik-<uid>. Created with mode 0700.
std::filesystem::path RuntimeDir();

// File-system names are UTF-8 here while the model keeps CP949: the two edges.
std::filesystem::path PathFromCp949(std::string_view cp949);
std::string PathToCp949(const std::filesystem::path& path);

}  // namespace platform
