// Where a document's automatic backup goes.
#pragma once

#include <filesystem>
#include <string>

// An untitled document: the backup folder, the title and ".kvb". A name that would pass the
// file system's limit of 255 bytes with ".kvb" is cut between characters and keeps a digest
// of the whole name ("<start>~<16 hex>.kvb"), here and below.
std::filesystem::path BackupPathOfUntitled(const std::string& title);
// A document read from a file: beside it (a.kvd backs up to a.kvd.kvb) when its folder can
// be written, else under the same name in the backup folder. A folder or file without any
// write permission bit counts as read-only, as does one we may not write.
std::filesystem::path BackupPathOfOpened(const std::filesystem::path& path);
// A document just saved: the saved path and ".kvb".
std::filesystem::path BackupPathOfSaved(const std::filesystem::path& path);
// The file exists and may not be written.
bool IsReadOnlyFile(const std::filesystem::path& path);
