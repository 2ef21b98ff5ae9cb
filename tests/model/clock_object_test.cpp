/*
 * Tests of the clock object: ticking to a given time or counter value, the counter's limit, the
 * resident clock's direct drawing, the refusal of typed input, its record at versions 13 and 10,
 * cloning, and insertion into a page. The fixture attaches a ClockTextView to the page before each
 * test so that clocks made on it take that view's look, and detaches it afterwards. Shown drops
 * the end cell so that the visible text can be compared.
 */
#include "model/clock_object.h"

#include <gtest/gtest.h>

#include "model/page.h"
#include "model/ui_language.h"
#include "clock_text_view.h"
#include "model_fakes.h"
#include "platform/byte_stream.h"
#include "platform/fw_archive.h"
#include "render/render_canvas.h"
#include "support/calendar_time.h"
#include "text_test_support.h"

namespace {

using platform::FwArchive;

// That time on 2026-01-01.
std::tm At(int h, int m, int s) {
    // Only the hour, minute and second vary; a counter ignores this time and follows the third
    // argument of Tick.
    return CalendarTime(2026, 1, 1, h, m, s);
}

std::string Shown(const CClockObject& clock) {
    std::string text = clock.GetText();
    // GetText ends with the end cell's 0, so an empty text would make pop_back undefined; every
    // clock here has that end cell.
    text.pop_back();  // the end cell's 0
    return text;
}

class ClockObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The language is set on every run so that no test depends on a setting another test left
        // behind.
        SetUiKorean(false);
        page.SetView(&view);
    }
    // The page drops its pointer into the fixture's view before the members are destroyed.
    void TearDown() override { page.SetView(nullptr); }
    texttest::TextScope scope;
    ClockTextView view{30};
    CPage page;
    // The 720 by 486 size is what the pixel count in the resident-clock test walks over.
    CRenderCanvas canvas{CSize(720, 486), CSize(16, 16)};
};

TEST_F(ClockObjectTest, TicksToTheGivenTime) {
    // A limit of 0 reads back as kNoLimit, as the last check shows.
    CClockObject clock(&page, CPoint(100, 100), CLOCK_TIME, "HH:mm:ss", 0, 0, 0);
    EXPECT_TRUE(clock.TestFlags(OBJ_PLACED));
    clock.Tick(canvas, At(13, 59, 59), 0);
    EXPECT_EQ(Shown(clock), "13:59:59");
    clock.Tick(canvas, At(14, 0, 0), 1);
    EXPECT_EQ(Shown(clock), "14:00:00");
    EXPECT_EQ(clock.GetLimit(), CClockObject::kNoLimit);
}

TEST_F(ClockObjectTest, ACounterStopsAtItsLimit) {
    // The limit of 60 holds the counter one below it: ticks 1 to 75 leave "59", while the same
    // ticks with limit 0 reach "75".
    CClockObject counter(&page, CPoint(100, 100), CLOCK_COUNTER, "s", 60, 0, 100);
    EXPECT_EQ(Shown(counter), "0");
    for (int s = 1; s <= 75; ++s) counter.Tick(canvas, At(0, 0, 0), s);
    EXPECT_EQ(Shown(counter), "59");
    EXPECT_EQ(counter.GetLimit(), 60);
    CClockObject unlimited(&page, CPoint(0, 0), CLOCK_COUNTER, "s", 0, 0, 100);
    unlimited.Tick(canvas, At(0, 0, 0), 75);
    EXPECT_EQ(Shown(unlimited), "75");
}

TEST_F(ClockObjectTest, TheResidentClockDrawsWithoutAVisibilityTest) {
    CResidentClockObject clock(&page, CPoint(100, 100), "H:mm");
    // The dirty rectangle is cleared first, so after drawing it must equal exactly the clock's
    // page frame.
    canvas.GetImage(0).ClearDirtyRect();
    clock.DrawTimeDirect(canvas, At(9, 5, 0));
    EXPECT_EQ(Shown(clock), "9:05");
    EXPECT_EQ(canvas.GetImage(0).GetDirtyRect(), clock.PageFrame());
    int drawn = 0;
    const CArgbSurface& s = canvas.GetImage(0);
    // Counts non-zero pixels over the whole image; more than 50 shows that glyphs were filled,
    // here in the view's white.
    for (int i = 0; i < 720 * 486; ++i) drawn += s.GetBits()[i] != 0;
    EXPECT_GT(drawn, 50);
}

TEST_F(ClockObjectTest, ClocksCannotBeTyped) {
    CClockObject clock(&page, CPoint(0, 0), CLOCK_TIME, "HH", 0, 0, 0);
    const std::string before = clock.GetText();
    clock.OnChar('x', 1, 0);
    // Key code 8 is backspace; neither it nor a typed character may change the text, end cell
    // included.
    clock.OnKeyDown(8, 1, 0);
    EXPECT_EQ(clock.GetText(), before);
}

std::vector<uint8_t> Write(CClockObject& clock, int version) {
    platform::MemoryStream out;
    FwArchive ar(out, FwArchive::store);
    ar.SetVersion(version);
    clock.Serialize(ar);
    // Flush pushes the archive's buffered bytes into the stream before they are taken.
    ar.Flush();
    return out.TakeBytes();
}

void Read(CClockObject& clock, const std::vector<uint8_t>& bytes, int version) {
    platform::MemoryView in(bytes.data(), bytes.size());
    FwArchive ar(in, FwArchive::load);
    ar.SetVersion(version);
    clock.Serialize(ar);
}

TEST_F(ClockObjectTest, RecordRoundTripsAndOldPresetsRead) {
    CClockObject clock(&page, CPoint(3, 4), CLOCK_COUNTER, "mm:ss", 90, 600, 0);
    const std::vector<uint8_t> bytes = Write(clock, 13);
    CClockObject back(nullptr);
    Read(back, bytes, 13);
    EXPECT_EQ(back.GetMode(), CLOCK_COUNTER);
    EXPECT_EQ(back.GetFormat(), "mm:ss");
    EXPECT_EQ(back.GetLimit(), 90);
    EXPECT_EQ(back.GetStart(), 600);
    EXPECT_EQ(Write(back, 13), bytes);

    // Version 10: the mode and the format string are one preset number.
    const size_t tail = 4 + 1 + 5 + 12;
    // Tail is the end of the version-13 record: mode 4, format length byte 1 plus "mm:ss" 5, then
    // limit, start and end 12. It is replaced with a version-10 preset and the same three numbers,
    // so limit 90 still reads back after the preset.
    for (const auto& [preset, mode, format] :
         {std::tuple{9, CLOCK_COUNTER, "h:mm:ss"}, std::tuple{2, CLOCK_TIME, "hh:mm:ss tt"},
          std::tuple{13, CLOCK_COUNTER, ""}, std::tuple{-4, CLOCK_TIME, ""}}) {
        std::vector<uint8_t> old(bytes.begin(), bytes.end() - tail);
        // Appends each value as its four raw bytes in the machine's own order.
        for (int32_t v : {preset, 90, 600, 0})
            old.insert(old.end(), reinterpret_cast<uint8_t*>(&v),
                       reinterpret_cast<uint8_t*>(&v) + 4);
        CClockObject read(nullptr);
        Read(read, old, 10);
        EXPECT_EQ(read.GetMode(), mode) << preset;
        EXPECT_EQ(read.GetFormat(), format) << preset;
        EXPECT_EQ(read.GetLimit(), 90);
    }
}

TEST_F(ClockObjectTest, ClonesKeepTheirType) {
    CResidentClockObject resident(&page, CPoint(0, 0), "HH");
    // Clone goes through the base class, yet the copy must keep OBJ_RESIDENT_CLOCK and its format.
    std::unique_ptr<CPageObject> copy(resident.Clone(&page));
    EXPECT_EQ(copy->GetType(), OBJ_RESIDENT_CLOCK);
    EXPECT_EQ(static_cast<CClockObject&>(*copy).GetFormat(), "HH");
}

TEST_F(ClockObjectTest, InsertedClocksAreCentredOnTheView) {
    view.origin = CPoint(40, 20);
    CClockObject* clock = page.InsertClock(CLOCK_COUNTER, "hh:mm:ss", 0, 0, 0);
    const CRect f = clock->PageFrame();
    // The centre is found by integer halving of the frame, so up to one pixel of rounding is
    // allowed around g_frameCenter shifted by the view's origin (40, 20).
    EXPECT_LE(std::abs((f.left + f.right) / 2 - (g_frameCenter.x + 40)), 1);
    EXPECT_LE(std::abs((f.top + f.bottom) / 2 - (g_frameCenter.y + 20)), 1);
    // Clocks are placed at the front of layer 2.
    EXPECT_EQ(page.GetLayer(2).front(), clock);
    EXPECT_EQ(page.InsertResidentClock("HH")->GetType(), OBJ_RESIDENT_CLOCK);
}

}  // namespace
