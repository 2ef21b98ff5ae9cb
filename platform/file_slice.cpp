/*
 * Fills the caller's buffer from the slice's offset with positioned reads, retrying interrupted
 * reads and zero-filling whatever a short read, failed read or absent file leaves.
 */
#include "platform/file_slice.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

void FileSlice::ReadInto(void* dst, size_t n) const {
    auto* out = static_cast<uint8_t*>(dst);
    size_t done = 0;
    while (file && done < n) {
        const ssize_t got =
            ::pread(file->Descriptor(), out + done, n - done, static_cast<off_t>(offset + done));
        // Only EINTR is retried; any other error or end of file stops the loop.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    if (done < n) std::memset(out + done, 0, n - done);
}

}  // namespace platform
