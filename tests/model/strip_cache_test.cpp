// Roll and crawl strips in the temporary folder: names, layout, window renders, reuse by
// stamp, rebuilding of damaged files, failed writes; and the frames of cut and typing pages.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <thread>

#include "devices/frame_geometry.h"
#include "devices/working_folders.h"
#include "model/char_cell.h"
#include "model/page.h"
#include "model/page_array.h"
#include "model/prepared_frames.h"
#include "model/shape_object.h"
#include "model/strip_file.h"
#include "model/text_object.h"
#include "model_fakes.h"
#include "platform/file_exception.h"
#include "platform/fw_archive.h"
#include "render/render_canvas.h"
#include "render/run_length_decoder.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The colour a pattern object paints at a page point: runs of 5 across, of 3 down.
DWORD PatternAt(int x, int y, DWORD tint) {
    // Alpha is always 0xFF, so a painted pixel never equals the 0 of an unpainted one, and the
    // mask keeps carries inside the colour bits. For example, x = 12, y = 7 and tint 0x112233 give
    // 0x112233 + 2 * 0x010203 + 2 * 0x0A0000 = 0x272639, which comes out as 0xFF272639.
    return 0xFF000000u |
           ((tint + static_cast<DWORD>(x / 5) * 0x010203u + static_cast<DWORD>(y / 3) * 0x0A0000u) &
            0xFFFFFFu);
}

// An object of any type that paints the pattern over its frame, recording the target's
// origin at every draw (clones share the record).
class PatternObject : public TestObject {
public:
    // Every object made by the fixture gets the fixture's one `draws` vector, so a single record
    // counts the draws of the whole page.
    PatternObject(CPage* page, int type, DWORD tint, std::shared_ptr<std::vector<CPoint>> draws)
        : TestObject(page, type), m_tint(tint), m_draws(std::move(draws)) {}
    // Bounds equal the frame, so PageBounds is exactly the frame at the object's position and the
    // expected-colour lambdas can test plain rectangles.
    void RecalcBounds() override { m_bounds = m_frame; }
    // Normal and revealed drawing paint the same pattern, so every page type sees identical pixels
    // whichever path its renderer takes.
    void Draw(CRenderCanvas& canvas) override { Paint(canvas); }
    void DrawRevealed(CRenderCanvas& canvas) override { Paint(canvas); }
    // The clone shares the original's draw record, so renders of a cloned page still show up in
    // Renders().
    CPageObject* Clone(CPage* page) const override {
        auto* copy = new PatternObject(page, GetType(), m_tint, m_draws);
        copy->CopyBaseFrom(*this);
        return copy;
    }

private:
    // The draw is recorded before any clipping, so a call counts even when the object lies outside
    // the window. Pixels are written by page point, so a colour depends only on where it is on the
    // page and not on which window rendered it.
    void Paint(CRenderCanvas& canvas) {
        CArgbSurface& target = canvas.GetImage(0);
        m_draws->push_back(target.GetOrigin());
        CRect part, clip;
        clip.IntersectRect(target.GetClipRect(), target.GetImageRect());
        // The object is clipped to the target's clip rectangle and to its image, then to its own
        // bounds; nothing is painted when they do not meet.
        if (!part.IntersectRect(PageBounds(), clip)) return;
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x)
                target.SetPixel(CPoint(x, y), PatternAt(x, y, m_tint));
    }
    DWORD m_tint;
    std::shared_ptr<std::vector<CPoint>> m_draws;
};

// A missing file reads as an empty vector, because the failed stream yields no characters.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Truncates first, so the file holds exactly the given bytes afterwards.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The strip decoded back into lines of `length` pixels.
std::vector<std::vector<DWORD>> DecodeLines(const PreparedFrames& strip, int length) {
    // The reader runs over exactly `strip.bytes` of the returned pixels. Every line must decode in
    // full, or the expectation fails for that line.
    platform::MemoryView view(strip.pixels.get(), strip.bytes);
    CRunLengthFileReader reader(4, strip.bytes, view);
    std::vector<std::vector<DWORD>> lines(static_cast<size_t>(strip.lines),
                                          std::vector<DWORD>(static_cast<size_t>(length)));
    for (auto& line : lines) EXPECT_TRUE(reader.Decode(line.data(), length));
    return lines;
}

class StripCacheTest : public ::testing::Test {
protected:
    // Strip files are redirected into a fresh folder, so tests can name, count and damage them.
    // Every test starts from the 720 x 486 frame.
    void SetUp() override {
        m_oldTemp = g_tempDir;
        g_tempDir = folder.Path();
        SetFrameGeometry(720, 486, 0);
    }
    // Restores the global folder and the default geometry, because several tests change the
    // geometry.
    void TearDown() override {
        g_tempDir = m_oldTemp;
        SetFrameGeometry(720, 486, 0);
    }
    // The position takes the frame's top-left corner and the frame itself starts at the local
    // origin. Bounds are recalculated before insertion, so the page sees them at once.
    PatternObject* Add(CPage& page, int type, CRect frame, DWORD tint = 0x112233) {
        auto* o = new PatternObject(&page, type, tint, draws);
        o->SetPosition(frame.TopLeft());
        o->SetFrame(CRect(CPoint(0, 0), frame.Size()));
        o->SetFlags(OBJ_PLACED);
        o->RecalcBounds();
        page.InsertObject(o);
        return o;
    }
    // Whole renders of the page since the last call (one object covering every window).
    size_t Renders() {
        // Clearing after reading makes each call count only the draws since the previous call.
        const size_t n = draws->size();
        draws->clear();
        return n;
    }
    // Returns the number of strip lines. Every call uses the same fixture canvas.
    int Prepare(CPage& page, int index, PreparedFrames& out) {
        return page.PrepareFrames(canvas(), index, out);
    }
    // Prepares the strip and compares every decoded line with the page's pixels.
    void ExpectStrip(CPage& page, int index, int lines,
                     const std::function<DWORD(int x, int y)>& expected) {
        // Checking the byte count against the file size less its header ties the returned packets
        // to what was written to disk.
        PreparedFrames out;
        ASSERT_EQ(Prepare(page, index, out), lines);
        ASSERT_EQ(out.bytes, fs::file_size(page.GetStripCachePath(index)) - kStripHeaderBytes);
        // A roll line is a row of frame width and a crawl line is a column of frame height, so
        // line i, pixel j is page point (j, i) for a roll and (i, j) for a crawl.
        const bool roll = page.GetEffect().type == PAGE_ROLL;
        const int length = roll ? g_frameSize.cx : g_frameSize.cy;
        const auto decoded = DecodeLines(out, length);
        for (int i = 0; i < lines; ++i) {
            for (int j = 0; j < length; ++j) {
                const CPoint p = roll ? CPoint(j, i) : CPoint(i, j);
                ASSERT_EQ(decoded[i][j], expected(p.x, p.y)) << p.x << "," << p.y;
            }
        }
    }
    CRenderCanvas& canvas() {
        // The canvas is created on first use at the geometry current then, so a test must call
        // SetFrameGeometry before its first Prepare.
        if (!m_canvas) m_canvas = std::make_unique<CRenderCanvas>(g_frameSize, g_canvasMargin);
        return *m_canvas;
    }

    TempFolder folder;
    std::shared_ptr<std::vector<CPoint>> draws = std::make_shared<std::vector<CPoint>>();

private:
    // The folder that was global before SetUp, put back in TearDown.
    fs::path m_oldTemp;
    std::unique_ptr<CRenderCanvas> m_canvas;
};

// `words[type]` holds only while the page types run from PAGE_CUT = 0 to PAGE_REVEAL in this
// order. Each file is named "<index>.<type word>".
TEST_F(StripCacheTest, FilesAreNamedByIndexAndPageType) {
    CPage page;
    const char* words[] = {"Cut", "Roll", "Crawl", "Reveal"};
    for (int type = PAGE_CUT; type <= PAGE_REVEAL; ++type) {
        page.SetEffectType(type);
        EXPECT_EQ(page.GetStripCachePath(4), folder.Path() / (std::string("4.") + words[type]));
    }
}

// Windows are 486 rows tall, so an object ending at row 1000 needs origins 0, 486 and 972. The
// third window covers rows 972 to 1457, which include the last row, 999. The header records the
// 1000 lines together with the page's stamp.
TEST_F(StripCacheTest, RollEndingAtRow1000TakesThreeWindows) {
    CPage page;
    page.SetEffectType(PAGE_ROLL);
    Add(page, OBJ_SHAPE, CRect(0, 0, 720, 1000));
    page.UpdateStripCache(canvas(), 4);
    EXPECT_TRUE(page.IsPrepared());
    EXPECT_EQ(*draws, (std::vector<CPoint>{{0, 0}, {0, 486}, {0, 972}}));

    const std::vector<uint8_t> bytes = ReadBytes(folder.Path() / "4.Roll");
    ASSERT_GE(bytes.size(), kStripHeaderBytes);
    uint8_t head[kStripHeaderBytes];
    std::copy_n(bytes.begin(), kStripHeaderBytes, head);
    const StripHeader header = ParseStripHeader(head);
    EXPECT_EQ(header.stampTime, page.GetStampTime());
    EXPECT_EQ(header.stampCounter, page.GetStampCounter());
    EXPECT_EQ(header.lines, 1000);
    // Nothing but the cache file is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

// A strip's lines end at the lowest or rightmost object edge past the origin. No objects, or
// objects wholly at negative coordinates, give zero lines, and the file then holds a 12-byte
// header alone.
TEST_F(StripCacheTest, StripsWithoutContentPastTheOriginHaveNoLines) {
    struct Case {
        int type;
        CRect objects;  // empty: none
    };
    for (const Case& c :
         {Case{PAGE_ROLL, CRect()}, Case{PAGE_CRAWL, CRect()},
          Case{PAGE_ROLL, CRect(10, -200, 100, -20)}, Case{PAGE_CRAWL, CRect(-300, 10, -10, 80)}}) {
        CPage page;
        page.SetEffectType(c.type);
        if (!c.objects.IsRectEmpty()) Add(page, OBJ_SHAPE, c.objects);
        PreparedFrames out;
        EXPECT_EQ(Prepare(page, 0, out), 0);
        EXPECT_EQ(out.lines, 0);
        EXPECT_EQ(out.bytes, 0u);
        EXPECT_EQ(fs::file_size(page.GetStripCachePath(0)), 12u);
    }
}

// 1300 lines is the bottom of the tall object. The small object spans rows 470 to 500 across the
// window edge at 486, so both windows must paint their part of it. The lambda tests it first
// because it is drawn over the tall one.
TEST_F(StripCacheTest, RollLinesDecodeToTheRenderedRows) {
    CPage page;
    page.SetEffectType(PAGE_ROLL);
    Add(page, OBJ_SHAPE, CRect(13, 5, 700, 1300), 0x102030);
    Add(page, OBJ_SHAPE, CRect(300, 470, 320, 500), 0x400000);  // straddles a window edge
    ExpectStrip(page, 1, 1300, [](int x, int y) -> DWORD {
        if (x >= 300 && x < 320 && y >= 470 && y < 500) return PatternAt(x, y, 0x400000);
        return x >= 13 && x < 700 && y >= 5 ? PatternAt(x, y, 0x102030) : 0;
    });
}

TEST_F(StripCacheTest, CrawlLinesAreTheColumnsTopDown) {
    // A 64 x 48 frame keeps the 150-column crawl to three windows at x = 0, 64 and 128.
    SetFrameGeometry(64, 48, 0);
    CPage page;
    page.SetEffectType(PAGE_CRAWL);
    Add(page, OBJ_SHAPE, CRect(2, 3, 150, 41), 0x0000F0);
    Add(page, OBJ_SHAPE, CRect(60, 0, 70, 5), 0x800000);  // straddles a window edge
    ExpectStrip(page, 2, 150, [](int x, int y) -> DWORD {
        if (x >= 60 && x < 70 && y < 5) return PatternAt(x, y, 0x800000);
        return x >= 2 && y >= 3 && y < 41 ? PatternAt(x, y, 0x0000F0) : 0;
    });
    // Five draws: the wide object in all three windows and the small one (x 60 to 70) only in the
    // two it meets. This shows that only objects meeting a window are drawn.
    EXPECT_EQ(*draws, (std::vector<CPoint>{{0, 0}, {0, 0}, {64, 0}, {64, 0}, {128, 0}}));
}

TEST_F(StripCacheTest, StripsOfShapesEqualOneRenderOfTheWholePage) {
    // Borders and shadows that cross window edges come out as in one render.
    SetFrameGeometry(96, 64, 0);
    // Six shapes stepped 40 units apart reach more than two windows, which is asserted below. A
    // single render onto a canvas of the whole strip size is the reference.
    for (int type : {PAGE_ROLL, PAGE_CRAWL}) {
        CPage page;
        page.SetEffectType(type);
        for (int i = 0; i < 6; ++i) {
            auto* s = new CShapeObject(&page);
            s->SetPosition(type == PAGE_ROLL ? CPoint(5 + 9 * i, 40 * i + 10)
                                             : CPoint(40 * i + 10, 5 + 7 * i));
            s->SetFrame(CRect(0, 0, 45, 35));
            s->GetShapeAttr().Set(i % 4, 5, i % 3, i % 2, 2, 0, i % 8, 4);
            ColorSet face, border, shadow;
            face.color1 = 0xFFC03020;
            face.color2 = 0xFF2040C0;
            face.angle = 45;
            border.color1 = border.color2 = 0xFFFFFFFF;
            shadow.color1 = shadow.color2 = 0x80000000;
            s->GetColorAttr().SetAll(face, border, shadow);
            s->SetFlags(OBJ_PLACED);
            s->RecalcBounds();
            page.InsertObject(s);
        }
        const CRect all = page.GetObjectsRect();
        const int n = type == PAGE_ROLL ? all.bottom : all.right;
        ASSERT_GT(n, 2 * (type == PAGE_ROLL ? g_frameSize.cy : g_frameSize.cx));
        const CSize whole = type == PAGE_ROLL ? CSize(g_frameSize.cx, n) : CSize(n, g_frameSize.cy);
        CRenderCanvas one(whole, g_canvasMargin);
        // The whole canvas is marked dirty, so Render paints every pixel of the reference.
        one.GetImage(0).AddDirtyRect(CRect(CPoint(0, 0), whole));
        page.Render(one, RENDER_ALL);
        const DWORD* bits = one.GetImage(0).GetBits();
        // At least half of the shapes' area must be painted, so that a blank reference could not
        // match a blank strip.
        ASSERT_GT(std::count_if(bits, bits + whole.cx * whole.cy, [](DWORD v) { return v != 0; }),
                  6 * 45 * 35 / 2);
        ExpectStrip(page, 0, n, [&](int x, int y) { return one.GetImage(0).GetPixel({x, y}); });
    }
}

// 600 rows need two 486-row windows, so the first write takes two renders. A copy keeps the stamp
// and reads the existing file without rendering or rewriting it (the write time stays the same).
TEST_F(StripCacheTest, UnchangedPageReusesItsStripAndAnEditRendersAgain) {
    CPage page;
    page.SetEffectType(PAGE_ROLL);
    PatternObject* o = Add(page, OBJ_SHAPE, CRect(0, 0, 100, 600));
    page.UpdateStripCache(canvas(), 3);
    EXPECT_EQ(Renders(), 2u);
    const fs::path path = folder.Path() / "3.Roll";
    const auto written = fs::last_write_time(path);

    // A second run on a copy (same stamp, not prepared) only reads the header.
    auto copy = page.Clone(nullptr);
    PreparedFrames out;
    EXPECT_EQ(Prepare(*copy, 3, out), 600);
    EXPECT_EQ(Renders(), 0u);
    EXPECT_EQ(fs::last_write_time(path), written);

    // Moving the object and marking the page changed gives it a new stamp. Clearing prepared
    // forces a check, which renders 610 lines, still two windows.
    o->MoveBy(CPoint(0, 10));
    page.MarkChanged();
    page.SetPrepared(false);
    EXPECT_EQ(Prepare(page, 3, out), 610);
    EXPECT_EQ(Renders(), 2u);
}

// The strip written at index 1 goes to "1.Roll". Inserting a page in front moves this page to
// index 2, where no file exists yet, so preparing there renders once more and writes "2.Roll".
TEST_F(StripCacheTest, InsertingAPageBeforeUsesAnotherFile) {
    CPageArray pages;
    pages.InsertNewPage(0);
    pages.InsertNewPage(1);
    pages[1]->SetEffectType(PAGE_ROLL);
    Add(*pages[1], OBJ_SHAPE, CRect(0, 0, 50, 50));
    pages[1]->UpdateStripCache(canvas(), 1);
    EXPECT_EQ(Renders(), 1u);
    pages.InsertNewPage(0);
    auto copy = pages[2]->Clone(nullptr);
    PreparedFrames out;
    EXPECT_EQ(Prepare(*copy, 2, out), 50);
    EXPECT_EQ(Renders(), 1u);
    EXPECT_TRUE(fs::exists(folder.Path() / "2.Roll"));
}

// A page read back from an archive gets a stamp other than the one saved with it, and a new page
// differs from both.
TEST_F(StripCacheTest, EveryPageTakesItsOwnStamp) {
    CPage first;
    platform::MemoryStream stream;
    {
        platform::FwArchive ar(stream, platform::FwArchive::store);
        ar.SetVersion(13);
        first.Serialize(ar);
        ar.Flush();
    }
    stream.Seek(0);
    CPage loaded;
    platform::FwArchive ar(stream, platform::FwArchive::load);
    ar.SetVersion(13);
    loaded.Serialize(ar);
    CPage fresh;
    EXPECT_TRUE(loaded.StampDiffers(first));
    EXPECT_TRUE(fresh.StampDiffers(first));
    EXPECT_TRUE(fresh.StampDiffers(loaded));

    // So a new page at the index of an earlier one never takes over its strip.
    for (CPage* page : {&first, &fresh}) {
        page->SetEffectType(PAGE_ROLL);
        Add(*page, OBJ_SHAPE, CRect(0, 0, 40, 40));
        page->UpdateStripCache(canvas(), 0);
        EXPECT_EQ(Renders(), 1u);
    }
}

// A page read from a document lays its text out when first drawn. That is no change of the
// page: drawing keeps its stamp, so a strip written for it stays its own, and a copy made
// before the first draw (the run's page handed over again) prepares its strip.
TEST_F(StripCacheTest, DrawingAPageReadFromAFileKeepsItsStamp) {
    // Cut pages are included, so the stamp rule holds for them as well.
    for (const int type : {PAGE_ROLL, PAGE_CRAWL, PAGE_CUT}) {
        SCOPED_TRACE(type);
        CPage written;
        written.SetEffectType(type);
        written.InsertText(CPoint(40, 200))->SetText("READ FROM A FILE");
        platform::MemoryStream stream;
        {
            platform::FwArchive ar(stream, platform::FwArchive::store);
            ar.SetVersion(13);
            written.Serialize(ar);
            ar.Flush();
        }
        stream.Seek(0);
        platform::FwArchive ar(stream, platform::FwArchive::load);
        ar.SetVersion(13);
        const std::unique_ptr<CPage> read = CPage::ReadNew(nullptr, ar);
        // The read page has not been laid out yet, so the first draw measures its text.
        ASSERT_FALSE(read->IsMeasured());
        const auto neverDrawn = read->Clone(nullptr);

        read->UpdateStripCache(canvas(), 0);
        EXPECT_FALSE(read->StampDiffers(*neverDrawn));
        // Its own strip at another index: written with its stamp, drawn, read back.
        PreparedFrames out;
        // The copy never drawn must prepare its own lines at a new index without throwing.
        EXPECT_NO_THROW(EXPECT_GT(Prepare(*neverDrawn, 1, out), 0));
        EXPECT_FALSE(read->StampDiffers(*neverDrawn));
        CRenderCanvas view(g_frameSize, g_canvasMargin);
        read->Render(view, RENDER_ALL);
        EXPECT_FALSE(read->StampDiffers(*neverDrawn));
    }
}

// As this test uses the file, bytes 0 to 7 hold the stamp, a 32-bit line count sits at byte 8, and
// packets follow from byte 12. `headerShowsIt` marks damage that UpdateStripCache sees from the
// header alone. The other cases are found only when Prepare reads the packets.
TEST_F(StripCacheTest, DamagedStripsAreRenderedAgain) {
    CPage page;
    page.SetEffectType(PAGE_ROLL);
    Add(page, OBJ_SHAPE, CRect(0, 0, 720, 300));
    page.UpdateStripCache(canvas(), 5);
    Renders();
    const fs::path path = folder.Path() / "5.Roll";
    const std::vector<uint8_t> good = ReadBytes(path);

    // Replaces only the line count, leaving the stamp and the packets as written.
    auto withLines = [&](int32_t n) {
        std::vector<uint8_t> b = good;
        const auto bytes = Int32Bytes(n);
        std::copy(bytes.begin(), bytes.end(), b.begin() + 8);
        return b;
    };
    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>()> damage;
        bool headerShowsIt;
    };
    const Case cases[] = {
        {"gone", [] { return std::vector<uint8_t>(); }, true},
        {"stamp only", [&] { return std::vector<uint8_t>(good.begin(), good.begin() + 8); }, true},
        {"cut short", [&] { return std::vector<uint8_t>(good.begin(), good.end() - 3); }, false},
        {"half", [&] { return std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2); },
         false},
        {"trailing bytes",
         [&] {
             auto b = good;
             b.insert(b.end(), 9, 0);
             return b;
         },
         false},
        {"other stamp",
         [&] {
             auto b = good;
             // Flipping one bit inside the stamp bytes makes the header name another page state.
             b[4] ^= 1;
             return b;
         },
         true},
        {"negative lines", [&] { return withLines(-1); }, true},
        {"absurd lines", [&] { return withLines(0x7FFFFFFF); }, true},
        {"one line more", [&] { return withLines(301); }, false},
        {"first packet changed",
         [&] {
             auto b = good;
             // Changes the first packet byte while leaving the header intact.
             b[12] = 0x7F;
             return b;
         },
         false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> damaged = c.damage();
        // The "gone" case deletes the file instead of writing an empty one.
        if (damaged.empty())
            fs::remove(path);
        else
            WriteBytes(path, damaged);
        // The check before a run sees what the header shows.
        page.SetPrepared(false);
        page.UpdateStripCache(canvas(), 5);
        EXPECT_EQ(Renders(), c.headerShowsIt ? 1u : 0u) << c.name;
        // Loading sees the rest, renders once more and airs the whole strip.
        PreparedFrames out;
        EXPECT_EQ(Prepare(page, 5, out), 300) << c.name;
        EXPECT_EQ(Renders(), c.headerShowsIt ? 0u : 1u) << c.name;
        EXPECT_EQ(out.bytes, good.size() - kStripHeaderBytes) << c.name;
        // Rendering again rewrites the file byte for byte as the good one.
        EXPECT_EQ(ReadBytes(path), good) << c.name;
    }
}

// Writes fail past `limit` bytes per file while the scope lives.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored, so a write past the limit fails with an error instead of ending the
    // process. Only the soft limit is lowered, and the old limit and handler are kept for the
    // destructor.
    explicit FileSizeLimit(rlim_t limit) : m_handler(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        struct rlimit small = m_old;
        small.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    // Undoes the constructor in reverse order: the limit first, then the signal handler.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    struct rlimit m_old {};
    void (*m_handler)(int);
};

// 1400 rows need three windows and more than 4096 bytes, so the write fails partway.
TEST_F(StripCacheTest, FailedWriteLeavesNoStripTakenAsCurrent) {
    CPage page;
    page.SetEffectType(PAGE_ROLL);
    Add(page, OBJ_SHAPE, CRect(0, 0, 720, 1400));
    const fs::path path = folder.Path() / "6.Roll";
    // An older strip at the same index must not survive as if it were this page's.
    WriteBytes(path, std::vector<uint8_t>(12, 0));
    {
        FileSizeLimit limit(4096);
        PreparedFrames out;
        // The lines are preset to 7 to show that a failure resets the output.
        out.lines = 7;
        EXPECT_THROW(Prepare(page, 6, out), platform::FileException);
        EXPECT_EQ(out.pixels, nullptr);
        EXPECT_EQ(out.lines, 0);
        EXPECT_EQ(out.bytes, 0u);
    }
    EXPECT_FALSE(page.IsPrepared());
    // The old file is removed instead of kept, so no later check can take it for this page's
    // strip.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fs::is_empty(folder.Path()));  // no temporary file left either

    // A folder that cannot be written to fails the same way.
    g_tempDir = folder.Path() / "missing";
    PreparedFrames out;
    EXPECT_THROW(Prepare(page, 6, out), platform::FileException);
    g_tempDir = folder.Path();

    // Draws made during the failed runs are discarded, so the count below covers only the
    // successful run.
    Renders();
    EXPECT_EQ(Prepare(page, 6, out), 1400);
    EXPECT_EQ(Renders(), 3u);
    EXPECT_TRUE(page.IsPrepared());
}

// Cut and typing pages keep no strip file. They return one raw 64 x 48 frame of 4-byte pixels,
// stored bottom row first. Clocks are never painted, text is painted only for cut pages, and
// Prepare clears the reveal cursor.
TEST_F(StripCacheTest, CutAndTypingFramesLeaveOutClocksAndText) {
    SetFrameGeometry(64, 48, 0);
    struct Case {
        int type;
        bool text;
    };
    for (const Case c : {Case{PAGE_CUT, true}, Case{PAGE_REVEAL, false}}) {
        CPage page;
        page.SetEffectType(c.type);
        Add(page, OBJ_SHAPE, CRect(0, 0, 64, 10), 0x000010);
        Add(page, OBJ_IMAGE, CRect(0, 10, 64, 20), 0x001000);
        Add(page, OBJ_TEXT, CRect(0, 20, 64, 30), 0x100000);
        Add(page, OBJ_CLOCK, CRect(0, 30, 64, 40), 0x101010);
        Add(page, OBJ_RESIDENT_CLOCK, CRect(0, 40, 64, 48), 0x202020);
        CCharCell cell;
        page.SetRevealCursor(&cell);
        PreparedFrames out;
        ASSERT_EQ(Prepare(page, 0, out), 48);
        EXPECT_EQ(page.GetRevealCursor(), nullptr);
        ASSERT_EQ(out.bytes, 64u * 48u * 4u);
        EXPECT_FALSE(fs::exists(page.GetStripCachePath(0)));
        const auto* frame = reinterpret_cast<const DWORD*>(out.pixels.get());
        for (int y = 0; y < 48; ++y) {
            const DWORD* row = frame + (47 - y) * 64;  // bottom row first
            // Column 7 is sampled on each row. Clock rows, and text rows of a typing page, stay 0.
            DWORD expected = 0;
            if (y < 10)
                expected = PatternAt(7, y, 0x000010);
            else if (y < 20)
                expected = PatternAt(7, y, 0x001000);
            else if (y < 30 && c.text)
                expected = PatternAt(7, y, 0x100000);
            EXPECT_EQ(row[7], expected) << c.type << " row " << y;
        }
    }
}

// Type 9 is none of the four page types, so Prepare returns no lines and no pixels.
TEST_F(StripCacheTest, OtherPageTypesPrepareNothing) {
    CPage page;
    const CPageEffect effect = page.GetEffect();
    CPageEffect odd = effect;
    odd.type = 9;
    page.SetEffect(odd);
    PreparedFrames out;
    EXPECT_EQ(Prepare(page, 0, out), 0);
    EXPECT_EQ(out.pixels, nullptr);
}

// Preparing on a playout thread must resolve missing files only quietly and never reach the
// prompt. The prompt's count is atomic because another thread could touch it.
TEST_F(StripCacheTest, PlayoutThreadNeverAsksForMissingPictures) {
    class CountingPrompt : public IUserPrompt {
    public:
        std::string ChoosePictureFile(const std::string&, const std::string&,
                                      const std::string&) override {
            ++asked;
            return {};
        }
        PromptAnswer AskYesNoNoToAll(const std::string&) override {
            ++asked;
            return PromptAnswer::no;
        }
        void ShowMessage(const std::string&) override { ++asked; }
        std::string ChooseSavePath(const std::string&) override { return {}; }
        std::atomic<int> asked{0};
    };
    class Context : public FakeContext {
    public:
        IUserPrompt* Prompt() override { return &prompt; }
        CountingPrompt prompt;
    } context;
    class MissingPicture : public PatternObject {
    public:
        using PatternObject::PatternObject;
        // Only non-quiet calls count as asking the user.
        int ResolveMissingFile(bool quiet) override {
            if (!quiet) ++*asks;
            return 0;
        }
        int* asks = nullptr;
    };
    int asks = 0;
    CPage page;
    page.SetEffectType(PAGE_ROLL);
    auto* picture = new MissingPicture(&page, OBJ_IMAGE, 0x10, draws);
    picture->asks = &asks;
    picture->SetFrame(CRect(0, 0, 10, 10));
    picture->RecalcBounds();
    page.InsertObject(picture);

    // Joining before the checks makes the counts final.
    std::thread playout([&] {
        PreparedFrames out;
        page.PrepareFrames(canvas(), 0, out);
    });
    playout.join();
    EXPECT_EQ(asks, 0);
    EXPECT_EQ(context.prompt.asked.load(), 0);
    // The editor's own thread still asks.
    page.CheckExternalFiles(false);
    EXPECT_EQ(asks, 1);
}

}  // namespace
