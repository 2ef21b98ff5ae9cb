// Records read in place from memory and value by value through a stream give the same values,
// the same failures and the same position: the fill record, and a thumbnail read into cells
// not cleared first against one read into black cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "devices/frame_geometry.h"
#include "platform/block_reader.h"
#include "platform/byte_stream.h"
#include "platform/fw_archive.h"
#include "render/char_attr.h"
#include "render/color_attr.h"
#include "render/page_thumbnail.h"
#include "support/color_sets.h"
#include "support/pass_through_stream.h"
#include "tests/render/attr_test_util.h"

namespace {

using attrtest::Bytes;
using platform::ArchiveException;
using platform::FwArchive;

using PassThrough = PassThroughStream;

// Claims more bytes than it has, as a file cut short while it is read.
class Shrunk final : public PassThroughStream {
public:
    using PassThroughStream::PassThroughStream;
    uint64_t Size() const override { return PassThroughStream::Size() * 2 + 100; }
};

// In place over the view, through the plain stream, and through blocks of several sizes, so
// that records straddle refills.
enum class Way { InPlace, Plain, Blocks1, Blocks7, Blocks40, Blocks61 };
constexpr Way kWays[] = {Way::InPlace, Way::Plain,    Way::Blocks1,
                         Way::Blocks7, Way::Blocks40, Way::Blocks61};

size_t BlockSizeOf(Way w) {
    switch (w) {
        case Way::Blocks1: return 1;
        case Way::Blocks7: return 7;
        case Way::Blocks40: return 40;
        default: return 61;
    }
}

// Runs read over the bytes one way; what it gives, its failure and where the stream stands.
template <class F>
std::string ReadWay(Way way, const std::vector<uint8_t>& bytes, F&& read) {
    platform::MemoryView view(bytes.data(), bytes.size());
    PassThrough through(view);
    platform::BlockReader blocks(through, BlockSizeOf(way));
    platform::ByteStream& stream = way == Way::InPlace ? static_cast<platform::ByteStream&>(view)
                                   : way == Way::Plain ? static_cast<platform::ByteStream&>(through)
                                                       : blocks;
    FwArchive ar(stream, FwArchive::load);
    ar.SetVersion(13);
    std::ostringstream out;
    try {
        out << read(ar);
    } catch (const ArchiveException& e) {
        out << "archive error " << e.cause() << " " << read(ar, true);
    }
    out << " at " << stream.Tell();
    return out.str();
}

std::string Describe(const CColorAttr& a) {
    std::ostringstream out;
    for (int i = 0; i < CColorAttr::kFillCount; ++i) {
        const ColorSet& f = a.GetColorSet(i);
        out << std::hex << f.color1 << "/" << f.color2 << "/" << std::dec << f.angle << "/"
            << f.GetPath() << ";";
        // Past the terminator the field is clear: records copied whole carry no stale bytes.
        const size_t used = f.GetPath().size();
        EXPECT_TRUE(std::all_of(f.path + used, f.path + ColorSet::kPathSize,
                                [](char c) { return c == 0; }));
    }
    return out.str();
}

// A fill with the path prefixed by the given bytes (the length forms of a framework string).
Bytes& FillBytes(Bytes& b, uint32_t c1, uint32_t c2, std::vector<uint8_t> prefix,
                 const std::string& path, int32_t angle) {
    b.i32(c1).i32(c2);
    for (uint8_t p : prefix) b.u8(p);
    for (char c : path) b.u8(static_cast<uint8_t>(c));
    return b.i32(angle);
}

std::vector<uint8_t> ColorRecord(std::vector<uint8_t> prefix, const std::string& path) {
    Bytes b;
    FillBytes(b, 0xFFFF0000, 0xFF00FF00, {0}, "", -45);
    FillBytes(b, 0x80102030, 0x80102030, prefix, path, 90);
    FillBytes(b, 0x01020304, 0x05060708, {3}, "a.b", 7);
    b.u8(0xEE);  // the next record's first byte
    return b.get();
}

std::vector<uint8_t> ShortForm(size_t n) {
    return {static_cast<uint8_t>(n)};
}
std::vector<uint8_t> WordForm(size_t n) {
    return {0xFF, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)};
}

std::string Describe(const CCharAttr& a) {
    std::ostringstream out;
    out << std::hex << a.m_nFontId << std::dec;
    for (int v : {a.m_bBold, a.m_bItalic, a.m_bHollow, a.m_nHeight, a.m_nWidth, a.m_nThickness,
                  a.m_nLineSpacing, a.m_nLetterSpacing, a.m_nBorderWidth, a.m_nBorderKind,
                  a.m_nShadowDensity, a.m_nShadowKind, a.m_nShadowDirection, a.m_nShadowDistance})
        out << "/" << v;
    out << " metrics " << a.HasValidMetrics();
    return out.str();
}

// Every record of the table, whole and cut at every byte, read into an attribute holding
// `before` on every way: the same values, failure and position; a failure keeps `before`.
// Returns how many of the whole records were read in place from memory.
template <class Attr>
int CheckRecordsReadAlike(const std::vector<std::vector<uint8_t>>& records, const Attr& before) {
    int inPlace = 0;
    for (size_t r = 0; r < records.size(); ++r) {
        const std::vector<uint8_t>& full = records[r];
        for (size_t cut = 0; cut <= full.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << "record " << r << " cut " << cut);
            const std::vector<uint8_t> bytes(full.begin(), full.begin() + cut);
            Attr a;
            auto read = [&](FwArchive& ar, bool failed = false) {
                if (!failed) {
                    a.Assign(before);
                    a.Serialize(ar);
                }
                return Describe(a);
            };
            const std::string expected = ReadWay(Way::Plain, bytes, read);
            for (Way w : kWays) EXPECT_EQ(ReadWay(w, bytes, read), expected);
            if (expected.rfind("archive error", 0) == 0) {
                EXPECT_NE(expected.find(Describe(before)), std::string::npos);
            }
        }
        Attr a;
        platform::MemoryView view(full.data(), full.size());
        FwArchive ar(view, FwArchive::load);
        inPlace += a.ReadInPlace(ar);
    }
    return inPlace;
}

TEST(AttrReadPaths, FillRecordsReadAlikeInPlaceAndValueByValue) {
    const std::vector<std::vector<uint8_t>> records = {
        ColorRecord(ShortForm(0), ""),
        ColorRecord(ShortForm(1), "x"),
        ColorRecord(ShortForm(37), std::string(37, 'p')),
        ColorRecord(ShortForm(254), std::string(254, 'q')),
        ColorRecord(WordForm(5), "short"),  // a long prefix for a short path
        ColorRecord(WordForm(255), std::string(255, 'r')),
        ColorRecord(WordForm(259), std::string(259, 's')),  // the longest that fits
        ColorRecord(WordForm(260), std::string(260, 't')),  // refused
        ColorRecord({0xFF, 0xFE, 0xFF}, "uv"),               // the Unicode marker
        ColorRecord({0xFF, 0xFF, 0xFF, 3, 0, 0, 0}, "dwd"),  // DWORD length
        ColorRecord(ShortForm(200), std::string(20, 'w')),   // longer than the bytes left
    };
    CColorAttr before;
    before.SetAll(Fill(1, 2, 3, "old"), Fill(4, 5, 6, ""), Fill(7, 8, 9, "older"));
    // The short forms lying whole in memory are the ones read in place.
    EXPECT_EQ(CheckRecordsReadAlike(records, before), 4);
}

TEST(AttrReadPaths, CharacterRecordsReadAlikeInPlaceAndValueByValue) {
    auto record = [](uint8_t fill, int32_t height, int32_t spacing, uint8_t direction) {
        Bytes b;
        b.i32(0x9F06279B).raw({1, fill, 0xFF}).i32(height).i32(-height).u8(fill).i32(spacing);
        b.i32(-spacing).raw({4, 1, fill, 2, direction, 0xFE}).u8(0xEE);
        return b.get();
    };
    const std::vector<std::vector<uint8_t>> records = {
        record(0, 36, 0, 0),        record(7, 2000, -2000, 7),  record(0x80, -1, 0x7FFFFFFF, 3),
        record(0xFF, 1 << 30, -5, 8),  // a direction outside the eight: refused
        record(2, 40, 4, 0xFF),
    };
    CCharAttr before;
    before.Set(0x12345678, 1, 0, 1, 300, 120, 2, -5, 7, 4, 1, 3, 2, 5, 12);
    EXPECT_EQ(CheckRecordsReadAlike(records, before), 3);
}

// A thumbnail made unfilled and read against one made black and read: same cells, dirty
// rectangle and failure; a failed read leaves every cell black.
TEST(AttrReadPaths, UnfilledThumbnailsReadLikeBlackOnes) {
    const size_t cells = static_cast<size_t>(CPageThumbnail::kSize.cx) * CPageThumbnail::kSize.cy;
    std::vector<uint8_t> full(cells * 2 + 3);
    for (size_t i = 0; i < full.size(); ++i) full[i] = static_cast<uint8_t>(i * 31 + 7);
    auto describe = [cells](const CPageThumbnail& t) {
        std::ostringstream out;
        const CRect d = t.GetDirtyRect();
        out << d.left << "," << d.top << "," << d.right << "," << d.bottom << " ";
        uint64_t sum = 0;
        for (size_t i = 0; i < cells; ++i) sum = sum * 1000003 + t.GetPixels()[i];
        out << sum;
        return out.str();
    };
    const std::string black = describe(CPageThumbnail());
    for (int version : {0, 2, 3, 13}) {
        for (size_t size : {full.size(), cells * 2, cells * 2 - 1, size_t{1}, size_t{0}}) {
            SCOPED_TRACE(testing::Message() << "version " << version << " bytes " << size);
            const std::vector<uint8_t> bytes(full.begin(), full.begin() + size);
            for (Way w : kWays) {
                auto read = [&](bool unfilled) {
                    return ReadWay(w, bytes, [&](FwArchive& ar, bool failed = false) {
                        static std::unique_ptr<CPageThumbnail> t;
                        if (failed) return describe(*t);
                        ar.SetVersion(version);
                        if (unfilled) {
                            t = std::make_unique<CPageThumbnail>(CPageThumbnail::kSize,
                                                                 CPageThumbnail::Unfilled{});
                            t->ReadUnfilled(ar);
                        } else {
                            t = std::make_unique<CPageThumbnail>();
                            t->Serialize(ar);
                        }
                        return describe(*t);
                    });
                };
                const std::string plain = read(false);
                EXPECT_EQ(read(true), plain);
                if (plain.rfind("archive error", 0) == 0) {
                    EXPECT_NE(plain.find(black), std::string::npos);
                }
            }
        }
    }
}

TEST(AttrReadPaths, AThumbnailCutShortWhileReadIsBlack) {
    const size_t cells = static_cast<size_t>(CPageThumbnail::kSize.cx) * CPageThumbnail::kSize.cy;
    const std::vector<uint8_t> bytes(cells, 0x5A);  // half the cells
    platform::MemoryView view(bytes.data(), bytes.size());
    Shrunk shrunk(view);
    FwArchive ar(shrunk, FwArchive::load);
    ar.SetVersion(13);
    CPageThumbnail t(CPageThumbnail::kSize, CPageThumbnail::Unfilled{});
    EXPECT_THROW(t.ReadUnfilled(ar), ArchiveException);
    EXPECT_TRUE(std::all_of(t.GetPixels(), t.GetPixels() + cells, [](WORD c) { return c == 0; }));
}

}  // namespace
