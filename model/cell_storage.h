// Storage for the objects that documents hold by the hundred thousand: character cells and
// the links of their lists, made and dropped a text at a time. Small sizes come from slots:
// a thread keeps the slots it frees for the next objects it makes and takes fresh ones a
// block at a time, so that reading a document costs no search of the heap per cell. A thread
// that ends hands its free slots on; blocks stay for later documents.
#pragma once

#include <cstddef>
#include <new>

namespace cellstore {

void* Take(size_t size);                   // throws std::bad_alloc
void Give(void* p, size_t size) noexcept;  // p from Take with the same size

// An allocator for the containers of cells.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(Take(sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept {
        if (n != 1) return ::operator delete(p);
        Give(p, sizeof(T));
    }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace cellstore
