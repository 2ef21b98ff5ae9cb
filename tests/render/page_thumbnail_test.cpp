/*
 * Checks a thumbnail that shrinks an ARGB frame into a grid of 15-bit RGB words, 120 by 90 by
 * default. The tests cover the black start and its version numbers, the alpha-weighted block
 * averages that Update writes, and how a dirty rectangle limits which cells are resampled. They
 * also cover storage as raw little-endian words, how old or short input is handled, and thumbnails
 * whose cells stay in a block reader's buffer. Update resamples only the cells under the collected
 * dirty rectangle and then empties it. The version rises only when cells are rewritten.
 */
#include "render/page_thumbnail.h"

#include <gtest/gtest.h>

#include <vector>

#include "devices/frame_geometry.h"
#include "platform/block_reader.h"
#include "platform/byte_stream.h"
#include "platform/fw_archive.h"
#include "render/argb_surface.h"

namespace {

using platform::FwArchive;
using platform::MemoryStream;

// Keeps the top five bits of each channel, with red at bit 10; for example (191, 64, 64) becomes
// 23 << 10 | 8 << 5 | 8.
WORD Rgb555(int r, int g, int b) {
    return static_cast<WORD>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}

// A thumbnail built later gets a higher version, and CopyFrom leaves the copy with a version of
// its own rather than the source's.
TEST(PageThumbnail, StartsBlackWithAFreshVersion) {
    CPageThumbnail a, b;
    EXPECT_EQ(a.GetWidth(), 120);
    EXPECT_EQ(a.GetHeight(), 90);
    EXPECT_EQ(a.GetPixels()[0], 0);
    EXPECT_TRUE(a.GetDirtyRect().IsRectEmpty());
    EXPECT_GT(b.GetVersion(), a.GetVersion());
    b.CopyFrom(a);
    EXPECT_NE(b.GetVersion(), a.GetVersion());
}

TEST(PageThumbnail, AveragesBlocksOverBlack) {
    CArgbSurface frame(CSize(720, 486), CSize(0, 0));
    // Cell (0, 0) covers columns 0..5 and rows 0..4 (486 / 90 = 5.4): half of it opaque red,
    // half half-transparent white.
    frame.FillRect(CRect(0, 0, 3, 5), 0xFFFF0000);
    // Alpha 0x80 is 128, so these 15 white pixels add 255 x 128 each to every channel's sum,
    // against 255 x 255 for the red ones.
    frame.FillRect(CRect(3, 0, 6, 5), 0x80FFFFFF);
    // Cell (1, 1): columns 6..11, rows 5..9, opaque grey 0x808080.
    frame.FillRect(CRect(6, 5, 12, 11), 0xFF808080);
    // Cell (119, 89): transparent colour gives black.
    frame.FillRect(CRect(714, 480, 720, 486), 0x00FFFFFF);
    CPageThumbnail t;
    const int before = t.GetVersion();
    // Dirtying the whole frame makes Update resample every cell once.
    t.AddDirtyRect(g_frameRect);
    t.Update(frame);
    // red = (15 x 255 x 255 + 15 x 255 x 128) / (30 x 255) = 191, green = blue = 64.
    EXPECT_EQ(t.GetPixels()[0], Rgb555(191, 64, 64));
    // Index 121 is row 1, column 1 of the 120-wide grid.
    EXPECT_EQ(t.GetPixels()[121], Rgb555(128, 128, 128));
    // The last cell averages only zero-alpha pixels, so every channel sum is zero.
    EXPECT_EQ(t.GetPixels()[120 * 90 - 1], 0);
    EXPECT_GT(t.GetVersion(), before);
    // Update empties the dirty rectangle it consumed.
    EXPECT_TRUE(t.GetDirtyRect().IsRectEmpty());
}

TEST(PageThumbnail, OnlyDirtyCellsAreResampled) {
    CArgbSurface frame(CSize(720, 486), CSize(0, 0));
    frame.FillRect(g_frameRect, 0xFFFFFFFF);
    CPageThumbnail t;
    // Columns 7..11 fall inside cell column 1 (6..11) and rows 6..9 inside cell row 1 (5..10), so
    // only cell 121 becomes white (0x7FFF); cells 0, 122 and 241 stay black.
    t.AddDirtyRect(CRect(7, 6, 12, 10));  // cells 1 (x), 1 (y) rounding outwards
    t.Update(frame);
    EXPECT_EQ(t.GetPixels()[0], 0);
    EXPECT_EQ(t.GetPixels()[121], 0x7FFF);
    EXPECT_EQ(t.GetPixels()[122], 0);
    EXPECT_EQ(t.GetPixels()[241], 0);
    // A dirty rectangle outside the frame changes nothing and keeps the version.
    const int version = t.GetVersion();
    // Column 800 lies past the 720-pixel frame, so no cell is under this rectangle.
    t.AddDirtyRect(CRect(800, 0, 900, 10));
    t.Update(frame);
    EXPECT_EQ(t.GetVersion(), version);
    EXPECT_TRUE(t.GetDirtyRect().IsRectEmpty());
}

TEST(PageThumbnail, FollowsTheImageOrigin) {
    CArgbSurface strip(CSize(720, 486), CSize(0, 0));
    // Moving the origin puts the image rectangle at y = 486..971, and the dirty rectangle below is
    // given in those coordinates.
    strip.SetOrigin(CPoint(0, 486), false);
    strip.ResetClip();
    strip.FillRect(strip.GetImageRect(), 0xFF00FF00);
    CPageThumbnail t;
    // Relative to the moved origin, this rectangle covers the first cell's block of columns 0..5
    // and rows 0..4.
    t.AddDirtyRect(CRect(0, 486, 6, 491));
    t.Update(strip);
    EXPECT_EQ(t.GetPixels()[0], Rgb555(0, 255, 0));
}

TEST(PageThumbnail, SerialisesRawLittleEndianWords) {
    CPageThumbnail t;
    std::vector<WORD> cells(120 * 90);
    // Masking to 0x7FFF keeps each value within 15 bits; word 1000 is 7000, whose low byte is 88
    // and high byte 27.
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<WORD>(i * 7 & 0x7FFF);
    t.SetPixels(cells.data());
    MemoryStream out;
    {
        FwArchive ar(out, FwArchive::store);
        t.Serialize(ar);
        ar.Flush();
    }
    // 120 x 90 words of two bytes give 21600 bytes, with no header.
    ASSERT_EQ(out.Bytes().size(), 21600u);
    EXPECT_EQ(out.Bytes()[2 * 1000], (1000 * 7) & 0xFF);
    EXPECT_EQ(out.Bytes()[2 * 1000 + 1], (1000 * 7) >> 8);

    CPageThumbnail back;
    MemoryStream in(out.Bytes());
    FwArchive ar(in, FwArchive::load);
    // A loading archive needs a document version; at 3 the thumbnail words are read.
    ar.SetVersion(3);
    back.Serialize(ar);
    EXPECT_EQ(std::vector<WORD>(back.GetPixels(), back.GetPixels() + cells.size()), cells);
    // A loaded thumbnail is dirty over the whole frame.
    EXPECT_EQ(back.GetDirtyRect(), g_frameRect);
}

TEST(PageThumbnail, OldDocumentsAndShortInput) {
    // Version 2 documents hold no thumbnail: nothing is read, the page is rebuilt later.
    CPageThumbnail t;
    MemoryStream empty;
    // The stream is empty, so any read at version 2 would fail.
    FwArchive old(empty, FwArchive::load);
    old.SetVersion(2);
    t.Serialize(old);
    EXPECT_EQ(t.GetDirtyRect(), g_frameRect);
    EXPECT_EQ(t.GetPixels()[0], 0);
    // A short stream throws and keeps the cells.
    std::vector<WORD> cells(120 * 90, 0x1234);
    t.SetPixels(cells.data());
    // One byte short of the 21600 needed.
    MemoryStream shortIn(std::vector<uint8_t>(21599, 0xFF));
    FwArchive ar(shortIn, FwArchive::load);
    ar.SetVersion(5);
    EXPECT_THROW(t.Serialize(ar), platform::ArchiveException);
    // A failed read leaves the previous cells intact.
    EXPECT_EQ(t.GetPixels()[5000], 0x1234);
}

// A document's thumbnails stay in the blocks they were read into: each thumbnail still reads,
// changes, copies and stores as one of its own, and hands out cells on 32-bit boundaries.
TEST(PageThumbnail, CellsLeftInTheReadBlockActAsTheThumbnailsOwn) {
    std::vector<WORD> cells(120 * 90);
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<WORD>(i * 13 & 0x7FFF);
    CArgbSurface white(CSize(720, 486), CSize(0, 0));
    white.FillRect(g_frameRect, 0xFFFFFFFF);
    // Leading bytes 0..3 start the cell data at each offset modulo 4, and the trailing 0xCD shows
    // that exactly 21600 bytes were consumed.
    for (size_t lead = 0; lead < 4; ++lead) {
        SCOPED_TRACE(lead);
        std::vector<uint8_t> file(lead, 0xAB);
        for (WORD c : cells)
            file.insert(file.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8)});
        file.push_back(0xCD);
        platform::MemoryView view(file);
        platform::BlockReader blocks(view);
        FwArchive ar(blocks, FwArchive::load);
        ar.SetVersion(3);
        ar.Skip(lead);
        // The Unfilled tag builds a thumbnail whose cells ReadUnfilled then supplies from the
        // archive.
        CPageThumbnail read(CPageThumbnail::kSize, CPageThumbnail::Unfilled{});
        read.ReadUnfilled(ar);
        EXPECT_EQ(ar.ReadByte(), 0xCD);
        // The cells must be 4-byte aligned at every lead, odd ones included.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(read.GetPixels()) % 4, 0u);
        EXPECT_EQ(std::vector<WORD>(read.GetPixels(), read.GetPixels() + cells.size()), cells);

        CPageThumbnail copy, taken;
        copy.CopyFrom(read);
        taken.CopyFrom(read);
        // A change to one leaves the others as read (a read thumbnail is dirty all over).
        read.Update(white);
        EXPECT_EQ(read.GetPixels()[5000], 0x7FFF);
        EXPECT_EQ(copy.GetPixels()[5000], cells[5000]);
        CPageThumbnail other;
        // TakeFrom moves the cells; the source is left black.
        other.TakeFrom(taken);
        EXPECT_EQ(std::vector<WORD>(other.GetPixels(), other.GetPixels() + cells.size()), cells);
        EXPECT_EQ(taken.GetPixels()[0], 0);
        std::vector<WORD> set(cells.size(), 0x0421);
        copy.SetPixels(set.data());
        EXPECT_EQ(copy.GetPixels()[200], 0x0421);

        // Stored, the borrowed cells give the bytes they were read from.
        CPageThumbnail again;
        again.CopyFrom(other);
        MemoryStream out;
        FwArchive store(out, FwArchive::store);
        again.Serialize(store);
        store.Flush();
        // The stored bytes must equal the file bytes from the lead onward.
        EXPECT_TRUE(std::equal(out.Bytes().begin(), out.Bytes().end(), file.begin() + lead));
        EXPECT_EQ(out.Bytes().size(), cells.size() * 2);
    }
}

// Each cell's average taken block by block, straight from its definition.
std::vector<WORD> ReferenceCells(const CArgbSurface& image, int tw, int th) {
    // Cell x spans source columns x * w / tw up to (x + 1) * w / tw, rounded down, and rows the
    // same way. Each channel is summed as value times alpha and divided by pixel count times 255,
    // with truncation.
    const CRect source = image.GetImageRect();
    const int64_t w = source.Width(), h = source.Height();
    std::vector<WORD> cells(static_cast<size_t>(tw) * th);
    for (int y = 0; y < th; ++y) {
        const int y0 = static_cast<int>(y * h / th), y1 = static_cast<int>((y + 1) * h / th);
        for (int x = 0; x < tw; ++x) {
            const int x0 = static_cast<int>(x * w / tw), x1 = static_cast<int>((x + 1) * w / tw);
            // When the image is smaller than the grid, some cells cover no pixels. For 1x1 into
            // 3x2, only cell (2, 1) has a pixel; the others stay zero.
            const int64_t count = static_cast<int64_t>(x1 - x0) * (y1 - y0) * 255;
            if (count == 0) continue;
            int64_t r = 0, g = 0, b = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const DWORD c = image.GetPixel(CPoint(source.left + sx, source.top + sy));
                    r += (c >> 16 & 0xFF) * (c >> 24);
                    g += (c >> 8 & 0xFF) * (c >> 24);
                    b += (c & 0xFF) * (c >> 24);
                }
            cells[static_cast<size_t>(y) * tw + x] = static_cast<WORD>(
                ((r / count) >> 3) << 10 | ((g / count) >> 3) << 5 | ((b / count) >> 3));
        }
    }
    return cells;
}

TEST(PageThumbnail, WholeUpdateMatchesTheBlockAverageOfEveryCell) {
    struct Case {
        CSize image, thumbnail;
    };
    // The cases include exact and uneven ratios, images smaller than the grid and a very flat
    // strip.
    const Case cases[] = {{{720, 486}, {120, 90}}, {{720, 576}, {120, 90}}, {{1920, 1080}, {120, 90}},
                          {{97, 61}, {120, 90}},   {{1, 1}, {3, 2}},       {{333, 7}, {16, 5}}};
    uint32_t seed = 12345;
    for (const Case& c : cases) {
        CArgbSurface image(c.image, CSize(0, 0));
        // A non-zero origin makes the image rectangle start away from 0, so the averaging must
        // read through the rectangle's offset.
        image.SetOrigin(CPoint(5, -3), false);
        image.ResetClip();
        const CRect rect = image.GetImageRect();
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) {
                // A linear congruential step keeps the pixel data the same on every run.
                seed = seed * 1664525u + 1013904223u;
                // A third transparent, as a title's frame mostly is.
                image.SetPixel(CPoint(x, y), seed % 3 == 0 ? (seed & 0x00FFFFFFu) : seed);
            }
        CPageThumbnail t(c.thumbnail);
        t.AddDirtyRect(rect);
        t.Update(image);
        const std::vector<WORD> want = ReferenceCells(image, c.thumbnail.cx, c.thumbnail.cy);
        ASSERT_EQ(std::vector<WORD>(t.GetPixels(), t.GetPixels() + want.size()), want)
            << c.image.cx << "x" << c.image.cy;
    }
}

}  // namespace
