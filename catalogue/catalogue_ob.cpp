/*
 * Reads and writes a catalogue item in two forms: as one archive object through Serialize, which
 * the clipboard block uses, and as four sections (name, colour image, mask image, data blocks)
 * placed anywhere in a catalogue file and tied together by a 16-byte header of their offsets. Each
 * setter zeroes the offset of the section it changes. NeedsWrite reports any zero offset, and
 * WriteSections appends only those sections plus a new header that reuses the other offsets.
 * ReadSections fills the offsets back in, so an unchanged item needs no new sections.
 */
#include "catalogue/catalogue_ob.h"

#include <algorithm>
#include <limits>

#include "catalogue/byte_order.h"

namespace catalogue {

using platform::ArchiveException;
using platform::FwArchive;

const platform::FwClassInfo CCatalogueOb::classInfo{"CCatalogueOb", 0};

// The static's initializer runs on the first call only, so each factory is registered once however
// often this is called; FromCatalogueObjectBlock calls it before reading.
void RegisterCatalogueClasses() {
    static const bool once = [] {
        auto& registry = platform::FwClassRegistry::Instance();
        registry.Register(CDib::classInfo, [] { return std::make_shared<CDib>(); });
        registry.Register(CCatalogueOb::classInfo, [] { return std::make_shared<CCatalogueOb>(); });
        return true;
    }();
    (void)once;
}

namespace {

uint32_t ToOffset(uint64_t pos) {
    // Offsets are DWORDs; a file that grew past them cannot take more appended sections.
    if (pos > std::numeric_limits<uint32_t>::max())
        throw ArchiveException(ArchiveException::generic);
    return static_cast<uint32_t>(pos);
}

}  // namespace

// The blocks go out as three parallel arrays (ids, names, sizes) and then every block's bytes back
// to back. On load the arrays must agree in length, and the sizes' sum is checked against the
// bytes left before any block is read, so a forged size fails with endOfFile instead of a huge
// allocation.
void CCatalogueOb::SerializeData(FwArchive& ar) {
    if (ar.IsStoring()) {
        std::vector<uint32_t> ids, sizes;
        std::vector<std::string> names;
        for (const CatalogueBlock& b : m_blocks) {
            ids.push_back(b.format);
            names.push_back(b.name);
            sizes.push_back(static_cast<uint32_t>(b.data.size()));
        }
        ar.WriteDwordArray(ids);
        ar.WriteStringArray(names);
        ar.WriteDwordArray(sizes);
        for (const CatalogueBlock& b : m_blocks) ar.WriteRaw(b.data.data(), b.data.size());
        return;
    }
    const std::vector<uint32_t> ids = ar.ReadDwordArray();
    std::vector<std::string> names = ar.ReadStringArray();
    const std::vector<uint32_t> sizes = ar.ReadDwordArray();
    if (ids.size() != names.size() || ids.size() != sizes.size())
        throw ArchiveException(ArchiveException::generic);
    uint64_t total = 0;
    for (uint32_t s : sizes) total += s;
    if (total > ar.BytesLeft()) throw ArchiveException(ArchiveException::endOfFile);
    // Built aside and moved in last, so a throw while reading a block leaves m_blocks as it was.
    std::vector<CatalogueBlock> blocks(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        blocks[i].format = ids[i];
        blocks[i].name = std::move(names[i]);
        blocks[i].data = ar.ReadBytes(sizes[i]);
    }
    m_blocks = std::move(blocks);
}

// The blocks come first, then the name and both images as object references; loading reads them in
// the same order.
void CCatalogueOb::Serialize(FwArchive& ar) {
    SerializeData(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_name);
        ar.WriteObject(m_colour.get());
        ar.WriteObject(m_mask.get());
        return;
    }
    m_name = ar.ReadString();
    m_colour = ar.ReadObjectAs<CDib>(CDib::classInfo);
    m_mask = ar.ReadObjectAs<CDib>(CDib::classInfo);
}

void CCatalogueOb::ReadSections(platform::ByteStream& file, uint64_t headerOffset,
                                std::vector<uint64_t>* seen) {
    const uint64_t size = file.Size();
    // A catalogue's first 12 bytes are its own header, so nothing of an item starts before them;
    // the item header also needs 16 bytes before the end, e.g. in a 100-byte file a header at 90
    // fails with badIndex.
    if (headerOffset < 12 || headerOffset > size || size - headerOffset < 16)
        throw ArchiveException(ArchiveException::badIndex);
    uint8_t header[16];
    file.Seek(headerOffset);
    if (file.Read(header, 16) != 16) throw ArchiveException(ArchiveException::endOfFile);
    Offsets o{GetU32(header), GetU32(header + 4), GetU32(header + 8), GetU32(header + 12)};
    for (uint32_t at : {o.name, o.colour, o.mask, o.data}) {
        if (at < 12 || at >= size) throw ArchiveException(ArchiveException::badIndex);
        if (seen) {
            // A section used twice would let a small file expand without bound.
            if (std::find(seen->begin(), seen->end(), at) != seen->end())
                throw ArchiveException(ArchiveException::badIndex);
            seen->push_back(at);
        }
    }
    // One archive reads all four sections; ResetMaps between them makes each read as though by a
    // fresh archive, matching WriteSections, which writes each with its own.
    FwArchive ar(file, FwArchive::load);
    ar.Seek(o.name);
    std::string name = ar.ReadString();
    ar.ResetMaps();
    ar.Seek(o.colour);
    auto colour = ar.ReadObjectAs<CDib>(CDib::classInfo);
    ar.ResetMaps();
    ar.Seek(o.mask);
    auto mask = ar.ReadObjectAs<CDib>(CDib::classInfo);
    ar.ResetMaps();
    ar.Seek(o.data);
    SerializeData(ar);
    // Members change only after all four sections have been read, so a throw leaves the item as it
    // was; the recorded offsets mark every section as already in the file.
    m_name = std::move(name);
    m_colour = std::move(colour);
    m_mask = std::move(mask);
    m_offsets = o;
}

uint32_t CCatalogueOb::WriteSections(platform::ByteStream& file) {
    // Each section has an archive of its own. The archive holds no bytes back, and the
    // stream is left unflushed: a buffering one gathers the sections into large writes.
    auto section = [&](uint32_t& offset, auto&& write) {
        if (offset != 0) return;
        // Taken before writing, so the offset points at the section's first byte.
        const uint32_t at = ToOffset(file.Tell());
        FwArchive ar(file, FwArchive::store);
        write(ar);
        offset = at;
    };
    // Works on a copy: if a section write throws, m_offsets is untouched and the next save writes
    // every missing section again.
    Offsets o = m_offsets;
    section(o.name, [&](FwArchive& ar) { ar.WriteString(m_name); });
    section(o.colour, [&](FwArchive& ar) { ar.WriteObject(m_colour.get()); });
    section(o.mask, [&](FwArchive& ar) { ar.WriteObject(m_mask.get()); });
    section(o.data, [&](FwArchive& ar) { SerializeData(ar); });
    // The header follows the last new section; e.g. after SetName alone the file gains a name
    // section and a header holding the new name offset and the three old ones.
    const uint32_t headerAt = ToOffset(file.Tell());
    uint8_t header[16];
    PutU32(header, o.name);
    PutU32(header + 4, o.colour);
    PutU32(header + 8, o.mask);
    PutU32(header + 12, o.data);
    file.Write(header, 16);
    m_offsets = o;
    return headerAt;
}

// Zero marks an unwritten section; it never clashes with a real offset, which ReadSections
// requires to be at least 12.
bool CCatalogueOb::NeedsWrite() const {
    return !m_offsets.name || !m_offsets.colour || !m_offsets.mask || !m_offsets.data;
}

void CCatalogueOb::ClearOffsets() {
    m_offsets = {};
}

void CCatalogueOb::SetName(std::string name) {
    m_name = std::move(name);
    m_offsets.name = 0;
}

void CCatalogueOb::AddFormat(uint32_t format, std::string formatName,
                             std::span<const uint8_t> data) {
    // Only the id's low word is kept.
    m_blocks.push_back({format & 0xFFFF, std::move(formatName), {data.begin(), data.end()}});
    m_offsets.data = 0;
}

void CCatalogueOb::SetImages(std::shared_ptr<CDib> colour, std::shared_ptr<CDib> mask) {
    m_colour = std::move(colour);
    m_mask = std::move(mask);
    m_offsets.colour = m_offsets.mask = 0;
}

void CCatalogueOb::SetIconFromBitmaps(const RawBitmap& colour, const RawBitmap* mask) {
    auto c = std::make_shared<CDib>();
    auto m = std::make_shared<CDib>();
    c->CreateFromBitmap(colour, 24);
    if (mask) {
        m->CreateFromBitmap(*mask, 1);
    } else {
        // Without a mask every pixel is opaque black; at 1 bit a dark pixel becomes bit 0, which
        // is opaque.
        RawBitmap opaque{colour.width, colour.height,
                         std::vector<uint32_t>(colour.pixels.size(), 0xFF000000)};
        m->CreateFromBitmap(opaque, 1);
    }
    SetImages(std::move(c), std::move(m));
}

void CCatalogueOb::SetEmptyIcon() {
    // One black pixel serves as both colour and mask; its mask bit is 0, so the dot is opaque.
    const RawBitmap dot{1, 1, {0xFF000000}};
    SetIconFromBitmaps(dot, &dot);
}

int CCatalogueOb::FindFormatName(std::string_view name) const {
    for (size_t i = 0; i < m_blocks.size(); ++i)
        if (m_blocks[i].name == name) return static_cast<int>(i);
    return -1;
}

// *size is the buffer's room on entry and the block's length on return; e.g. room 4 for 10 bytes
// sets *size to 10, copies nothing and answers -1. Any block of that name matches, including a
// format block.
int CCatalogueOb::GetProperty(std::string_view name, void* buffer, uint32_t* size) const {
    const int i = FindFormatName(name);
    if (i < 0) return -1;
    const std::vector<uint8_t>& data = m_blocks[i].data;
    const uint32_t room = *size;
    *size = static_cast<uint32_t>(data.size());
    if (room < data.size()) return -1;
    std::copy(data.begin(), data.end(), static_cast<uint8_t*>(buffer));
    return 0;
}

int CCatalogueOb::SetProperty(std::string_view name, std::span<const uint8_t> data) {
    // Removing first keeps the name unique; the property then moves to the end of the blocks, with
    // format 0.
    RemoveProperty(name);
    m_blocks.push_back({0, std::string(name), {data.begin(), data.end()}});
    m_offsets.data = 0;
    return 0;
}

int CCatalogueOb::RemoveProperty(std::string_view name) {
    const int i = FindFormatName(name);
    if (i < 0) return -1;
    m_blocks.erase(m_blocks.begin() + i);
    m_offsets.data = 0;
    return 0;
}

std::vector<uint8_t> CCatalogueOb::ToCatalogueObjectBlock() const {
    platform::MemoryStream stream;
    FwArchive ar(stream, FwArchive::store);
    ar.WriteObject(this);
    ar.Flush();
    return stream.TakeBytes();
}

std::shared_ptr<CCatalogueOb> CCatalogueOb::FromCatalogueObjectBlock(
    std::span<const uint8_t> block) {
    RegisterCatalogueClasses();
    platform::MemoryView view(block);
    FwArchive ar(view, FwArchive::load);
    // The archive creates the item and its images through the registry; a null result becomes
    // badClass.
    auto item = ar.ReadObjectAs<CCatalogueOb>(classInfo);
    if (!item) throw ArchiveException(ArchiveException::badClass);
    return item;
}

}  // namespace catalogue
