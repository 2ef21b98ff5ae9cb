// Arbitrary bytes as the strip cache file of a roll or crawl page, carrying the page's stamp.
// The loader may only hand over a whole strip, which then decodes to exactly N lines; any
// other file is rendered again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "devices/frame_geometry.h"
#include "devices/working_folders.h"
#include "fuzz/fuzz_input.h"
#include "model/page.h"
#include "model/prepared_frames.h"
#include "model/shape_object.h"
#include "model/strip_file.h"
#include "platform/file.h"
#include "platform/file_exception.h"
#include "render/render_canvas.h"
#include "render/run_length_decoder.h"

namespace {

namespace fs = std::filesystem;

void AddShape(CPage& page) {
    auto* shape = new CShapeObject(&page);
    shape->SetPosition(CPoint(3, 2));
    shape->SetFrame(CRect(0, 0, 21, 5));
    ColorSet flat;
    flat.color1 = flat.color2 = 0xFF336699u;
    CColorAttr fills;
    fills.SetAll(flat, flat, flat);
    shape->GetColorAttr().Assign(fills);
    shape->SetFlags(OBJ_PLACED);
    shape->RecalcBounds();
    page.InsertObject(shape);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    SetFrameGeometry(16, 8, 0);
    // In memory: the strip writer syncs every file it writes.
    g_tempDir = fuzz_input::ScratchFolder();
    CPage page;
    page.SetEffectType(data[0] & 1 ? PAGE_CRAWL : PAGE_ROLL);
    AddShape(page);
    std::vector<uint8_t> file(data + 1, data + size);
    if (file.size() >= kStripStampBytes) {
        const auto time = Int32Bytes(page.GetStampTime());
        const auto counter = Int32Bytes(page.GetStampCounter());
        std::copy(time.begin(), time.end(), file.begin());
        std::copy(counter.begin(), counter.end(), file.begin() + 4);
    }
    {
        platform::File out(page.GetStripCachePath(0), platform::File::Mode::Create);
        out.Write(file.data(), file.size());
    }
    // Prepared: straight to the loader; not prepared: the header check first.
    page.SetPrepared((data[0] & 2) != 0);
    CRenderCanvas canvas(g_frameSize, CSize(4, 4));
    PreparedFrames strip;
    try {
        page.PrepareFrames(canvas, 0, strip);
    } catch (const platform::FileException&) {
        return 0;
    }
    const int length = page.GetEffect().type == PAGE_ROLL ? g_frameSize.cx : g_frameSize.cy;
    platform::MemoryView view(strip.pixels.get(), strip.bytes);
    CRunLengthFileReader reader(4, strip.bytes, view);
    std::vector<DWORD> line(static_cast<size_t>(length));
    for (int i = 0; i < strip.lines; ++i) {
        if (!reader.Decode(line.data(), length)) std::abort();
    }
    // Nothing is left over either.
    if (reader.Decode(line.data(), 1)) std::abort();
    return 0;
}
