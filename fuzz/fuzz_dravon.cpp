// Arbitrary bytes as a sibling document: the converter either refuses them as a damaged file
// or writes a document that our own reader takes whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "model/dravon/dravon_converter.h"
#include "model/vexal_doc.h"
#include "platform/byte_stream.h"
#include "platform/file_exception.h"
#include "platform/fw_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> document;
    try {
        CDravonConverter converter(std::span<const uint8_t>(data, size));
        document = converter.Convert();
    } catch (const DravonInvalidFormat&) {
        return 0;
    }
    CVexalDoc doc;
    try {
        platform::MemoryView view(document);
        platform::FwArchive ar(view, platform::FwArchive::load);
        doc.SerializeAt(0, ar);
    } catch (...) {
        std::abort();  // what the converter writes must read back
    }
    return 0;
}
