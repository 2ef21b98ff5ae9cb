/*
 * Implements the archive's out-of-line parts: cause messages, a process-wide class registry,
 * length-prefixed strings and counts, and object references. Storing and loading draw class and
 * object numbers from one counter, so both are numbered together from 1 in the order first met.
 * ResetMaps clears that counter along with every map and set. While loading, a nesting depth and
 * the set of object numbers still being read are kept by scope guards, which undo their change
 * even when Serialize throws. Each bulk read compares its least possible size with BytesLeft
 * before allocating, so a forged count fails with endOfFile instead of a huge allocation.
 */
#include "platform/fw_archive.h"

#include <bit>
#include <cstring>

namespace platform {

namespace {

// Gives the runtime_error message for each cause; the fallback covers a value outside the enum,
// such as one produced by a cast.
const char* CauseText(ArchiveException::Cause cause) {
    switch (cause) {
        case ArchiveException::none:
            return "no archive error";
        case ArchiveException::generic:
            return "malformed archive";
        case ArchiveException::readOnly:
            return "archive is read-only";
        case ArchiveException::endOfFile:
            return "unexpected end of archive";
        case ArchiveException::writeOnly:
            return "archive is write-only";
        case ArchiveException::badIndex:
            return "bad object index in archive";
        case ArchiveException::badClass:
            return "unexpected class in archive";
        case ArchiveException::badSchema:
            return "unexpected class version in archive";
    }
    return "archive error";
}

constexpr uint16_t kNullTag = 0x0000;
constexpr uint16_t kNewClassTag = 0xFFFF;
// A known class is written as this bit OR'd with its map number; back-references to objects use
// plain numbers without the bit.
constexpr uint16_t kClassTag = 0x8000;
// ReadObject refuses this value as an object back-reference.
constexpr uint16_t kBigObjectTag = 0x7FFF;
// The framework keeps class names in a 64-byte buffer with its terminator.
constexpr uint16_t kMaxClassName = 63;

// Counts the nesting of object reads; undone on every way out.
class DepthGuard {
public:
    // Throws before incrementing when the limit is reached, so a refused level never reaches the
    // destructor and the count stays balanced.
    explicit DepthGuard(int& depth) : m_depth(depth) {
        if (m_depth >= FwArchive::kMaxDepth) throw ArchiveException(ArchiveException::generic);
        ++m_depth;
    }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& m_depth;
};

// Marks an object number as being read until its data is done.
class InProgress {
public:
    // ReadObject checks this set to refuse a back-reference to an object whose Serialize has not
    // yet returned.
    InProgress(std::set<uint32_t>& numbers, uint32_t number)
        : m_numbers(numbers), m_number(number) {
        m_numbers.insert(number);
    }
    ~InProgress() { m_numbers.erase(m_number); }
    InProgress(const InProgress&) = delete;
    InProgress& operator=(const InProgress&) = delete;

private:
    std::set<uint32_t>& m_numbers;
    uint32_t m_number;
};

// Classes match by pointer or, failing that, by name alone, so two FwClassInfo instances with the
// same name but different schemas count as one class.
bool SameClass(const FwClassInfo* a, const FwClassInfo* b) {
    return a == b || std::strcmp(a->name, b->name) == 0;
}

}  // namespace

ArchiveException::ArchiveException(Cause cause)
    : std::runtime_error(CauseText(cause)), m_cause(cause) {}

FwClassRegistry& FwClassRegistry::Instance() {
    static FwClassRegistry registry;
    return registry;
}

void FwClassRegistry::Register(const FwClassInfo& info, Factory factory) {
    // Registering a name again replaces its info and factory; only a pointer to info is kept, so
    // info must outlive every lookup.
    m_entries.insert_or_assign(std::string(info.name), Entry{&info, std::move(factory)});
}

const FwClassInfo* FwClassRegistry::Find(std::string_view name) const {
    const auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : it->second.info;
}

std::shared_ptr<FwObject> FwClassRegistry::Create(std::string_view name) const {
    const auto it = m_entries.find(name);
    // Null for an unknown name or an empty factory; ReadObject turns that into badClass.
    if (it == m_entries.end() || !it->second.factory) return nullptr;
    return it->second.factory();
}

// Only the fast-path pointers for the archive's direction are set, and a failed dynamic_cast
// leaves them null, so WriteRaw and ReadExact fall back to the generic stream calls.
FwArchive::FwArchive(ByteStream& stream, Mode mode) : m_stream(stream), m_mode(mode) {
    if (mode == load) {
        m_memoryIn = dynamic_cast<MemoryView*>(&stream);
        m_blockIn = dynamic_cast<BlockReader*>(&stream);
    } else {
        m_memoryOut = dynamic_cast<MemoryStream*>(&stream);
        m_blockOut = dynamic_cast<BlockWriter*>(&stream);
    }
}

void FwArchive::RequireStoring() const {
    if (m_mode != store) throw ArchiveException(ArchiveException::readOnly);
}

void FwArchive::RequireLoading() const {
    if (m_mode != load) throw ArchiveException(ArchiveException::writeOnly);
}

// ---- raw blocks

void FwArchive::WriteToStream(const void* data, size_t n) {
    RequireStoring();
    if (n > 0) m_stream.Write(data, n);
}

void FwArchive::ReadFromStream(void* data, size_t n) {
    RequireLoading();
    // A read that returns fewer than n bytes is endOfFile; zero-length reads never touch the
    // stream.
    if (n > 0 && m_stream.Read(data, n) != n) throw ArchiveException(ArchiveException::endOfFile);
}

std::vector<uint8_t> FwArchive::ReadBytes(size_t n) {
    // Checked before the vector is sized, so a corrupt length cannot force a huge allocation.
    if (n > BytesLeft()) throw ArchiveException(ArchiveException::endOfFile);
    std::vector<uint8_t> bytes(n);
    ReadExact(bytes.data(), n);
    return bytes;
}

void FwArchive::Skip(uint64_t n) {
    if (n > BytesLeft()) throw ArchiveException(ArchiveException::endOfFile);
    m_stream.Seek(m_stream.Tell() + n);
}

// ---- strings

void FwArchive::WriteString(std::string_view s) {
    const size_t n = s.size();
    // Example: 10 bytes give the prefix 0A; 255 or 300 bytes give FF then the WORD (300 is FF 2C
    // 01); 70000 bytes give FF, FF FF, then the DWORD. The WORD values 0xFFFE and 0xFFFF never
    // carry a length, since the reader treats them as markers.
    if (n < 0xFF) {
        WriteByte(static_cast<uint8_t>(n));
    } else if (n < 0xFFFE) {
        WriteByte(0xFF);
        WriteWord(static_cast<uint16_t>(n));
    } else {
        if (n > 0xFFFFFFFEu) throw ArchiveException(ArchiveException::generic);
        WriteByte(0xFF);
        WriteWord(0xFFFF);
        WriteDword(static_cast<uint32_t>(n));
    }
    WriteRaw(s.data(), n);
}

std::string FwArchive::ReadString(size_t maxLength) {
    // Held in 64 bits so a DWORD length compares with maxLength and BytesLeft without narrowing;
    // both checks come before the string is allocated.
    uint64_t n = ReadByte();
    if (n == 0xFF) {
        n = ReadWord();
        if (n == 0xFFFE) throw ArchiveException(ArchiveException::generic);  // Unicode marker
        if (n == 0xFFFF) n = ReadDword();
    }
    if (n > maxLength) throw ArchiveException(ArchiveException::generic);
    if (n > BytesLeft()) throw ArchiveException(ArchiveException::endOfFile);
    std::string s(static_cast<size_t>(n), '\0');
    ReadExact(s.data(), s.size());
    return s;
}

// ---- counts and arrays

void FwArchive::WriteCount(uint32_t n) {
    // Example: 5 is written 05 00; 0xFFFF itself needs the escape, FF FF then the DWORD FF FF 00
    // 00.
    if (n < 0xFFFF) {
        WriteWord(static_cast<uint16_t>(n));
    } else {
        WriteWord(0xFFFF);
        WriteDword(n);
    }
}

uint32_t FwArchive::ReadCount() {
    const uint16_t w = ReadWord();
    return w == 0xFFFF ? ReadDword() : w;
}

void FwArchive::WriteDwordArray(const std::vector<uint32_t>& v) {
    if (v.size() > 0xFFFFFFFFu) throw ArchiveException(ArchiveException::generic);
    WriteCount(static_cast<uint32_t>(v.size()));
    for (uint32_t x : v) WriteDword(x);
}

std::vector<uint32_t> FwArchive::ReadDwordArray() {
    const uint32_t n = ReadCount();
    // Each element takes 4 bytes, so the product is taken in 64 bits and checked before sizing the
    // vector; n = 0x40000000 needs 4 GiB left.
    if (uint64_t{n} * 4 > BytesLeft()) throw ArchiveException(ArchiveException::endOfFile);
    std::vector<uint32_t> v(n);
    for (auto& x : v) x = ReadDword();
    return v;
}

void FwArchive::WriteStringArray(const std::vector<std::string>& v) {
    if (v.size() > 0xFFFFFFFFu) throw ArchiveException(ArchiveException::generic);
    WriteCount(static_cast<uint32_t>(v.size()));
    for (const auto& s : v) WriteString(s);
}

std::vector<std::string> FwArchive::ReadStringArray() {
    const uint32_t n = ReadCount();
    if (n > BytesLeft())
        throw ArchiveException(ArchiveException::endOfFile);  // 1 byte each at least
    std::vector<std::string> v;
    v.reserve(n);
    for (uint32_t k = 0; k < n; ++k) v.push_back(ReadString());
    return v;
}

// ---- object references

uint32_t FwArchive::NextMapNumber() {
    // The highest number handed out is kMaxMapEntries, which keeps every number below the class
    // bit. Running out is generic when storing and badIndex when loading.
    if (m_mapCount >= kMaxMapEntries)
        throw ArchiveException(IsStoring() ? ArchiveException::generic
                                           : ArchiveException::badIndex);
    return ++m_mapCount;
}

void FwArchive::WriteObject(const FwObject* object) {
    RequireStoring();
    if (object == nullptr) {
        WriteWord(kNullTag);
        return;
    }
    // An object stored before is written as its bare map number alone, with no class or data.
    if (const auto it = m_storeObjects.find(object); it != m_storeObjects.end()) {
        WriteWord(static_cast<uint16_t>(it->second));
        return;
    }
    const FwClassInfo& info = object->GetClassInfo();
    if (const auto it = m_storeClasses.find(&info); it != m_storeClasses.end()) {
        WriteWord(static_cast<uint16_t>(kClassTag | it->second));
    } else {
        const size_t nameLength = std::strlen(info.name);
        if (nameLength > kMaxClassName) throw ArchiveException(ArchiveException::badClass);
        // The class takes its number before the object does, so in a fresh archive a new class and
        // its first object get 1 and 2.
        const uint32_t number = NextMapNumber();
        WriteWord(kNewClassTag);
        WriteWord(info.schema);
        WriteWord(static_cast<uint16_t>(nameLength));
        WriteRaw(info.name, nameLength);
        m_storeClasses.emplace(&info, number);
    }
    // The object is numbered in pre-order, before its data, matching the order in which ReadObject
    // assigns numbers.
    m_storeObjects.emplace(object, NextMapNumber());
    // Writing does not change the object; the framework's serialise hook is shared with loading.
    const_cast<FwObject*>(object)->Serialize(*this);
}

std::shared_ptr<FwObject> FwArchive::ReadObject(const FwClassInfo* expected) {
    RequireLoading();
    // Tag 0 is null, 0xFFFF a new class, a set high bit a known class, and any other value an
    // earlier object's number.
    const uint16_t tag = ReadWord();
    if (tag == kNullTag) return nullptr;

    const FwClassInfo* info = nullptr;
    if (tag == kNewClassTag) {
        const uint16_t schema = ReadWord();
        const uint16_t nameLength = ReadWord();
        // Same limit as storing, checked before the name buffer is allocated.
        if (nameLength > kMaxClassName) throw ArchiveException(ArchiveException::badClass);
        std::string name(nameLength, '\0');
        ReadExact(name.data(), name.size());
        info = FwClassRegistry::Instance().Find(name);
        if (info == nullptr) throw ArchiveException(ArchiveException::badClass);
        if (info->schema != schema) throw ArchiveException(ArchiveException::badSchema);
        // The new class is numbered before its object, mirroring WriteObject.
        m_loadClasses.emplace(NextMapNumber(), info);
    } else if (tag & kClassTag) {
        // Clearing the class bit leaves the class number; one never assigned to a class is
        // badIndex.
        const auto it = m_loadClasses.find(tag & ~kClassTag);
        if (it == m_loadClasses.end()) throw ArchiveException(ArchiveException::badIndex);
        info = it->second;
    } else {
        // An object read before. One still being read (an ancestor) is refused: it would make
        // a cycle of owners.
        const auto it = m_loadObjects.find(tag);
        if (tag == kBigObjectTag || it == m_loadObjects.end() || m_loadingObjects.count(tag))
            throw ArchiveException(ArchiveException::badIndex);
        // A back-reference is checked against expected through its object's own class.
        if (expected && !SameClass(&it->second->GetClassInfo(), expected))
            throw ArchiveException(ArchiveException::badClass);
        return it->second;
    }

    if (expected && !SameClass(info, expected)) throw ArchiveException(ArchiveException::badClass);
    // Only newly read objects count toward kMaxDepth; with a limit of 64, the 65th nested object
    // throws generic.
    DepthGuard depth(m_depth);
    std::shared_ptr<FwObject> object = FwClassRegistry::Instance().Create(info->name);
    if (!object) throw ArchiveException(ArchiveException::badClass);
    // Mapped before its data is read so later tags can refer to it, while InProgress refuses such
    // tags from inside its own data.
    const uint32_t number = NextMapNumber();
    m_loadObjects.emplace(number, object);
    InProgress inProgress(m_loadingObjects, number);
    object->Serialize(*this);
    return object;
}

void FwArchive::WriteObjectArray(const std::vector<const FwObject*>& v) {
    if (v.size() > 0xFFFFFFFFu) throw ArchiveException(ArchiveException::generic);
    WriteCount(static_cast<uint32_t>(v.size()));
    for (const FwObject* o : v) WriteObject(o);
}

std::vector<std::shared_ptr<FwObject>> FwArchive::ReadObjectArray(const FwClassInfo* expected) {
    const uint32_t n = ReadCount();
    // Each reference takes at least a 2-byte tag, which bounds the reservation by the bytes left.
    if (uint64_t{n} * 2 > BytesLeft()) throw ArchiveException(ArchiveException::endOfFile);
    std::vector<std::shared_ptr<FwObject>> v;
    v.reserve(n);
    for (uint32_t k = 0; k < n; ++k) v.push_back(ReadObject(expected));
    return v;
}

// The version and nesting depth are left as they are.
void FwArchive::ResetMaps() {
    m_mapCount = 0;
    m_storeClasses.clear();
    m_storeObjects.clear();
    m_loadClasses.clear();
    m_loadObjects.clear();
    m_loadingObjects.clear();
}

void FwArchive::Seek(uint64_t pos) {
    // When storing, the stream is flushed before the position moves.
    if (IsStoring()) Flush();
    m_stream.Seek(pos);
}

void FwArchive::Flush() {
    m_stream.Flush();
}

}  // namespace platform
