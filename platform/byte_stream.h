// A seekable stream of bytes under the framework archive and the file readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Reads up to n bytes; returns how many were read (fewer only at the end of the data).
    // An I/O error throws FileException.
    virtual size_t Read(void* dst, size_t n) = 0;
    // Writes all n bytes or throws FileException (a read-only stream throws too).
    virtual void Write(const void* src, size_t n) = 0;
    // Writes the pieces in order, in as few writes to the medium as it allows.
    virtual void WriteGather(std::span<const std::span<const uint8_t>> pieces) {
        for (const auto& piece : pieces) Write(piece.data(), piece.size());
    }
    virtual uint64_t Tell() const = 0;
    // Absolute position; past the end is allowed for writing and reads nothing.
    virtual void Seek(uint64_t pos) = 0;
    virtual uint64_t Size() const = 0;
    // Pushes buffered bytes to the medium (no-op where there is no buffer).
    virtual void Flush() {}
    // Starts writing n bytes from offset out to the disk without waiting (no-op where
    // there is no disk); a later sync then has less to wait for.
    virtual void StartWriteback(uint64_t offset, uint64_t n) {}
    uint64_t Remaining() const {
        const uint64_t size = Size(), pos = Tell();
        return pos < size ? size - pos : 0;
    }
};

// A growable block in memory (clipboard records, in-memory copies).
class MemoryStream final : public ByteStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    size_t Read(void* dst, size_t n) override;
    void Write(const void* src, size_t n) override {
        // Appending within the reserved room, as an archive writing a document does: the
        // bytes go in once, without a call out of line.
        if (m_pos == m_bytes.size() && n <= m_bytes.capacity() - m_bytes.size()) {
            const auto* from = static_cast<const uint8_t*>(src);
            m_bytes.insert(m_bytes.end(), from, from + n);
            m_pos += n;
            return;
        }
        WriteElsewhere(src, n);
    }
    uint64_t Tell() const override { return m_pos; }
    void Seek(uint64_t pos) override { m_pos = pos; }
    uint64_t Size() const override { return m_bytes.size(); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    // Room for n bytes in all, so that writing up to them never moves the block.
    void Reserve(size_t n) { m_bytes.reserve(n); }
    std::vector<uint8_t> TakeBytes() {
        m_pos = 0;
        return std::move(m_bytes);
    }

private:
    void WriteElsewhere(const void* src, size_t n);

    std::vector<uint8_t> m_bytes;
    uint64_t m_pos = 0;
};

// A read-only view of bytes owned elsewhere (clipboard and drop data, fuzz input).
class MemoryView final : public ByteStream {
public:
    explicit MemoryView(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    MemoryView(const void* data, size_t size) : m_bytes(static_cast<const uint8_t*>(data), size) {}
    size_t Read(void* dst, size_t n) override;
    void Write(const void* src, size_t n) override;  // throws: the view is read-only
    uint64_t Tell() const override { return m_pos; }
    void Seek(uint64_t pos) override { m_pos = pos; }
    uint64_t Size() const override { return m_bytes.size(); }
    // The next n bytes in place, the position moved past them; null, the position kept, when
    // fewer are left.
    const uint8_t* Take(size_t n) {
        if (m_pos > m_bytes.size() || m_bytes.size() - m_pos < n) return nullptr;
        const uint8_t* p = m_bytes.data() + m_pos;
        m_pos += n;
        return p;
    }
    // The bytes after the position, in place; the position is kept.
    std::span<const uint8_t> Peek() const {
        if (m_pos >= m_bytes.size()) return {};
        return m_bytes.subspan(static_cast<size_t>(m_pos));
    }

private:
    std::span<const uint8_t> m_bytes;
    uint64_t m_pos = 0;
};

}  // namespace platform
