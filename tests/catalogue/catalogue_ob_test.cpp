/*
 * Builds the expected bytes of CCatalogueOb's clipboard object block and of the older catalogue
 * file layout by hand, then compares them with what the item and the archive writer produce.
 * PlainData gives an item's own fields. Each test wraps those fields in the class and object
 * references the archive adds around the item and its two images. Other tests check that each
 * setter clears only the stored offsets it touches, and that cut or inconsistent blocks throw
 * platform::ArchiveException.
 */
#include <gtest/gtest.h>

#include "catalogue/byte_order.h"
#include "catalogue_fixture.h"

using namespace catalogue;
using namespace catalogue_test;

namespace {

void Append(std::vector<uint8_t>& out, std::initializer_list<int> v) {
    out.insert(out.end(), v.begin(), v.end());
}
void AppendText(std::vector<uint8_t>& out, std::string_view s) {
    out.insert(out.end(), s.begin(), s.end());
}
void AppendDword(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t b[4];
    PutU32(b, v);
    out.insert(out.end(), b, b + 4);
}
// A stored image: a two-byte tag, the block's byte count as a DWORD, then the block itself.
void AppendImage(std::vector<uint8_t>& out, const CDib& dib) {
    Append(out, {0x42, 0x41});
    AppendDword(out, dib.GetSize());
    out.insert(out.end(), dib.Block().begin(), dib.Block().end());
}

// The plain form of MakeItem's item, from the layout: ids, names, sizes, blocks, name.
std::vector<uint8_t> PlainData(const CCatalogueOb& item) {
    // Every array opens with a two-byte count of 1: one id, then one name (length byte 27 and its
    // text), then one size of 272 followed by that block, and last the item name behind a one-byte
    // length.
    std::vector<uint8_t> out;
    Append(out, {1, 0});
    AppendDword(out, 0xC123);
    Append(out, {1, 0, 27});
    AppendText(out, "Miravelltone Tovik COLORSET");
    Append(out, {1, 0});
    AppendDword(out, 272);
    out.insert(out.end(), item.Blocks()[0].data.begin(), item.Blocks()[0].data.end());
    out.push_back(static_cast<uint8_t>(item.GetName().size()));
    AppendText(out, item.GetName());
    return out;
}

}  // namespace

TEST(CatalogueOb, CatalogueObjectBlockNumbersClassesAndObjectsTogether) {
    auto item = MakeItem("Color", 7);
    // 0xFFFF starts a new class: two zero bytes, the name length 12 as a two-byte field, then the
    // name. That class takes number 1 and the item takes number 2.
    std::vector<uint8_t> expected = {0xFF, 0xFF, 0, 0, 12, 0};
    AppendText(expected, "CCatalogueOb");
    const std::vector<uint8_t> data = PlainData(*item);
    expected.insert(expected.end(), data.begin(), data.end());
    Append(expected, {0xFF, 0xFF, 0, 0, 4, 0});
    AppendText(expected, "CDib");
    AppendImage(expected, *item->GetColorImage());
    Append(expected, {0x03, 0x80});  // the CDib class took number 3, the colour image 4
    AppendImage(expected, *item->GetMaskImage());
    EXPECT_EQ(item->ToCatalogueObjectBlock(), expected);

    // Trailing slack of a clipboard block is ignored.
    expected.resize(expected.size() + 100, 0xEE);
    auto back = CCatalogueOb::FromCatalogueObjectBlock(expected);
    EXPECT_EQ(back->GetName(), "Color");
    EXPECT_EQ(back->Blocks()[0].data, item->Blocks()[0].data);
    EXPECT_EQ(back->GetMaskImage()->Block(), item->GetMaskImage()->Block());
}

TEST(CatalogueOb, OlderLayoutOfThreeItemsFromTheLayout) {
    // DWORD byte count, then an archive: count 3 and three references, the first two new
    // classes numbered 1 (CCatalogueOb) and 3 (CDib), later items as 0x8001 and 0x8003.
    std::vector<std::shared_ptr<CCatalogueOb>> items = {MakeItem("one", 1), MakeItem("two", 2),
                                                        MakeItem("three", 3)};
    std::vector<uint8_t> archive = {3, 0};
    for (size_t i = 0; i < items.size(); ++i) {
        // The first item writes both classes in full. Later items reuse them as 0x8001 (class 1)
        // and 0x8003 (class 3), and every mask image refers to class 3.
        if (i == 0) {
            Append(archive, {0xFF, 0xFF, 0, 0, 12, 0});
            AppendText(archive, "CCatalogueOb");
        } else {
            Append(archive, {0x01, 0x80});
        }
        const auto data = PlainData(*items[i]);
        archive.insert(archive.end(), data.begin(), data.end());
        if (i == 0) {
            Append(archive, {0xFF, 0xFF, 0, 0, 4, 0});
            AppendText(archive, "CDib");
        } else {
            Append(archive, {0x03, 0x80});
        }
        AppendImage(archive, *items[i]->GetColorImage());
        Append(archive, {0x03, 0x80});
        AppendImage(archive, *items[i]->GetMaskImage());
    }
    // The writer gives the same references for the same items.
    platform::MemoryStream written;
    {
        platform::FwArchive ar(written, platform::FwArchive::store);
        ar.WriteObjectArray({items[0].get(), items[1].get(), items[2].get()});
    }
    EXPECT_EQ(written.Bytes(), archive);

    TempDir dir;
    std::vector<uint8_t> file;
    // The older layout is a DWORD byte count followed by the archive, with no magic number in
    // front.
    AppendDword(file, static_cast<uint32_t>(archive.size()));
    file.insert(file.end(), archive.begin(), archive.end());
    platform::WriteFileAtomically(dir / "old.cat", file);
    CCatalogue cat;
    ASSERT_EQ(cat.LoadFile(dir / "old.cat"), 0);
    ASSERT_EQ(cat.GetCount(), 3);
    EXPECT_EQ(cat.GetItem(2)->GetName(), "three");
    EXPECT_EQ(cat.GetHeaderOffset(0), 0u);
    // Its first save writes the current layout.
    ASSERT_EQ(cat.SaveFile(10), 0);
    EXPECT_EQ(GetU32(ReadAll(dir / "old.cat").data()), kCatalogueMagic);
    CCatalogue again;
    ASSERT_EQ(again.LoadFile(dir / "old.cat"), 0);
    EXPECT_EQ(again.GetCount(), 3);
    EXPECT_EQ(again.GetItem(1)->GetName(), "two");
}

TEST(CatalogueOb, PropertiesAndSettersClearTheirOffsets) {
    CCatalogueOb ob;
    const std::vector<uint8_t> abc = {'a', 'b', 'c'};
    ob.SetProperty("first", abc);
    ob.SetProperty("second", abc);
    // Setting an existing name removes the old entry and appends the new one, so two blocks
    // remain, with "first" last and format 0.
    ob.SetProperty("first", std::vector<uint8_t>{'x'});
    ASSERT_EQ(ob.Blocks().size(), 2u);
    EXPECT_EQ(ob.Blocks()[1].name, "first");  // replaced and moved to the end
    EXPECT_EQ(ob.Blocks()[1].format, 0u);
    uint8_t buffer[3];
    uint32_t size = 2;
    // A 2-byte buffer is too small for 3 bytes, so the call returns -1 and writes back the size
    // needed; the retry with that size succeeds.
    EXPECT_EQ(ob.GetProperty("second", buffer, &size), -1);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(ob.GetProperty("second", buffer, &size), 0);
    EXPECT_EQ(ob.GetProperty("none", buffer, &size), -1);
    EXPECT_EQ(ob.RemoveProperty("none"), -1);
    EXPECT_FALSE(ob.IsPropertyObject());

    // Offsets holds name, colour, mask and data in that order. Every field starts nonzero so that
    // a cleared one reads 0.
    const CCatalogueOb::Offsets all{12, 20, 30, 40};
    struct Setter {
        const char* what;
        std::function<void(CCatalogueOb&)> change;
        CCatalogueOb::Offsets left;
    };
    // The name setter clears only the name offset, the icon setter both image offsets, and format
    // or property changes only the data offset.
    const Setter setters[] = {
        {"name", [](CCatalogueOb& o) { o.SetName("n"); }, {0, 20, 30, 40}},
        {"icon", [](CCatalogueOb& o) { o.SetEmptyIcon(); }, {12, 0, 0, 40}},
        {"format", [](CCatalogueOb& o) { o.AddFormat(1, "", std::vector<uint8_t>{'t'}); },
         {12, 20, 30, 0}},
        {"set property", [](CCatalogueOb& o) { o.SetProperty("p", {}); }, {12, 20, 30, 0}},
        {"remove property", [](CCatalogueOb& o) { o.RemoveProperty("first"); }, {12, 20, 30, 0}},
    };
    for (const Setter& s : setters) {
        ob.SetOffsets(all);
        s.change(ob);
        const auto& o = ob.GetOffsets();
        EXPECT_EQ(o.name, s.left.name) << s.what;
        EXPECT_EQ(o.colour, s.left.colour) << s.what;
        EXPECT_EQ(o.mask, s.left.mask) << s.what;
        EXPECT_EQ(o.data, s.left.data) << s.what;
    }
    ob.SetEmptyIcon();
    EXPECT_EQ(ob.GetColorImage()->GetWidth(), 1);
    EXPECT_EQ(ob.GetMaskImage()->GetBitCount(), 1);
}

TEST(CatalogueOb, CraftedCatalogueObjectBlocksAreRefused) {
    const std::vector<uint8_t> good = MakeItem("x", 1)->ToCatalogueObjectBlock();
    // Every shorter block is refused with an archive error.
    for (size_t n = 0; n < good.size(); n += 7) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + n);
        EXPECT_THROW(CCatalogueOb::FromCatalogueObjectBlock(cut), platform::ArchiveException)
            << n;
    }
    // Unequal arrays: a second size without id or name.
    std::vector<uint8_t> unequal = good;
    // The class header (6) and class name (12) make 18; the id count and id add 6 (24); the name
    // count and length byte add 3 (27); the name text adds 27. That gives offset 54, the count of
    // sizes.
    const size_t sizesAt = 6 + 12 + 6 + 3 + 27;
    ASSERT_EQ(unequal[sizesAt], 1);
    unequal[sizesAt] = 2;
    EXPECT_THROW(CCatalogueOb::FromCatalogueObjectBlock(unequal), platform::ArchiveException);
    // A block size beyond the bytes there are.
    std::vector<uint8_t> huge = good;
    // The size DWORD after that two-byte count, 272 before, is set far past the bytes there are.
    PutU32(&huge[sizesAt + 2], 0xFFFFFFF0);
    EXPECT_THROW(CCatalogueOb::FromCatalogueObjectBlock(huge), platform::ArchiveException);
    // An image of another class.
    std::vector<uint8_t> wrongClass = {0xFF, 0xFF, 0, 0, 12, 0};
    AppendText(wrongClass, "CCatalogueOb");
    // Three empty two-byte counts and an empty name length byte, then a reference to class 1 where
    // a CDib colour image must come.
    Append(wrongClass, {0, 0, 0, 0, 0, 0, 0, 0x01, 0x80});
    EXPECT_THROW(CCatalogueOb::FromCatalogueObjectBlock(wrongClass), platform::ArchiveException);
}
