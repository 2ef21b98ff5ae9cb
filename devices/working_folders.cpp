/*
 * Holds the program's folder paths and per-board settings names as globals. SetWorkingFolders
 * derives the folders from the program folder, CreateWorkingFolders makes five of them on disk,
 * SetInstanceNames formats or clears the names, and ClearWorkingFolders empties them all.
 */
#include "devices/working_folders.h"

#include <system_error>

std::filesystem::path g_exePath;
std::filesystem::path g_documentDir;
std::filesystem::path g_imageDir;
std::filesystem::path g_backImageDir;
std::filesystem::path g_animationDir;
std::filesystem::path g_textureDir;
std::filesystem::path g_textImportDir;
std::filesystem::path g_tempDir;
std::filesystem::path g_verdantaDir;
std::filesystem::path g_backupDir;
std::filesystem::path g_openFolderDir;
std::filesystem::path g_packageDir;
std::string g_instanceKey;
std::string g_instanceValueName;

void SetWorkingFolders(const std::filesystem::path& programFolder) {
    g_documentDir = programFolder / "Documents";
    g_imageDir = programFolder / "Images";
    g_backImageDir = programFolder / "Backgrounds";
    g_textureDir = programFolder / "Textures";
    g_textImportDir = programFolder / "Text";
    g_verdantaDir = programFolder / ".." / "Verdanta";
    // Backups and the open-folder start in the documents folder, so creating it covers both.
    g_backupDir = g_documentDir;
    g_openFolderDir = g_documentDir;
}

void CreateWorkingFolders() {
    for (const auto* dir :
         {&g_documentDir, &g_imageDir, &g_backImageDir, &g_textureDir, &g_textImportDir}) {
        std::error_code ec;
        // The error_code overload keeps a failure from throwing; the error is dropped.
        std::filesystem::create_directories(*dir, ec);
    }
}

void SetInstanceNames(int board) {
    if (board < 0) {
        g_instanceKey.clear();
        g_instanceValueName.clear();
        return;
    }
    // Board 2 gives the value name "Handle(2)" and a key ending in "Handle(2)\".
    const std::string name = "Handle(" + std::to_string(board) + ")";
    g_instanceKey = "\\Software\\Orvane\\MiravelltoneTovik\\" + name + "\\";
    g_instanceValueName = name;
}

void ClearWorkingFolders() {
    for (auto* dir : {&g_exePath, &g_documentDir, &g_imageDir, &g_backImageDir, &g_animationDir,
                      &g_textureDir, &g_textImportDir, &g_tempDir, &g_verdantaDir, &g_backupDir,
                      &g_openFolderDir, &g_packageDir})
        dir->clear();
    SetInstanceNames(-1);
}
