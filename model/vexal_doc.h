// The editor's document: its pages, run settings and channel set, the file it was read
// from and the backup written while the editor is idle. Reads documents of versions 2 to 13
// and writes version 13.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/channel_set.h"
#include "model/editor_hooks.h"
#include "model/page_array.h"
#include "model/run_settings.h"
#include "model/undo_manager.h"

namespace platform {
class FwArchive;
}
class CPage;
class CTextImportReader;

// The version of the document read last (the archive carries it to the nested readers).
extern int g_docVersion;

class CVexalDoc : public IDocumentOwner, public CUndoManager {
public:
    static constexpr std::string_view kSignature = "Orvane Media, Inc. Miravelltone Tovik\n";
    static constexpr int32_t kMagic = 710920;
    static constexpr int32_t kVersionBias = 1234567890;
    static constexpr int kMinVersion = 2;
    static constexpr int kVersion = 13;
    // Idle calls of a modified document before it is backed up.
    static constexpr int kBackupIdleCalls = 300;

    static constexpr std::string_view kExtension = ".kvd";
    static constexpr std::string_view kBackupExtension = ".kvb";
    static constexpr std::string_view kFilter = "Miravelltone Tovik Files (*.kvd)|*.kvd||";
    static constexpr int kSaveAsTitleId = 61441;
    static constexpr int kSaveCopyTitleId = 61444;
    static constexpr std::string_view kUnexpectedFormat = "Unexpected file format.";
    static constexpr std::string_view kOpenFailed = "Failed to open document.";
    static constexpr std::string_view kSaveFailed = "Failed to save document.";
    static constexpr std::string_view kOnAirRefusal =
        "Playback 중에는 페이지 삽입/삭제를 할 수 없습니다. ";
    static constexpr std::string_view kBackupStatus = "Backup...";
    static constexpr std::string_view kBackupFailedStatus = "Backup failed.";

    // Converts a file of another format into a temporary document file; empty when it could
    // not.
    using ForeignConverter = std::function<std::filesystem::path(const std::filesystem::path&)>;

    CVexalDoc();
    CVexalDoc(const CVexalDoc&) = delete;
    CVexalDoc& operator=(const CVexalDoc&) = delete;
    ~CVexalDoc() override;

    // A new untitled document (its title set before): no pages, the default run settings,
    // the backup beside the other backups under the title.
    bool OnNewDocument();
    // Reads the file; a refused or damaged file is reported and leaves the document as it
    // was. Then lets every page check the pictures it names and places the backup.
    bool OnOpenDocument(const std::filesystem::path& path);

    void Serialize(platform::FwArchive& ar) { SerializeAt(0, ar); }
    // Storing writes the whole document; loading inserts the pages read at the index and
    // takes the file's run settings and channel set, all only once the whole file was read.
    // A bad header throws ArchiveException(badIndex).
    void SerializeAt(int index, platform::FwArchive& ar);
    // Inserts the pages of a document file; file and archive errors pass to the caller and
    // leave this document as it was.
    void InsertDocument(int index, const std::filesystem::path& path);
    // Converts the file and inserts the pages of the temporary document, which is deleted.
    void ImportForeignDocument(int index, const std::filesystem::path& path,
                               const ForeignConverter& convert);

    // Imports the reader's text into new pages in front of the page at the index, each new
    // page starting as a copy of it. Answers the index of the last page filled (index - 1
    // when nothing was imported).
    int InsertTextPages(int index, CTextImportReader& reader);

    int GetPageCount() const { return m_pages.GetCount(); }
    int CountPages() const { return m_pages.GetCount(); }
    CPage* GetPage(int index) const;
    CPageArray& GetPages() { return m_pages; }
    const CPageArray& GetPages() const { return m_pages; }

    // Saves under the path, or under the one the save dialog gives when it is empty; then the
    // backup follows the saved file. Answers whether the document was saved.
    bool DoSave(const std::filesystem::path& path, bool replace);
    // Saves under the path (taking it as the document's path when replacing).
    bool SaveToPath(const std::filesystem::path& path, bool replace);
    // Writes the file (atomically) and clears the modified flag; failures are reported.
    bool OnSaveDocument(const std::filesystem::path& path);
    // The file's bytes; WriteFile writes them atomically and throws on failure.
    std::vector<uint8_t> ToBytes();
    void WriteFile(const std::filesystem::path& path);

    void DeleteBackupFile();
    // One idle call; answers whether the backup was written.
    bool IdleBackup();
    void SendPagesToPlayback();
    // While this document is on air: shows the refusal and answers true.
    bool IsOnAir();
    // The run plays the pages by position: no undo or redo inserts or deletes them on air.
    bool RefusePageChanges() override { return IsOnAir(); }
    // Closing the document's window: refused on air; a modified document asks to be saved.
    bool CanCloseFrame();
    // Asks to save a modified document; false when the operator cancelled or the save failed.
    bool SaveModified();

    // The main window's caption names the board; then the document's own title.
    void SetTitle(const std::string& title);
    const std::string& GetTitle() const { return m_title; }
    // The document's file; its name becomes the title.
    void SetPathName(const std::filesystem::path& path);
    const std::filesystem::path& GetPathName() const { return m_pathName; }

    void SetModifiedFlag(bool modified) override { m_modified = modified; }
    bool IsModified() const { return m_modified; }

    RunSettings& GetRunSettings() { return m_runSettings; }
    const RunSettings& GetRunSettings() const { return m_runSettings; }
    CChannelSet& GetChannelSet() { return m_channelSet; }
    const CChannelSet& GetChannelSet() const { return m_channelSet; }
    const std::filesystem::path& GetBackupPath() const { return m_backupPath; }
    int GetIdleCount() const { return m_idleCount; }

protected:
    CPageArray& GetUndoPages() override { return m_pages; }

private:
    // Loads at the index; with replace, the pages held before are dropped once all was read.
    void Load(int index, platform::FwArchive& ar, bool replace);
    // Loads the document file at the index (see Load).
    void ReadFile(int index, const std::filesystem::path& path, bool replace);
    void Store(platform::FwArchive& ar);
    // The document's path when it can be written, else empty (the dialog then asks).
    std::filesystem::path WritablePath() const;

    CPageArray m_pages;
    RunSettings m_runSettings;
    CChannelSet m_channelSet;
    std::filesystem::path m_backupPath;
    int32_t m_idleCount = 0;
    std::filesystem::path m_pathName;
    std::string m_title;
    bool m_modified = false;
};
