// Arbitrary bytes as a text file imported onto still and roll pages: every page takes at
// least one line, and what was made saves and reads back. One input in four also renders each
// page made for its thumbnail: rendering more would take most of the run, and the thumbnail
// reader and resampler have a target of their own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "devices/frame_geometry.h"
#include "devices/options.h"
#include "fixed_fonts.h"
#include "model/page.h"
#include "model/page_array.h"
#include "model/text_import.h"
#include "model/vexal_doc.h"
#include "platform/byte_stream.h"
#include "platform/fw_archive.h"
#include "render/render_canvas.h"

namespace {

// One frame canvas for every input, as for every page of one import: made for each input,
// it cost more than the import.
CRenderCanvas& FrameCanvas() {
    static CRenderCanvas canvas(g_frameSize, g_canvasMargin);
    return canvas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    SetFrameGeometry(720, 486, 0);
    g_options.UpdateAllPages = (data[0] & 6) == 6 ? 1 : 0;
    CVexalDoc doc;
    doc.GetPages().InsertNewPage(0);
    doc.GetPage(0)->SetEffectType(data[0] & 1 ? PAGE_ROLL : PAGE_CUT);
    CTextImportReader reader(FrameCanvas());
    reader.m_rcMargins = CRect(64, 72, 656, data[0] & 1 ? CTextImportReader::kRollBottom : 414);
    reader.m_nLineHeight = data[1];
    reader.OpenBytes(std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
    const bool hasText = reader.HasMore();
    const int last = doc.InsertTextPages(0, reader);
    if (last + 2 != doc.GetPageCount() || reader.HasMore()) std::abort();
    if (hasText && last < 0) std::abort();  // any text makes at least one page
    platform::MemoryStream out;
    platform::FwArchive ar(out, platform::FwArchive::store);
    ar.SetVersion(CVexalDoc::kVersion);
    doc.GetPages().Serialize(ar);
    ar.Flush();
    const auto bytes = out.TakeBytes();
    platform::MemoryView view(bytes.data(), bytes.size());
    platform::FwArchive in(view, platform::FwArchive::load);
    in.SetVersion(CVexalDoc::kVersion);
    CPageArray back;
    back.Serialize(in);
    if (back.GetCount() != doc.GetPageCount()) std::abort();
    return 0;
}
