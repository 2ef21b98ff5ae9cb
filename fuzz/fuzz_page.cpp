// Arbitrary bytes into the page reader: the transition record, the thumbnail and the object
// stream, as one page or as a page list. What reads is rendered, written and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "devices/frame_geometry.h"
#include "fixed_fonts.h"
#include "model/page.h"
#include "model/page_array.h"
#include "platform/byte_stream.h"
#include "platform/file_exception.h"
#include "platform/fw_archive.h"
#include "render/render_canvas.h"

namespace {

using platform::FwArchive;

std::vector<uint8_t> Write(CPage& page, int version) {
    platform::MemoryStream out;
    FwArchive ar(out, FwArchive::store);
    ar.SetVersion(version);
    page.Serialize(ar);
    ar.Flush();
    return out.TakeBytes();
}

void Exercise(CPage& page) {
    CRenderCanvas canvas(CSize(64, 48), CSize(16, 16));
    page.Render(canvas, RENDER_ALL);
    page.Render(canvas, RENDER_REVEAL);
    auto clone = page.Clone(nullptr);
    clone->ChangeZOrder(ZORDER_FRONT);
    const std::vector<uint8_t> first = Write(page, 13);
    platform::MemoryView view(first.data(), first.size());
    FwArchive again(view, FwArchive::load);
    again.SetVersion(13);
    CPage back;
    back.Serialize(again);
    // What the writer produced reads back to the same record.
    if (Write(back, 13) != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    SetFrameGeometry(720, 486, 0);
    const int version = 2 + data[0] % 12;
    const int mode = data[1];
    platform::MemoryView view(data + 2, size - 2);
    FwArchive ar(view, FwArchive::load);
    ar.SetVersion(version);
    try {
        if (mode & 1) {
            CPageArray pages;
            pages.Serialize(ar);
            for (int i = 0; i < pages.GetCount(); ++i) Exercise(*pages[i]);
        } else if (mode & 2) {
            CPage page;
            page.SerializeObjects(ar, true);
            Exercise(page);
        } else {
            CPage page;
            page.Serialize(ar);
            Exercise(page);
        }
    } catch (const platform::ArchiveException&) {
    } catch (const platform::FileException&) {
    }
    return 0;
}
