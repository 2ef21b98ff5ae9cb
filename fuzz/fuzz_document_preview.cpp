// Arbitrary bytes as a document header for the open dialog's preview: a thumbnail of the
// right size or nothing, never a crash or an exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "model/document_preview.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto thumbnail = ReadDocumentThumbnail(std::span<const uint8_t>(data, size));
    if (thumbnail && thumbnail->size() != 120 * 90) std::abort();
    return 0;
}
