// Arbitrary bytes as a document's font table and as a single font record, read through the
// framework archive: a table is skipped whole or refused, and the list never changes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/byte_stream.h"
#include "platform/fw_archive.h"
#include "render/font_list.h"

namespace {

FontList& List() {
    static FontList list(
        [] {
            InstalledFace face;
            face.logFont.SetFaceName("Arial");
            return std::vector<InstalledFace>{face};
        }(),
        "Arial");
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::MemoryView view(data, size);
    platform::FwArchive ar(view, platform::FwArchive::load);
    try {
        List().Serialize(ar);
        FontListEntry entry;
        entry.Serialize(ar);
        if (entry.GetFontId() != FontIdOf(entry.GetName())) std::abort();
    } catch (const platform::ArchiveException&) {
    }
    if (List().GetCount() != 1) std::abort();
    return 0;
}
