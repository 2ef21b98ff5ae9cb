// Storage for the objects that documents hold by the hundred thousand, character cells, made
// and dropped a text at a time. Small sizes come from slots: a thread keeps the slots it
// frees for the next objects it makes and takes fresh ones a block at a time, so that reading
// a document costs no search of the heap per cell. A thread that ends hands its free slots
// on; blocks stay for later documents.
#pragma once

#include <cstddef>
#include <new>

namespace cellstore {

void* Take(size_t size);                   // throws std::bad_alloc
void Give(void* p, size_t size) noexcept;  // p from Take with the same size

}  // namespace cellstore
