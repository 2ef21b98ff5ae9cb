/*
 * Keeps a fixed ring of scan-out buffers for one writer and one reader at a time: Begin hands the
 * writer the slot at m_written modulo the ring size, Finish publishes it by bumping m_written, and
 * Drain walks from m_read up to that count, freeing each slot as soon as it has been looked at.
 */
#include "platform/drivers/scan_out_ring.h"

namespace platform::drivers {

void ScanOutRing::Reset(int width, int height, size_t fields) {
    std::lock_guard lock(m_reader);
    // A request for zero fields still gets one slot, so the modulo in Begin and Drain never
    // divides by zero.
    m_slots.resize(fields == 0 ? 1 : fields);
    for (ScanOut& slot : m_slots) {
        slot.width = width;
        slot.height = height;
        slot.pixels.resize(static_cast<size_t>(width) * height);
    }
    m_written = 0;
    m_read = 0;
    m_overruns = 0;
}

void ScanOutRing::Release() {
    std::lock_guard lock(m_reader);
    m_slots = {};
    m_written = 0;
    m_read = 0;
}

ScanOut* ScanOutRing::Begin(int width, int height, uint32_t startAddress, uint64_t field) {
    const uint64_t written = m_written.load(std::memory_order_relaxed);
    // The ring is full when the writer is a whole ring ahead: with 16 slots, 20 written and 4
    // read, the field is dropped and counted.
    if (m_slots.empty() || written - m_read.load(std::memory_order_acquire) >= m_slots.size()) {
        m_overruns.fetch_add(1, std::memory_order_relaxed);
        return nullptr;
    }
    ScanOut& slot = m_slots[written % m_slots.size()];
    if (slot.width != width || slot.height != height) {
        // The standard changed while recording: the only allocation after the start.
        slot.width = width;
        slot.height = height;
        slot.pixels.resize(static_cast<size_t>(width) * height);
    }
    slot.startAddress = startAddress;
    slot.field = field;
    return &slot;
}

void ScanOutRing::Finish() {
    m_written.fetch_add(1, std::memory_order_release);
}

size_t ScanOutRing::Drain(const std::function<void(const ScanOut&)>& look) {
    std::lock_guard lock(m_reader);
    const uint64_t written = m_written.load(std::memory_order_acquire);
    uint64_t read = m_read.load(std::memory_order_relaxed);
    const size_t count = static_cast<size_t>(written - read);
    for (; read < written; ++read) {
        look(m_slots[read % m_slots.size()]);
        m_read.store(read + 1, std::memory_order_release);
    }
    return count;
}

}  // namespace platform::drivers
