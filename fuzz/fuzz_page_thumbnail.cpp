// Arbitrary bytes as a page's thumbnail record: the first byte is the document version, the
// rest the archive; then a dirty rectangle from the input is re-sampled from a small frame.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/byte_stream.h"
#include "platform/file_exception.h"
#include "platform/fw_archive.h"
#include "render/argb_surface.h"
#include "render/page_thumbnail.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    CPageThumbnail thumbnail;
    platform::MemoryView view(data + 1, size - 1);
    try {
        platform::FwArchive ar(view, platform::FwArchive::load);
        ar.SetVersion(data[0]);
        thumbnail.Serialize(ar);
    } catch (const platform::ArchiveException&) {
    } catch (const platform::FileException&) {
    }
    int32_t edges[4] = {};
    std::memcpy(edges, data + 1, std::min<size_t>(sizeof(edges), size - 1));
    CArgbSurface frame(CSize(130 + data[0] % 7, 95), CSize(0, 0));
    frame.SetOrigin(CPoint(edges[0] % 50, edges[1] % 50), false);
    frame.ResetClip();
    frame.FillRect(frame.GetImageRect(), 0x80FF8040);
    thumbnail.AddDirtyRect(CRect(edges[0], edges[1], edges[2], edges[3]));
    thumbnail.Update(frame);
    return 0;
}
