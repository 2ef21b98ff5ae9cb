// Arbitrary bytes into the clipboard record readers: objects pasted into a page, characters
// pasted into a text, a dropped fill and clipboard text. What reads is written again and
// must read back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "devices/frame_geometry.h"
#include "fixed_fonts.h"
#include "model/clipboard_records.h"
#include "model/page.h"
#include "model/text_object.h"

namespace {

// Round trip: a record that reads is written, read into a fresh page and written again, and the
// two written records must be byte-equal.
void PasteObjects(std::span<const uint8_t> record) {
    CPage page;
    if (!ReadObjectsRecord(page, record)) return;
    const std::vector<uint8_t> written = WriteObjectsRecord(page);
    CPage again;
    if (!ReadObjectsRecord(again, written) || WriteObjectsRecord(again) != written) std::abort();
}

// A refused record must leave the new text as it was inserted, with one cell.
void PasteCharacters(std::span<const uint8_t> record) {
    CPage page;
    CTextObject* text = page.InsertText(CPoint(100, 100));
    if (!ReadCharsRecord(*text, record)) {
        if (text->CountCells() != 1) std::abort();  // nothing half pasted
        return;
    }
    auto& cells = text->GetCells();
    // The range runs from the first cell to the last, and the copy pasted into a second text must
    // reach the same cell count.
    text->SetSelectionRange(cells.begin(), std::prev(cells.end()));
    const std::vector<uint8_t> written = WriteCharsRecord(*text);
    CTextObject* other = page.InsertText(CPoint(10, 10));
    if (!ReadCharsRecord(*other, written) || other->CountCells() != text->CountCells())
        std::abort();
}

}  // namespace

// The first byte picks the reader (0 objects, 1 characters, 2 fill, any other text), and the rest
// is the record. Empty input is skipped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The geometry is set on every run so page code sees a 720×486 frame whatever ran before.
    SetFrameGeometry(720, 486, 0);
    const std::span<const uint8_t> record(data + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            PasteObjects(record);
            break;
        case 1:
            PasteCharacters(record);
            break;
        case 2:
            // A fill that reads must survive ToBytes and FromBytes unchanged.
            if (auto fill = ReadColorSetRecord(record)) {
                ColorSet back;
                if (!back.FromBytes(fill->ToBytes()) || !back.IsEqual(*fill)) std::abort();
            }
            break;
        default:
            if (PastedTextToCp949(
                    std::string_view(reinterpret_cast<const char*>(record.data()), record.size()))
                    .size() > kMaxPastedText)
                std::abort();
            break;
    }
    return 0;
}
