#include "platform/zeroed_buffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace platform {

namespace {
#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every block is a heap block, so that a write past its end is caught.
constexpr size_t kMapFrom = SIZE_MAX;
#else
// Below this a block comes from the heap: a mapping of its own would cost more than zeroing.
constexpr size_t kMapFrom = 256 * 1024;
#endif
}  // namespace

ZeroedBlock::ZeroedBlock(size_t bytes) : m_bytes(bytes) {
    if (bytes == 0) return;
    if (bytes >= kMapFrom) {
        void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        m_data = p;
        m_mapped = true;
        return;
    }
    m_data = std::calloc(bytes, 1);
    if (!m_data) throw std::bad_alloc();
}

ZeroedBlock::~ZeroedBlock() {
    if (!m_data) return;
    if (m_mapped)
        ::munmap(m_data, m_bytes);
    else
        std::free(m_data);
}

}  // namespace platform
