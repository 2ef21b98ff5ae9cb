#include "catalogue/catalogue.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <system_error>

#include "catalogue/byte_order.h"
#include "platform/atomic_file.h"
#include "platform/block_writer.h"
#include "platform/error_text.h"
#include "platform/file.h"
#include "platform/file_exception.h"
#include "platform/name_digest.h"
#include "platform/named_lock.h"

namespace catalogue {

using platform::ArchiveException;
using platform::ByteStream;
using platform::FileException;
using platform::FwArchive;
namespace fs = std::filesystem;

namespace {

uint32_t ReadDword(ByteStream& file) {
    uint8_t b[4];
    if (file.Read(b, 4) != 4) throw ArchiveException(ArchiveException::endOfFile);
    return GetU32(b);
}

void WriteDword(ByteStream& file, uint32_t v) {
    uint8_t b[4];
    PutU32(b, v);
    file.Write(b, 4);
}

std::shared_ptr<CCatalogueOb> NewPropertyObject() {
    auto property = std::make_shared<CCatalogueOb>();
    const uint8_t zero = 0;
    property->SetProperty(kPropertyObjectMarker, std::span(&zero, 1));
    return property;
}

}  // namespace

struct CCatalogue::SavedOffsets {
    std::vector<CCatalogueOb::Offsets> items;
    std::vector<uint32_t> headers;
    CCatalogueOb::Offsets property;
    uint32_t propertyOffset;
    int counter;
};

CCatalogue::CCatalogue() : m_title(kNewCatalogueTitle), m_property(NewPropertyObject()) {
    RegisterCatalogueClasses();
}

CCatalogueOb* CCatalogue::GetItem(int index) const {
    return index >= 0 && index < GetCount() ? m_items[index].get() : nullptr;
}

void CCatalogue::InsertItem(int index, std::shared_ptr<CCatalogueOb> item) {
    index = std::clamp(index, 0, GetCount());
    m_items.insert(m_items.begin() + index, std::move(item));
    m_headerOffsets.insert(m_headerOffsets.begin() + index, 0);
}

void CCatalogue::MoveItem(int to, int from) {
    if (from < 0 || from >= GetCount() || to < 0 || to > GetCount()) return;
    auto item = m_items[from];
    const uint32_t header = m_headerOffsets[from];
    m_items.insert(m_items.begin() + to, item);
    m_headerOffsets.insert(m_headerOffsets.begin() + to, header);
    const int old = to < from ? from + 1 : from;
    m_items.erase(m_items.begin() + old);
    m_headerOffsets.erase(m_headerOffsets.begin() + old);
}

void CCatalogue::RemoveItem(int index) {
    if (index < 0 || index >= GetCount()) return;
    m_items.erase(m_items.begin() + index);
    m_headerOffsets.erase(m_headerOffsets.begin() + index);
}

void CCatalogue::RemoveAll() {
    m_items.clear();
    m_headerOffsets.clear();
}

void CCatalogue::Reset() {
    RemoveAll();
    m_path.clear();
    m_readOnly = m_protected = false;
    m_title = kNewCatalogueTitle;
    m_seen = false;
}

void CCatalogue::SetTitleFromPath() {
    const std::string name = m_path.filename().string();
    const size_t dot = name.rfind('.');
    m_title = dot == std::string::npos ? name : name.substr(0, dot);
}

void CCatalogue::Load(ByteStream& file) {
    const uint64_t size = file.Size();
    file.Seek(0);
    const uint32_t first = ReadDword(file);
    if (first != kCatalogueMagic) {
        LoadOlderLayout(file, first);
        return;
    }
    if (ReadDword(file) != kCatalogueVersion) throw ArchiveException(ArchiveException::badIndex);
    const uint32_t directory = ReadDword(file);
    if (directory < 12 || directory > size || size - directory < 4)
        throw ArchiveException(ArchiveException::badIndex);
    file.Seek(directory);
    const uint32_t n = ReadDword(file);
    if (n < 1 || n > (size - directory - 4) / 4) throw ArchiveException(ArchiveException::badIndex);
    std::vector<uint32_t> headers(n);
    for (uint32_t& h : headers) h = ReadDword(file);

    std::vector<std::shared_ptr<CCatalogueOb>> items;
    std::vector<uint64_t> seen;
    for (uint32_t h : headers) {
        auto item = std::make_shared<CCatalogueOb>();
        item->ReadSections(file, h, &seen);
        items.push_back(std::move(item));
    }
    std::shared_ptr<CCatalogueOb> property;
    uint32_t propertyOffset = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]->IsPropertyObject()) continue;
        property = items[i];
        propertyOffset = headers[i];
        items.erase(items.begin() + i);
        headers.erase(headers.begin() + i);
        break;
    }
    m_items = std::move(items);
    m_headerOffsets = std::move(headers);
    TakeProperty(std::move(property), propertyOffset);
}

void CCatalogue::TakeProperty(std::shared_ptr<CCatalogueOb> property, uint32_t offset) {
    // A file without a property object gets a fresh one: the one held before belongs to
    // the file read before, and its offset points into that file.
    m_propertyOffset = property ? offset : 0;
    m_property = property ? std::move(property) : NewPropertyObject();
}

void CCatalogue::LoadOlderLayout(ByteStream& file, uint32_t byteCount) {
    if (byteCount > file.Remaining()) throw ArchiveException(ArchiveException::endOfFile);
    std::vector<uint8_t> bytes(byteCount);
    if (file.Read(bytes.data(), bytes.size()) != bytes.size())
        throw ArchiveException(ArchiveException::endOfFile);
    platform::MemoryView view(bytes);
    FwArchive ar(view, FwArchive::load);
    std::vector<std::shared_ptr<CCatalogueOb>> items;
    for (auto& object : ar.ReadObjectArray(&CCatalogueOb::classInfo)) {
        if (!object) throw ArchiveException(ArchiveException::generic);
        items.push_back(std::static_pointer_cast<CCatalogueOb>(object));
    }
    m_items = std::move(items);
    m_headerOffsets.assign(m_items.size(), 0);
    TakeProperty(nullptr, 0);
}

uint32_t CCatalogue::Store(ByteStream& file, const std::function<void()>& sync) {
    // The layout comes a few bytes at a time; the file gets it in large blocks.
    file.Seek(file.Size());
    platform::BlockWriter out(file);
    if (out.Tell() == 0) {
        WriteDword(out, kCatalogueMagic);
        WriteDword(out, kCatalogueVersion);
        WriteDword(out, 0);  // the directory offset, written last
    }
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_headerOffsets[i] == 0 || m_items[i]->NeedsWrite())
            m_headerOffsets[i] = m_items[i]->WriteSections(out);
    if (m_propertyOffset == 0 || m_property->NeedsWrite())
        m_propertyOffset = m_property->WriteSections(out);
    const uint64_t directory = out.Tell();
    if (directory > 0xFFFFFFFFu - 4 * (m_items.size() + 2))
        throw ArchiveException(ArchiveException::generic);
    WriteDword(out, static_cast<uint32_t>(m_items.size() + 1));
    for (uint32_t h : m_headerOffsets) WriteDword(out, h);
    WriteDword(out, m_propertyOffset);
    // Everything the new directory names is on the medium before byte 8 points at it.
    out.Flush();
    if (sync) sync();
    out.Seek(8);
    WriteDword(out, static_cast<uint32_t>(directory));
    out.Flush();
    if (sync) sync();
    return static_cast<uint32_t>(directory);
}

void CCatalogue::ClearAllOffsets() {
    m_propertyOffset = 0;
    std::fill(m_headerOffsets.begin(), m_headerOffsets.end(), 0);
    m_property->ClearOffsets();
    for (auto& item : m_items) item->ClearOffsets();
}

CCatalogue::SavedOffsets CCatalogue::SaveOffsets() const {
    SavedOffsets s{{}, m_headerOffsets, m_property->GetOffsets(), m_propertyOffset, m_saveCounter};
    for (const auto& item : m_items) s.items.push_back(item->GetOffsets());
    return s;
}

void CCatalogue::RestoreOffsets(const SavedOffsets& s) {
    for (size_t i = 0; i < m_items.size(); ++i) m_items[i]->SetOffsets(s.items[i]);
    m_headerOffsets = s.headers;
    m_property->SetOffsets(s.property);
    m_propertyOffset = s.propertyOffset;
    m_saveCounter = s.counter;
}

uint32_t CCatalogue::WriteAppending(platform::File& file, uint64_t oldSize, uint32_t oldDirectory) {
    // Once the new tail is on the medium, byte 8 may name its directory, whatever the calls
    // after that answered.
    bool pointed = false;
    try {
        return Store(file, [&file, &pointed] {
            file.Sync();
            pointed = true;
        });
    } catch (...) {
        // The old catalogue comes back only while byte 8 names its directory on the medium:
        // the offset goes back and is synced before the tail is trimmed. If even that fails,
        // the tail stays, and byte 8 names a whole directory, the old one or the new one.
        try {
            if (pointed) {
                file.Seek(8);
                WriteDword(file, oldDirectory);
                file.Sync();
            }
            file.Truncate(oldSize);
        } catch (...) {
        }
        throw;
    }
}

void CCatalogue::NoteFileAfterFailure(platform::File& file) noexcept {
    // Until the file is read back, what was seen of it is stale: it would refuse every later
    // save as another program's change. Unseen, the next save writes the whole file.
    m_seen = false;
    try {
        const uint64_t size = file.Size();
        file.Seek(8);
        uint8_t directory[4];
        if (file.Read(directory, 4) != 4) return;
        m_seenSize = size;
        m_seenDirectory = GetU32(directory);
        m_seen = true;
    } catch (...) {
    }
}

uint32_t CCatalogue::WriteFull(const fs::path& target) {
    platform::AtomicFile out(target);
    const uint32_t directory = Store(out);
    out.Commit();
    return directory;
}

int CCatalogue::LoadFile(const fs::path& path, std::string* message) {
    std::vector<uint8_t> bytes;
    try {
        // Read once and parse in memory: the file is unbuffered and the layout small-grained.
        bytes = platform::File::ReadAll(path);
    } catch (const FileException&) {
        return -1;
    }
    try {
        RemoveAll();
        platform::MemoryView file(bytes);
        Load(file);
        m_seenDirectory = bytes.size() >= 12 ? GetU32(bytes.data() + 8) : 0;
        m_seenSize = bytes.size();
        m_seen = true;
    } catch (const std::exception& e) {
        RemoveAll();
        if (message) *message = DescribeException(e);
        return -1;
    }
    m_path = fs::absolute(path).lexically_normal();
    SetTitleFromPath();
    m_readOnly = IsFileReadOnly(m_path);
    return 0;
}

int CCatalogue::SaveFile(int saveLimit, std::string* message) {
    if (m_path.empty()) return -1;
    try {
        platform::NamedLock lock(LockName(m_path));
        lock.Lock();
        std::error_code ec;
        const bool exists = fs::exists(m_path, ec);
        if (exists && IsFileReadOnly(m_path)) return -1;
        bool full = true;
        uint64_t oldSize = 0;
        platform::File file;
        if (exists) {
            file.Open(m_path, platform::File::Mode::ReadWrite);
            oldSize = file.Size();
            file.Seek(0);
            uint8_t head[12] = {};
            const bool ours = file.Read(head, 12) == 12 && GetU32(head) == kCatalogueMagic;
            if (m_seen && (oldSize != m_seenSize || GetU32(head + 8) != m_seenDirectory)) {
                if (message)
                    *message =
                        "The catalogue file was changed by another program since it "
                        "was opened. Open it again before changing it.";
                return -1;
            }
            full = !ours || !m_seen || m_saveCounter + 1 > saveLimit;
        }
        const SavedOffsets saved = SaveOffsets();
        uint32_t directory = 0;
        try {
            if (full) {
                file.Close();
                m_saveCounter = 0;
                ClearAllOffsets();
                directory = WriteFull(m_path);
            } else {
                ++m_saveCounter;
                directory = WriteAppending(file, oldSize, m_seenDirectory);
            }
        } catch (...) {
            RestoreOffsets(saved);
            // A failed appending save may have had to leave its tail, and byte 8 may name
            // either directory: both are whole, and every offset kept still points into the
            // old part. What the file now is was our own doing, under the lock.
            if (!full) NoteFileAfterFailure(file);
            throw;
        }
        // The file ends with the directory just written: its count, the item headers and
        // the property's. Nothing is read back, so that a saved catalogue is not reported
        // as failed.
        m_seenDirectory = directory;
        m_seenSize = uint64_t{directory} + 4 * (m_items.size() + 2);
        m_seen = true;
        return 0;
    } catch (const std::exception& e) {
        if (message) *message = DescribeException(e);
        return -1;
    }
}

int CCatalogue::SaveAs(const fs::path& chosen, std::string* message) {
    if (chosen.empty() || IsFileReadOnly(chosen)) return -1;
    const fs::path old = m_path;
    const bool seen = m_seen;
    m_path = fs::absolute(chosen).lexically_normal();
    m_seen = false;  // another file: written whole
    if (SaveFile(0, message) != 0) {
        m_path = old;
        m_seen = seen;
        return -1;
    }
    SetTitleFromPath();
    m_readOnly = false;
    return 0;
}

void CCatalogue::CopyFrom(const CCatalogue& other) {
    platform::MemoryStream stream;
    {
        FwArchive ar(stream, FwArchive::store);
        std::vector<const platform::FwObject*> items;
        for (const auto& item : other.m_items) items.push_back(item.get());
        ar.WriteObjectArray(items);
        ar.WriteDwordArray(other.m_headerOffsets);
        ar.WriteObject(other.m_property.get());
    }
    stream.Seek(0);
    FwArchive ar(stream, FwArchive::load);
    std::vector<std::shared_ptr<CCatalogueOb>> items;
    for (auto& object : ar.ReadObjectArray(&CCatalogueOb::classInfo))
        items.push_back(std::static_pointer_cast<CCatalogueOb>(object));
    m_items = std::move(items);
    m_headerOffsets = ar.ReadDwordArray();
    m_property = ar.ReadObjectAs<CCatalogueOb>(CCatalogueOb::classInfo);
    m_path = other.m_path;
    m_title = other.m_title;
    m_readOnly = other.m_readOnly;
    m_protected = other.m_protected;
    m_propertyOffset = other.m_propertyOffset;
    m_seen = other.m_seen;
    m_seenSize = other.m_seenSize;
    m_seenDirectory = other.m_seenDirectory;
}

bool CCatalogue::IsFileReadOnly(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

int CCatalogue::SetFileReadOnly() {
    if (m_readOnly) return 0;
    if (!IsFileReadOnly(m_path)) {
        std::error_code ec;
        fs::permissions(m_path,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, ec);
    }
    m_readOnly = IsFileReadOnly(m_path);
    return m_readOnly ? 0 : -1;
}

int CCatalogue::ClearFileReadOnly() {
    if (!m_readOnly) return 0;
    std::error_code ec;
    fs::permissions(m_path, fs::perms::owner_write, fs::perm_options::add, ec);
    m_readOnly = IsFileReadOnly(m_path);
    return m_readOnly ? -1 : 0;
}

std::string CCatalogue::LockName(const fs::path& path) {
    // Keyed by a digest of the canonical path: two spellings of one file share the lock, and
    // a path of any length gives a lock file name that fits.
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(fs::absolute(path), ec);
    if (ec) canonical = fs::absolute(path).lexically_normal();
    return "catalogue-" + platform::NameDigest(canonical.string());
}

std::string CCatalogue::DescribeException(const std::exception& e) {
    return platform::DescribeException(e);
}

}  // namespace catalogue
