// One catalogue item: a name (code page 949), a colour icon and a 1-bit mask, and the data
// blocks it was dropped or pasted with, each under its clipboard format id and registered
// name. The same class is each catalogue's property object (named blocks with id 0). It
// remembers where its four sections were last written, so that a save writes only changes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "catalogue/dib.h"
#include "platform/byte_stream.h"

namespace catalogue {

inline constexpr const char* kCatalogueObjectFormat = "Catalogue Object";
inline constexpr const char* kPropertyObjectMarker = "Catalogue Property Object";
inline constexpr uint32_t CF_TEXT = 1;
inline constexpr uint32_t CF_DIB = 8;

struct CatalogueBlock {
    uint32_t format = 0;  // clipboard format id (low word); 0 for a property
    std::string name;     // registered format name; "" for standard formats
    std::vector<uint8_t> data;
};

class CCatalogueOb final : public platform::FwObject {
public:
    static const platform::FwClassInfo classInfo;  // "CCatalogueOb", schema 0

    const platform::FwClassInfo& GetClassInfo() const override { return classInfo; }
    // The plain form: ids, names, sizes, the blocks, the name, both images by reference.
    void Serialize(platform::FwArchive& ar) override;

    // Reads the item whose 16-byte header is at headerOffset. Offsets must lie inside the
    // stream and each section may be used once (`seen` collects them across a catalogue).
    void ReadSections(platform::ByteStream& file, uint64_t headerOffset,
                      std::vector<uint64_t>* seen = nullptr);
    // Writes the sections not yet written and a new header at the stream's position, which
    // the caller keeps at the end of the file; returns the header's offset.
    uint32_t WriteSections(platform::ByteStream& file);
    bool NeedsWrite() const;
    void ClearOffsets();

    struct Offsets {
        uint32_t name = 0, colour = 0, mask = 0, data = 0;
    };
    const Offsets& GetOffsets() const { return m_offsets; }
    void SetOffsets(const Offsets& o) { m_offsets = o; }

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name);

    const std::vector<CatalogueBlock>& Blocks() const { return m_blocks; }
    // The windows resolve the format's registered name ("" for standard formats).
    void AddFormat(uint32_t format, std::string formatName, std::span<const uint8_t> data);

    const CDib* GetColorImage() const { return m_colour.get(); }
    const CDib* GetMaskImage() const { return m_mask.get(); }
    // Shared with caches that key on the image: a changed icon is a new image.
    std::shared_ptr<const CDib> ColorImagePtr() const { return m_colour; }
    std::shared_ptr<const CDib> MaskImagePtr() const { return m_mask; }
    // The colour image at 24 bits; the mask at 1 bit (1 = transparent), or all opaque.
    void SetIconFromBitmaps(const RawBitmap& colour, const RawBitmap* mask);
    // No icon: 1 x 1 images, so that an item never lacks images.
    void SetEmptyIcon();
    void SetImages(std::shared_ptr<CDib> colour, std::shared_ptr<CDib> mask);

    int FindFormatName(std::string_view name) const;
    // 0 and the bytes when *size is large enough; -1 otherwise (with the needed *size).
    int GetProperty(std::string_view name, void* buffer, uint32_t* size) const;
    int SetProperty(std::string_view name, std::span<const uint8_t> data);
    int RemoveProperty(std::string_view name);
    bool IsPropertyObject() const { return FindFormatName(kPropertyObjectMarker) >= 0; }

    // The "Catalogue Object" clipboard block: one archive with this item as first object.
    std::vector<uint8_t> ToCatalogueObjectBlock() const;
    // Throws ArchiveException on a block that is not such an archive.
    static std::shared_ptr<CCatalogueOb> FromCatalogueObjectBlock(std::span<const uint8_t> block);

private:
    void SerializeData(platform::FwArchive& ar);

    std::string m_name;
    std::shared_ptr<CDib> m_colour;
    std::shared_ptr<CDib> m_mask;
    std::vector<CatalogueBlock> m_blocks;
    Offsets m_offsets;
};

}  // namespace catalogue
