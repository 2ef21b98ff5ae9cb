// The framework archive: the byte encodings that documents, clipboard records and catalogue
// files depend on, little-endian throughout. Every read is checked against the bytes left;
// a short or malformed stream throws ArchiveException with the framework's cause numbers.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/block_reader.h"
#include "platform/block_writer.h"
#include "platform/byte_stream.h"

namespace platform {

// A little-endian DWORD at p, for records parsed in place.
inline uint32_t LittleEndianDwordAt(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

class ArchiveException : public std::runtime_error {
public:
    enum Cause {
        none = 0,
        generic = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };
    explicit ArchiveException(Cause cause);
    Cause cause() const { return m_cause; }

private:
    Cause m_cause;
};

class FwArchive;

// A class whose objects travel as object references (new-class, known-class, back-reference).
struct FwClassInfo {
    const char* name;  // written as ASCII
    uint16_t schema;
};

class FwObject {
public:
    virtual ~FwObject() = default;
    virtual const FwClassInfo& GetClassInfo() const = 0;
    virtual void Serialize(FwArchive& ar) = 0;
};

// Name -> factory, for the classes that may be read by reference.
class FwClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<FwObject>()>;
    static FwClassRegistry& Instance();
    void Register(const FwClassInfo& info, Factory factory);
    const FwClassInfo* Find(std::string_view name) const;
    std::shared_ptr<FwObject> Create(std::string_view name) const;

private:
    struct Entry {
        const FwClassInfo* info;
        Factory factory;
    };
    std::map<std::string, Entry, std::less<>> m_entries;
};

class FwArchive {
public:
    enum Mode { store, load };
    // The stream outlives the archive. A fresh archive restarts the class/object numbering.
    FwArchive(ByteStream& stream, Mode mode);
    FwArchive(const FwArchive&) = delete;
    FwArchive& operator=(const FwArchive&) = delete;

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }
    ByteStream& Stream() { return m_stream; }

    // The document version being read or written (0 when none); nested readers consult it.
    int GetVersion() const { return m_version; }
    void SetVersion(int version) { m_version = version; }

    // Fixed-width little-endian values.
    void WriteByte(uint8_t v) { WriteRaw(&v, 1); }
    void WriteWord(uint16_t v) { WriteLittleEndian(v); }
    void WriteDword(uint32_t v) { WriteLittleEndian(v); }
    void WriteInt(int32_t v) { WriteDword(static_cast<uint32_t>(v)); }
    void WriteInt64(int64_t v) { WriteLittleEndian(static_cast<uint64_t>(v)); }
    void WriteDouble(double v) { WriteLittleEndian(std::bit_cast<uint64_t>(v)); }  // IEEE 754
    uint8_t ReadByte() { return ReadLittleEndian<uint8_t>(); }
    uint16_t ReadWord() { return ReadLittleEndian<uint16_t>(); }
    uint32_t ReadDword() { return ReadLittleEndian<uint32_t>(); }
    int32_t ReadInt() { return static_cast<int32_t>(ReadDword()); }
    int64_t ReadInt64() { return static_cast<int64_t>(ReadLittleEndian<uint64_t>()); }
    double ReadDouble() { return std::bit_cast<double>(ReadLittleEndian<uint64_t>()); }

    // Raw blocks; ReadExact throws endOfFile when fewer than n bytes are left.
    void WriteRaw(const void* data, size_t n) {
        // A memory stream takes the bytes without a call through the stream per value.
        if (m_memoryOut) {
            m_memoryOut->Write(data, n);
        } else if (m_blockOut) {
            m_blockOut->Write(data, n);
        } else {
            WriteToStream(data, n);
        }
    }
    // Raw bytes that stay as they are until the archive is flushed: a stream that gathers
    // its writes may send them from where they lie.
    void WriteRawKept(const void* data, size_t n) {
        if (m_blockOut) {
            m_blockOut->WriteKept(data, n);
        } else {
            WriteRaw(data, n);
        }
    }
    void ReadExact(void* data, size_t n) {
        // A view in memory hands its bytes out in place.
        if (const uint8_t* p = TakeInPlace(n)) {
            if (n > 0) std::memcpy(data, p, n);
            return;
        }
        ReadFromStream(data, n);
    }
    // Loading from memory: the bytes after the position that are in memory now (possibly
    // fewer than the stream holds; empty for other streams), the position kept. A record
    // that lies whole in them may be parsed in place and then passed with TakeInPlace.
    std::span<const uint8_t> PeekInPlace() const {
        if (m_memoryIn) return m_memoryIn->Peek();
        if (m_blockIn) return m_blockIn->Peek();
        return {};
    }
    // The next n bytes in place, the position moved past them; null, the position kept, when
    // they are not in memory here (ReadExact then reads them).
    const uint8_t* TakeInPlace(size_t n) {
        return m_memoryIn ? m_memoryIn->Take(n) : m_blockIn ? m_blockIn->Take(n) : nullptr;
    }
    // The next n bytes in place for keeping, shared with the block they were read into; null,
    // the position kept, where the stream lends none (ReadExact then reads them).
    std::shared_ptr<const uint8_t> TakeShared(size_t n) {
        return m_blockIn ? m_blockIn->TakeShared(n) : nullptr;
    }
    // Where the next n bytes lie in the file read, the position moved past them, for reading
    // them when wanted; empty, the position kept, where the stream has no such file.
    FileSlice TakeLater(size_t n) { return m_blockIn ? m_blockIn->TakeLater(n) : FileSlice{}; }
    std::vector<uint8_t> ReadBytes(size_t n);  // checked against the bytes left first
    void Skip(uint64_t n);                     // endOfFile when fewer are left
    uint64_t BytesLeft() const {               // loading: bytes after the position
        if (m_memoryIn) return m_memoryIn->Remaining();
        if (m_blockIn) return m_blockIn->Remaining();
        RequireLoading();
        return m_stream.Remaining();
    }

    // Strings: length prefix (byte < 255; else 0xFF + WORD < 0xFFFE; else 0xFF 0xFFFF DWORD),
    // then the bytes without terminator. A WORD 0xFFFE (the later framework's Unicode
    // marker) and a length past maxLength or the bytes left are refused.
    void WriteString(std::string_view s);
    std::string ReadString(size_t maxLength = std::numeric_limits<uint32_t>::max());

    // Collection counts: WORD below 0xFFFF, else 0xFFFF and a DWORD.
    void WriteCount(uint32_t n);
    uint32_t ReadCount();
    void WriteDwordArray(const std::vector<uint32_t>& v);
    std::vector<uint32_t> ReadDwordArray();
    void WriteStringArray(const std::vector<std::string>& v);
    std::vector<std::string> ReadStringArray();

    // Object references: 0x0000 null; 0xFFFF, WORD schema, WORD name length, name, data for
    // a class new to this archive; 0x8000 | class number for a known class; the WORD number
    // of an object already written. Class and object entries are numbered together from 1,
    // assigned before the object's data (pre-order).
    void WriteObject(const FwObject* object);
    // `expected` (optional) is the only class accepted (badClass otherwise). An unknown
    // name is badClass, a different schema badSchema, a bad tag badIndex.
    std::shared_ptr<FwObject> ReadObject(const FwClassInfo* expected = nullptr);
    template <class T>
    std::shared_ptr<T> ReadObjectAs(const FwClassInfo& expected) {
        return std::static_pointer_cast<T>(ReadObject(&expected));
    }
    void WriteObjectArray(const std::vector<const FwObject*>& v);
    std::vector<std::shared_ptr<FwObject>> ReadObjectArray(const FwClassInfo* expected = nullptr);

    // Forgets the class and object numbering (a section written through an archive of its own).
    void ResetMaps();

    // Position on the underlying stream; Flush first when storing.
    uint64_t Tell() const { return m_stream.Tell(); }
    void Seek(uint64_t pos);
    void Flush();

    // Deepest nesting of object references accepted while loading.
    static constexpr int kMaxDepth = 64;
    // Highest map number a WORD tag can carry.
    static constexpr uint32_t kMaxMapEntries = 0x7FFE;

private:
    template <class T>
    void WriteLittleEndian(T v) {
        uint8_t b[sizeof(T)];
        for (size_t k = 0; k < sizeof(T); ++k) b[k] = static_cast<uint8_t>(v >> (8 * k));
        WriteRaw(b, sizeof b);
    }
    template <class T>
    T ReadLittleEndian() {
        uint8_t b[sizeof(T)];
        ReadExact(b, sizeof b);
        T v = 0;
        for (size_t k = 0; k < sizeof(T); ++k) v |= static_cast<T>(static_cast<T>(b[k]) << (8 * k));
        return v;
    }
    void WriteToStream(const void* data, size_t n);
    void ReadFromStream(void* data, size_t n);
    void RequireStoring() const;
    void RequireLoading() const;
    uint32_t NextMapNumber();

    ByteStream& m_stream;
    Mode m_mode;
    // The stream itself when it takes or hands out bytes in memory in the archive's direction.
    MemoryView* m_memoryIn = nullptr;
    BlockReader* m_blockIn = nullptr;
    MemoryStream* m_memoryOut = nullptr;
    BlockWriter* m_blockOut = nullptr;
    int m_version = 0;
    int m_depth = 0;
    uint32_t m_mapCount = 0;
    // storing
    std::map<const FwClassInfo*, uint32_t> m_storeClasses;
    std::map<const FwObject*, uint32_t> m_storeObjects;
    // loading: number -> class or object
    std::map<uint32_t, const FwClassInfo*> m_loadClasses;
    std::map<uint32_t, std::shared_ptr<FwObject>> m_loadObjects;
    std::set<uint32_t> m_loadingObjects;  // numbers whose data is being read
};

}  // namespace platform
