// The open dialog's document preview: the first page's thumbnail from the header of
// versions 3 to 13, and nothing at all (never an exception) for anything damaged.
#include "model/document_preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "model/page.h"
#include "model/vexal_doc.h"
#include "render/page_thumbnail.h"
#include "support/temp_folder.h"

namespace {

// Each previewed thumbnail has this many 16-bit cells; Build writes two bytes per cell, 21600
// bytes in all.
constexpr size_t kCells = 120 * 90;

// Writes low byte first through an unsigned copy, so -1 becomes FF FF FF FF and 0x01020304 becomes
// 04 03 02 01.
void PutI32(std::vector<uint8_t>& out, int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * i)));
}

// The defaults make a valid version 13 header with two fonts and one page; each damage case
// changes one field of it.
struct Header {
    int version = 13;
    int32_t magic = CVexalDoc::kMagic;
    std::string signature{CVexalDoc::kSignature};
    int32_t fonts = 2;
    int32_t pages = 1;
};

// A document header as the editor writes it, then the first page's record start.
std::vector<uint8_t> Build(const Header& h) {
    // Room reserved first: GCC takes the growth from one byte for an overflow.
    std::vector<uint8_t> out;
    out.reserve(64 + h.signature.size());
    // The signature is written as a one-byte length followed by its characters.
    out.push_back(static_cast<uint8_t>(h.signature.size()));
    out.insert(out.end(), h.signature.begin(), h.signature.end());
    PutI32(out, h.magic);
    // The version is stored with the bias added, so a reader must subtract it.
    PutI32(out, h.version + CVexalDoc::kVersionBias);
    // The count is written as given, even -1 or 0x7FFFFFFF, while the records after it are clamped
    // to 0..100. A count of 400 therefore promises 24000 bytes of records but gets 6000.
    PutI32(out, h.fonts);
    // Font records as far as they fit a small test file.
    out.insert(out.end(), size_t(std::clamp(h.fonts, 0, 100)) * 60, 0xFF);
    // The 0xFF ends this group. ChannelSetWithoutEnd cuts 21600 + 28 + 4 + 20 + 1 bytes, which
    // removes exactly that last byte.
    if (h.version >= 12) {
        for (uint8_t b : {1, 2, 3, 0xFF}) out.push_back(b);
    }
    // Versions 10 and later carry 20 more bytes before the page count.
    if (h.version >= 10) out.insert(out.end(), 20, 0xFF);
    PutI32(out, h.pages);
    // The 28 bytes run up to the thumbnail. HeaderOnly cuts 21600 + 28 bytes, which leaves the
    // file ending at the page count.
    out.insert(out.end(), 28, 0xFF);
    // Cell i is stored as i & 0x7FFF, low byte first; cell 300 is written as 0x2C, 0x01.
    for (size_t i = 0; i < kCells; ++i) {
        out.push_back(static_cast<uint8_t>(i));
        out.push_back(static_cast<uint8_t>((i >> 8) & 0x7F));
    }
    return out;
}

TEST(DocumentPreview, ReadsTheThumbnailOfEveryPreviewedVersion) {
    for (int version = 3; version <= 13; ++version) {
        Header h;
        h.version = version;
        const auto thumbnail = ReadDocumentThumbnail(Build(h));
        ASSERT_TRUE(thumbnail) << version;
        ASSERT_EQ(thumbnail->size(), kCells);
        EXPECT_EQ((*thumbnail)[300], 300 & 0x7FFF);
    }
}

// Only page 0 gets a thumbnail, and the preview must return exactly those pixels. Only the name
// changes between the accepted and refused files; a missing path and a folder both give nothing.
TEST(DocumentPreview, ReadsWhatTheEditorWrites) {
    CVexalDoc doc;
    doc.GetPages().InsertNewPage(0);
    doc.GetPages().InsertNewPage(1);
    std::vector<WORD> pixels(kCells);
    for (size_t i = 0; i < kCells; ++i) pixels[i] = static_cast<WORD>(i * 7 & 0x7FFF);
    doc.GetPage(0)->GetThumbnail().SetPixels(pixels.data());
    TempFolder folder;
    const auto path = folder.Path() / "show.KVD";
    doc.WriteFile(path);
    const auto thumbnail = ReadDocumentThumbnail(path);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(*thumbnail, std::vector<uint16_t>(pixels.begin(), pixels.end()));
    // The same file under another name is not previewed.
    const auto other = folder.Path() / "show.kvb";
    std::filesystem::copy_file(path, other);
    EXPECT_FALSE(ReadDocumentThumbnail(other));
    EXPECT_FALSE(ReadDocumentThumbnail(folder.Path() / "missing.kvd"));
    EXPECT_FALSE(ReadDocumentThumbnail(folder.Path()));
}

struct Damage {
    const char* name;
    Header header;
    size_t cut = 0;  // bytes taken off the end
};

class DamagedDocuments : public testing::TestWithParam<Damage> {};

TEST_P(DamagedDocuments, ShowNothing) {
    const auto bytes = Build(GetParam().header);
    // The cut counts bytes taken off the end of the built file.
    const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - GetParam().cut);
    std::optional<std::vector<uint16_t>> thumbnail;
    EXPECT_NO_THROW(thumbnail = ReadDocumentThumbnail(cut));
    EXPECT_FALSE(thumbnail);
}

// Applies the change to a default header, so each case differs from a valid file in one field
// only.
Header With(auto change) {
    Header h;
    change(h);
    return h;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedDocuments,
    testing::Values(Damage{"Version2", With([](Header& h) { h.version = 2; })},
                    Damage{"Version14", With([](Header& h) { h.version = 14; })},
                    Damage{"BadMagic", With([](Header& h) { h.magic = 710921; })},
                    Damage{"BadSignature", With([](Header& h) { h.signature[0] = 'X'; })},
                    Damage{"ShortSignature", With([](Header& h) { h.signature.pop_back(); })},
                    Damage{"NegativeFontCount", With([](Header& h) { h.fonts = -1; })},
                    Damage{"HugeFontCount", With([](Header& h) { h.fonts = 0x7FFFFFFF; })},
                    Damage{"FontsPastTheEnd", With([](Header& h) { h.fonts = 400; })},
                    Damage{"NoPages", With([](Header& h) { h.pages = 0; })},
                    Damage{"NegativePageCount", With([](Header& h) { h.pages = -5; })},
                    Damage{"ThumbnailCutShort", Header{}, 1},
                    Damage{"HeaderOnly", Header{}, 2 * 120 * 90 + 28},
                    Damage{"ChannelSetWithoutEnd", Header{}, 2 * 120 * 90 + 28 + 4 + 20 + 1}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(DocumentPreview, EveryTruncationShowsNothing) {
    const auto bytes = Build(Header{});
    // The cuts step by 97 bytes from an empty file and stop short of the whole one.
    for (size_t n = 0; n < bytes.size(); n += 97) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
        EXPECT_FALSE(ReadDocumentThumbnail(cut)) << n;
    }
}

}  // namespace
