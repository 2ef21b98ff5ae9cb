// Memory that reads as zero from the start without being written first. Frame-sized blocks
// come straight from the kernel as zero pages, so a buffer costs nothing until it is drawn
// into, and only the pages drawn into are ever made; small blocks come from calloc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace platform {

class ZeroedBlock {
public:
    ZeroedBlock() = default;
    // Throws std::bad_alloc when the memory cannot be had.
    explicit ZeroedBlock(size_t bytes);
    ~ZeroedBlock();
    ZeroedBlock(ZeroedBlock&& other) noexcept { Swap(other); }
    ZeroedBlock& operator=(ZeroedBlock&& other) noexcept {
        ZeroedBlock(std::move(other)).Swap(*this);
        return *this;
    }
    ZeroedBlock(const ZeroedBlock&) = delete;
    ZeroedBlock& operator=(const ZeroedBlock&) = delete;

    void* Data() const { return m_data; }
    size_t Bytes() const { return m_bytes; }

private:
    void Swap(ZeroedBlock& other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_bytes, other.m_bytes);
        std::swap(m_mapped, other.m_mapped);
    }

    void* m_data = nullptr;
    size_t m_bytes = 0;
    bool m_mapped = false;
};

// `count` values of T, all zero bits; T must be a type for which zero bits are a value.
template <class T>
class ZeroedBuffer {
public:
    ZeroedBuffer() = default;
    // Throws std::bad_alloc when the memory cannot be had (or its size not even counted).
    explicit ZeroedBuffer(size_t count) : m_block(Bytes(count)), m_count(count) {}
    ZeroedBuffer(ZeroedBuffer&& other) noexcept
        : m_block(std::move(other.m_block)), m_count(std::exchange(other.m_count, 0)) {}
    ZeroedBuffer& operator=(ZeroedBuffer&& other) noexcept {
        m_block = std::move(other.m_block);
        m_count = std::exchange(other.m_count, 0);
        return *this;
    }

    T* data() { return static_cast<T*>(m_block.Data()); }
    const T* data() const { return static_cast<const T*>(m_block.Data()); }
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    T* begin() { return data(); }
    T* end() { return data() + m_count; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + m_count; }

private:
    static size_t Bytes(size_t count) {
        if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        return count * sizeof(T);
    }

    ZeroedBlock m_block;
    size_t m_count = 0;
};

}  // namespace platform
