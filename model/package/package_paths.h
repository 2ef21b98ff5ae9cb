// Small file-system helpers the package and the program's folders use.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The path with a separator at its end (a slash unless it already ends in either separator).
std::string AddBackslash(std::string& path);
std::filesystem::path GetCurrentDir();
bool SetCurrentDir(const std::filesystem::path& path);
// Creates the folder and the folders above it.
bool MakeDir(const std::filesystem::path& path);
// Removes the folder; its files and subfolders only when the flags allow, else it must be empty.
bool RemoveDir(const std::filesystem::path& path, bool subdirectories, bool files);
bool DirExists(const std::filesystem::path& path);

// One file operation over a list of sources and a list of targets: move, copy, delete or
// rename (1 to 4), as the operator's file manager would do it, without questions.
class CShellFileOp {
public:
    enum Operation { FO_MOVE = 1, FO_COPY = 2, FO_DELETE = 3, FO_RENAME = 4 };
    enum List { FROM = 0, TO = 1 };

    CShellFileOp() = default;
    // Fills everything and runs the operation at once.
    CShellFileOp(int operation, const std::filesystem::path& from, const std::filesystem::path& to,
                 unsigned flags = 0, const std::string& title = {});

    void AddPath(List list, const std::filesystem::path& path) { m_lists[list].push_back(path); }
    void ClearList(List list) { m_lists[list].clear(); }
    void SetTitle(const std::string& title) { m_title = title; }
    void SetFlags(unsigned flags) { m_flags = flags; }
    unsigned GetFlags() const { return m_flags; }

    // 0 when every path was done, else an error number.
    int Move() { return Run(FO_MOVE); }
    int Copy() { return Run(FO_COPY); }
    int Delete() { return Run(FO_DELETE); }
    int Rename() { return Run(FO_RENAME); }
    bool WasAborted() const { return m_aborted; }
    int GetResult() const { return m_result; }

private:
    int Run(int operation);

    std::vector<std::filesystem::path> m_lists[2];
    std::string m_title;
    unsigned m_flags = 0;
    bool m_aborted = false;
    int m_result = 0;
};
