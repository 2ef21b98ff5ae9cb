// One catalogue: ordered items, a property object and its .cat file. A save appends the
// changed sections, a new directory and, last, the directory offset at byte 8; after
// `save limit` appending saves, or for a file not of this layout, the whole file is written
// again through a temporary file. Files of the older counted layout are read and converted
// on their first save.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue_ob.h"
#include "platform/byte_stream.h"

namespace platform {
class File;
}

namespace catalogue {

inline constexpr uint32_t kCatalogueMagic = 0x54414348;  // "HCAT"
inline constexpr uint32_t kCatalogueVersion = 0x01000000;
inline constexpr const char* kNewCatalogueTitle = "New Catalogue";

class CCatalogue {
public:
    CCatalogue();
    CCatalogue(const CCatalogue&) = delete;
    CCatalogue& operator=(const CCatalogue&) = delete;

    // Loading reads the layout (current or older) from a seekable stream and throws
    // ArchiveException or FileException on anything unsound; storing appends the items and
    // property object not yet in the file, then the directory, then writes the offset at
    // byte 8. `sync`, when given, runs once everything before that offset has reached the
    // stream and once after it: an appending save makes the file durable there.
    void Load(platform::ByteStream& file);
    // Answers the directory's offset.
    uint32_t Store(platform::ByteStream& file, const std::function<void()>& sync = {});

    // 0 or -1. A file that does not open gives -1 and no message; one that opens but is not
    // a catalogue gives -1 and the message to show.
    int LoadFile(const std::filesystem::path& path, std::string* message = nullptr);
    // 0 or -1 (with the message to show when one applies). The file is left as it was on
    // every failure.
    int SaveFile(int saveLimit, std::string* message = nullptr);

    // Saves as the chosen file with a full write; on failure the old path comes back.
    // A read-only target is refused.
    int SaveAs(const std::filesystem::path& chosen, std::string* message = nullptr);

    void Reset();
    // This catalogue becomes a copy of other through an in-memory archive; the save counter
    // is not copied and the copied items have no section offsets.
    void CopyFrom(const CCatalogue& other);

    int GetCount() const { return static_cast<int>(m_items.size()); }
    CCatalogueOb* GetItem(int index) const;
    void InsertItem(int index, std::shared_ptr<CCatalogueOb> item);
    void MoveItem(int to, int from);
    void RemoveItem(int index);
    void RemoveAll();

    int SetFileReadOnly();
    int ClearFileReadOnly();

    const std::filesystem::path& GetPath() const { return m_path; }
    void SetPath(std::filesystem::path path) { m_path = std::move(path); }
    const std::string& GetTitle() const { return m_title; }
    void SetTitleFromPath();
    bool IsReadOnly() const { return m_readOnly; }
    bool IsProtected() const { return m_protected; }
    void SetProtected(bool on) { m_protected = on; }
    CCatalogueOb& GetPropertyObject() const { return *m_property; }
    uint32_t GetHeaderOffset(int index) const { return m_headerOffsets.at(index); }
    uint32_t GetPropertyOffset() const { return m_propertyOffset; }
    int GetSaveCounter() const { return m_saveCounter; }

    // The file's read-only attribute: no write permission for anyone.
    static bool IsFileReadOnly(const std::filesystem::path& path);
    // The operator's text for an exception thrown while reading or writing.
    static std::string DescribeException(const std::exception& e);
    // The name of the lock that one writer at a time holds on the file, across instances.
    static std::string LockName(const std::filesystem::path& path);

private:
    void LoadOlderLayout(platform::ByteStream& file, uint32_t byteCount);
    // The property object read (null when the file has none) and its header's offset.
    void TakeProperty(std::shared_ptr<CCatalogueOb> property, uint32_t offset);
    void ClearAllOffsets();
    struct SavedOffsets;
    SavedOffsets SaveOffsets() const;
    void RestoreOffsets(const SavedOffsets& saved);
    // Appends the changed sections and a new directory; on failure the file is left as the
    // old catalogue where it can be, else whole with the new one (the tail kept).
    // Answers the new directory's offset.
    uint32_t WriteAppending(platform::File& file, uint64_t oldSize, uint32_t oldDirectory);
    // Takes what a failed appending save left for what the file was seen as; when that
    // cannot be read, the next save is a full write.
    void NoteFileAfterFailure(platform::File& file) noexcept;
    uint32_t WriteFull(const std::filesystem::path& target);

    std::vector<std::shared_ptr<CCatalogueOb>> m_items;
    std::filesystem::path m_path;
    std::string m_title;
    bool m_readOnly = false;
    bool m_protected = false;
    std::vector<uint32_t> m_headerOffsets;
    int m_saveCounter = 0;
    std::shared_ptr<CCatalogueOb> m_property;
    uint32_t m_propertyOffset = 0;
    // What the file looked like after this catalogue last read or wrote it; another writer
    // that changed it since would lose its items to our next directory.
    uint64_t m_seenSize = 0;
    uint32_t m_seenDirectory = 0;
    bool m_seen = false;
};

}  // namespace catalogue
