// Bytes left where they lie in a file, read only when wanted: a reader that need not keep
// them in memory takes their place instead. The file stays open while any slice of it is
// kept, so a file replaced or removed meanwhile still gives the bytes as they were read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/file.h"

namespace platform {

struct FileSlice {
    std::shared_ptr<const File> file;
    uint64_t offset = 0;

    explicit operator bool() const { return file != nullptr; }
    // Reads n bytes from the slice's place; what cannot be read (the file shrank in place, a
    // read failed) is left zero. Safe from several threads: it never moves the file's position.
    void ReadInto(void* dst, size_t n) const;
};

}  // namespace platform
