#include "model/cell_storage.h"

#include <cstring>
#include <mutex>
#include <utility>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

// The sanitisers watch every object as an allocation of its own.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TOVIK_CELL_SLOTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define TOVIK_CELL_SLOTS 0
#endif
#endif
#ifndef TOVIK_CELL_SLOTS
#define TOVIK_CELL_SLOTS 1
#endif

namespace cellstore {

namespace {

// Slot sizes in steps of the strictest alignment, up to the largest kept in slots.
constexpr size_t kStep = alignof(std::max_align_t);
constexpr size_t kClasses = 8;
constexpr size_t kLargest = kStep * kClasses;
constexpr size_t kBlockBytes = size_t{64} << 10;

size_t ClassOf(size_t size) {
    return (size + kStep - 1) / kStep - 1;
}

#if defined(__x86_64__)
const bool g_prefetchForOwning = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(0x80000001, &a, &b, &c, &d) && (c & bit_PRFCHW) != 0;
}();
#endif

// Fetches the slot's line to be written: owned at once where the processor can, so that the
// first store into it does not have to ask for it again.
inline void PrefetchToWrite(const void* p) {
#if defined(__x86_64__)
    if (g_prefetchForOwning) {
        __asm__ volatile("prefetchw %0" : : "m"(*static_cast<const char*>(p)));
        return;
    }
#endif
    __builtin_prefetch(p, 1);
}

// Free slots of one size. The addresses are kept apart from the slots: taking one reads
// this array in order, not the slot memory, which is cold after a document was dropped.
// When memory has run out and the array cannot grow, slots given back are chained through
// their own first bytes instead, so that none is lost, and the array is not tried again
// (each try a failed allocation) until the chain has been taken.
struct SlotStack {
    void** slots;
    size_t count;
    size_t capacity;
    void* spilled;

    void Push(void* p) noexcept {
        if (count == capacity && (spilled || !Grow(count + 1)))
            Spill(p);
        else
            slots[count++] = p;
    }
    void Spill(void* p) noexcept {
        *static_cast<void**>(p) = spilled;
        spilled = p;
    }
    void* TakeSpilled() noexcept {
        void* p = spilled;
        spilled = *static_cast<void**>(p);
        return p;
    }
    bool Grow(size_t need) noexcept {
        if (need <= capacity) return true;
        size_t room = capacity ? capacity : 256;
        while (room < need) room *= 2;
        auto** grown = static_cast<void**>(::operator new(room * sizeof(void*), std::nothrow));
        if (!grown) return false;
        if (count) std::memcpy(grown, slots, count * sizeof(void*));
        ::operator delete(slots);
        slots = grown;
        capacity = room;
        return true;
    }
    void Release() noexcept {
        ::operator delete(slots);
        slots = nullptr;
        count = capacity = 0;
    }
};

// Slots of threads that ended, and of objects freed after their thread's slots were handed on.
constinit std::mutex g_mutex;
constinit SlotStack g_shared[kClasses] = {};

struct Local {
    SlotStack free[kClasses];
    bool armed;     // the handoff is due when the thread ends
    bool handedOn;  // and has happened
};
constinit thread_local Local t_local = {};

// Hands the thread's free slots on when the thread ends.
struct Handoff {
    void Arm() {}
    ~Handoff() {
        std::lock_guard lock(g_mutex);
        for (size_t c = 0; c < kClasses; ++c) {
            SlotStack& mine = t_local.free[c];
            SlotStack& shared = g_shared[c];
            if (shared.Grow(shared.count + mine.count)) {
                if (mine.count)
                    std::memcpy(shared.slots + shared.count, mine.slots,
                                mine.count * sizeof(void*));
                shared.count += mine.count;
            } else {
                for (size_t i = 0; i < mine.count; ++i) shared.Spill(mine.slots[i]);
            }
            while (mine.spilled) shared.Spill(mine.TakeSpilled());
            mine.Release();
        }
        t_local.handedOn = true;
    }
};
thread_local Handoff t_handoff;

// Whether the thread may keep slots of its own: until its handoff has happened.
bool KeepsSlots() {
    if (t_local.handedOn) return false;
    if (!t_local.armed) {
        t_handoff.Arm();
        t_local.armed = true;
    }
    return true;
}

// Takes slots for the thread's stack of class c: the shared ones first, else a new block.
// Kept out of line: taking a slot from the stack stays a few instructions.
[[gnu::noinline]] void* Refill(size_t c) {
    SlotStack& mine = t_local.free[c];
    if (mine.spilled) return mine.TakeSpilled();
    const bool keeps = KeepsSlots();
    {
        std::lock_guard lock(g_mutex);
        SlotStack& shared = g_shared[c];
        if (shared.count > 0) {
            if (!keeps || !mine.Grow(shared.count)) return shared.slots[--shared.count];
            std::memcpy(mine.slots, shared.slots, shared.count * sizeof(void*));
            mine.count = shared.count;
            shared.count = 0;
            return mine.slots[--mine.count];
        }
        if (shared.spilled) {
            if (!keeps) return shared.TakeSpilled();
            mine.spilled = std::exchange(shared.spilled, nullptr);
            return mine.TakeSpilled();
        }
    }
    const size_t size = (c + 1) * kStep;
    const size_t count = kBlockBytes / size;
    auto* block = static_cast<char*>(::operator new(kBlockBytes));
    SlotStack* into = &mine;
    std::unique_lock<std::mutex> lock(g_mutex, std::defer_lock);
    if (!keeps) {
        // The thread is ending: the rest of the block is shared.
        lock.lock();
        into = &g_shared[c];
    }
    // Taken in address order.
    if (into->Grow(into->count + count - 1)) {
        for (size_t i = count - 1; i >= 1; --i) into->slots[into->count++] = block + i * size;
    } else {
        for (size_t i = count - 1; i >= 1; --i) into->Spill(block + i * size);
    }
    return block;
}

}  // namespace

void* Take(size_t size) {
    if (!TOVIK_CELL_SLOTS || size == 0 || size > kLargest) return ::operator new(size);
    SlotStack& mine = t_local.free[ClassOf(size)];
    if (mine.count == 0) return Refill(ClassOf(size));
    // A document is read many cells in a row: the addresses further down are fetched ahead,
    // and the slots a few takes ahead are fetched for writing.
    if (mine.count > 16) {
        __builtin_prefetch(mine.slots + mine.count - 16);
        PrefetchToWrite(mine.slots[mine.count - 8]);
    }
    return mine.slots[--mine.count];
}

void Give(void* p, size_t size) noexcept {
    if (!p) return;
    if (!TOVIK_CELL_SLOTS || size == 0 || size > kLargest) return ::operator delete(p);
    const size_t c = ClassOf(size);
    if (KeepsSlots()) return t_local.free[c].Push(p);
    std::lock_guard lock(g_mutex);
    g_shared[c].Push(p);
}

}  // namespace cellstore
