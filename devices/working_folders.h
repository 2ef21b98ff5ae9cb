// The program's path and working folders, and this instance's per-board names.
#pragma once

#include <filesystem>
#include <string>

extern std::filesystem::path g_exePath;        // the program file
extern std::filesystem::path g_documentDir;    // File > Open starts here; setting DocumentDirectory
extern std::filesystem::path g_imageDir;       // setting ImageDirectory
extern std::filesystem::path g_backImageDir;   // setting BackImageDirectory
extern std::filesystem::path g_animationDir;   // last folder of the animation chooser
extern std::filesystem::path g_textureDir;     // setting TextureDirectory
extern std::filesystem::path g_textImportDir;  // setting TextImportDirectory
extern std::filesystem::path g_tempDir;        // this instance's work folder
extern std::filesystem::path g_verdantaDir;    // stored only
extern std::filesystem::path g_backupDir;      // backups of untitled or read-only documents
extern std::filesystem::path g_openFolderDir;  // setting OpenFolderDirectory
extern std::filesystem::path g_packageDir;     // last folder of a package import

// In multi-instance mode with a chosen board: the per-board settings key and value name;
// empty otherwise.
extern std::string g_instanceKey;
extern std::string g_instanceValueName;

// Fills the folder globals from the program folder (the one the working folders live in).
// The temporary folder is claimed separately (instance_temp_folder.h).
void SetWorkingFolders(const std::filesystem::path& programFolder);
// Creates the five working folders that start-up keeps, with every missing parent.
// Folders that cannot be created are left to the code that uses them.
void CreateWorkingFolders();
// Formats the per-board settings names for a chosen board, or clears them (board < 0).
void SetInstanceNames(int board);
// Empties every folder global and the instance names.
void ClearWorkingFolders();
