// Arbitrary bytes as a page's cell attributes: pairs of shared-attribute indices with their
// inline character and colour records, then a shape attribute and a clipboard fill record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/byte_stream.h"
#include "platform/file_exception.h"
#include "platform/fw_archive.h"
#include "render/char_attr.h"
#include "render/color_attr.h"
#include "render/shape_attr.h"
#include "render/shared_attr_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ColorSet clip;
    // The clipboard fill record is read from the whole input on its own; the archive below starts
    // again at byte 0.
    clip.FromBytes({data, size});
    (void)clip.GetPath();

    platform::MemoryView view(data, size);
    platform::FwArchive ar(view, platform::FwArchive::load);
    SharedAttrTable table;
    std::vector<AttrRef<CSharedAttr>> held;
    try {
        CShapeAttr shape;
        shape.Serialize(ar);
        (void)shape.GetShadowedBounds(CRect(0, 0, 10, 10));
        table.BeginRead();
        // One byte gives the cell count, 0 to 255, and each cell then reads two 32-bit indices.
        const int cells = ar.ReadByte();
        for (int i = 0; i < cells; ++i) {
            const int32_t charIndex = ar.ReadInt();
            const int32_t colorIndex = ar.ReadInt();
            // Resolve is given the archive, so it may read an inline record for that index; its
            // pointer is used straight away.
            CCharAttr* chr = table.Resolve<CCharAttr>(charIndex, ar);
            // Each resolved pointer is kept in held, which lives to the end of the function, past
            // EndRead and past any exception.
            held.emplace_back(chr);
            CColorAttr* color = table.Resolve<CColorAttr>(colorIndex, ar);
            held.emplace_back(color);
            (void)chr->GetShadowOffset();
            (void)color->GetColorSet(CColorAttr::kShadow).IsFlat();
        }
        // When a read throws, EndRead is not reached; the exception is swallowed and the input
        // simply ends.
        table.EndRead();
    } catch (const platform::ArchiveException&) {
    } catch (const platform::FileException&) {
    }
    return 0;
}
