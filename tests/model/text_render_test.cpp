// A text page drawn with the committed face against a committed picture, and the typing
// reveal onto a device in memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "model/page.h"
#include "model/text_object.h"
#include "render/render_canvas.h"
#include "text_test_support.h"

namespace {

using texttest::Codes;
using texttest::Look;
using texttest::MakeAttr;
using texttest::MakeFill;
using texttest::MakeText;

// Renders a two-line text page into a 240 x 100 canvas and compares every pixel with a committed
// ARGB file, which is rewritten first when TOVIK_UPDATE_GOLDEN is set. The reveal tests build the
// text "AB CD" and note each cell's screen box. RevealDevice backs the frame with a vector, so
// Shown can tell which letters have reached the screen. StepClock moves time only on Sleep and
// Query, and its onSleep hook lets each test look at the screen or change the shared state value
// while the reveal is running.
const CSize kCanvas(240, 100);
const char kGolden[] = TOVIK_TEST_DATA_DIR "/golden/text_page.argb";

std::vector<DWORD> Render(CPage& page) {
    CRenderCanvas canvas(kCanvas, CSize(16, 16));
    // The dirty rectangle spans the whole canvas, so the copy below takes every pixel of a full
    // redraw.
    canvas.GetImage(0).AddDirtyRect(CRect(CPoint(0, 0), kCanvas));
    page.Render(canvas, RENDER_ALL);
    const CArgbSurface& s = canvas.GetImage(0);
    // Copies kCanvas.cx * kCanvas.cy = 24000 pixels, which is the size the golden file must have.
    return std::vector<DWORD>(s.GetBits(), s.GetBits() + kCanvas.cx * kCanvas.cy);
}

// Two lines: Latin with a soft border and a shadow, Hangul hollow and thick.
void BuildPage(CPage& page) {
    Look latin;
    latin.height = 36;
    latin.border = 2;
    latin.distance = 3;
    latin.lineSpacing = 4;
    Look hangul;
    hangul.height = 40;
    hangul.thickness = 2;
    hangul.hollow = 1;
    CCharAttr* a = MakeAttr(latin);
    a->m_nBorderKind = CEdgeShadowAttr::kSoftBorder;
    CCharAttr* b = MakeAttr(hangul);
    CColorAttr* fill = MakeFill(0xFFF0E020u, 0xFF2040C0u, 0x80000000u);
    auto text = std::make_unique<CTextObject>(&page);
    text->SetPosition(CPoint(20, 40));
    CellList& cells = text->GetCells();
    // Each char is widened to a code; the trailing "\r" ends the Latin line. The Hangul cells and
    // CELL_END are then appended by hand, because MakeText is not used here.
    for (uint16_t c : Codes("Tovik 1.0\r"))
        cells.push_back(std::make_unique<CCharCell>(c, a, fill));
    for (uint16_t c : {uint16_t(0xC7D1), uint16_t(0xB1DB), CELL_END})  // 한글
        cells.push_back(std::make_unique<CCharCell>(c, b, fill));
    // Layout runs once all cells are in; release hands the raw pointer to the page.
    text->Remeasure();
    page.InsertObject(text.release());
}

TEST(TextRender, PageMatchesItsCommittedPicture) {
    texttest::TextScope scope;
    CPage page;
    BuildPage(page);
    const std::vector<DWORD> pixels = Render(page);
    const size_t bytes = pixels.size() * sizeof(DWORD);
    // The file is written before it is read back, so in an update run the comparison always
    // matches.
    if (std::getenv("TOVIK_UPDATE_GOLDEN")) {
        std::ofstream(kGolden, std::ios::binary)
            .write(reinterpret_cast<const char*>(pixels.data()), bytes);
    }
    std::ifstream in(kGolden, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << kGolden << " (TOVIK_UPDATE_GOLDEN=1 writes it)";
    std::vector<DWORD> golden(pixels.size());
    in.read(reinterpret_cast<char*>(golden.data()), bytes);
    // A short read means the golden file is truncated or has a different size.
    ASSERT_EQ(in.gcount(), static_cast<std::streamsize>(bytes));
    int differing = 0;
    for (size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] != golden[i];
    EXPECT_EQ(differing, 0);
    // The face colour and the (blurred) blue border are there.
    int face = 0, border = 0;
    for (DWORD p : pixels) {
        face += p == 0xFFF0E020u;
        // Counts pixels whose low byte is above 0x80 and whose bits 16-23 are below 0x80.
        border += (p & 0xFF) > 0x80 && ((p >> 16) & 0xFF) < 0x80;
    }
    EXPECT_GT(face, 100);
    EXPECT_GT(border, 100);
}

// A device in memory that counts how many cells' areas are on screen when the reveal waits.
class RevealDevice : public fonttest::FakeDevice {
public:
    RevealDevice() : FakeDevice(0) {
        m_nWidth = 720;
        m_nHeight = m_nLines = 486;
        // The pitch is in pixels: Shows indexes memory as y * 720 + x.
        m_nPitch = 720;
        memory.assign(720 * 486, 0);
        m_pFrameMemory = memory.data();
    }
    // Does not clip, so r must lie within 720 x 486.
    bool Shows(const CRect& r) const {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (memory[y * 720 + x] != 0) return true;
        return false;
    }
    std::vector<DWORD> memory;
};

// Time moves only when the reveal sleeps or reads the clock.
class StepClock : public StopwatchClock {
public:
    int64_t Frequency() override { return 1000000; }
    // With Frequency at 1000000, counts are microseconds, and each read of the clock adds 50.
    bool Query(int64_t& count) override {
        count = (now += 50);
        return true;
    }
    void Sleep(int ms) override {
        // The hook runs after time has moved, so it sees the clock as it will be when the wait
        // returns.
        now += ms * 1000;
        ++sleeps;
        if (onSleep) onSleep();
    }
    int64_t now = 0;
    int sleeps = 0;
    std::function<void()> onSleep;
};

class RevealTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_outputDevice = &device;
        page.SetRevealCursor(nullptr);
        auto t = MakeText(&page, {100, 100}, Codes("AB CD"), MakeAttr({}), MakeFill());
        text = static_cast<CTextObject*>(page.InsertObject(t.release()));
        // The boxes are kept in cell order and moved into screen coordinates; Shown relies on the
        // same index.
        for (const auto& c : text->GetCells()) {
            CRect r = c.GetGlyphBox();
            r.OffsetRect(text->GetCellPosition(c));
            boxes.push_back(r);
        }
    }
    void TearDown() override { g_outputDevice = nullptr; }
    // Letters on screen, in cell order (space and end cell have no glyph).
    std::string Shown() const {
        std::string s;
        int i = 0;
        for (const auto& c : text->GetCells()) {
            if (!c.GetGlyphBox().IsRectEmpty() && device.Shows(boxes[i])) s += char(c.GetCode());
            ++i;
        }
        return s;
    }

    texttest::TextScope scope;
    RevealDevice device;
    CPage page;
    CTextObject* text = nullptr;
    std::vector<CRect> boxes;
    CRenderCanvas canvas{CSize(720, 486), CSize(16, 16)};
};

TEST_F(RevealTest, CellsAppearInOrderOneWaitEach) {
    // The scope's device was replaced by the one in memory.
    g_outputDevice = &device;
    StepClock clock;
    std::vector<std::string> seen;
    clock.onSleep = [&] {
        // Several waits per cell collapse into one entry, because only changes of the shown text
        // are recorded.
        if (seen.empty() || seen.back() != Shown()) seen.push_back(Shown());
    };
    std::atomic<int> state{1};
    // A step of 100000 counts is 100 ms on StepClock, so six cells should take between 600000 and
    // 700000.
    text->TypeOnDraw(canvas, 100000, &state, clock);
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "AB", "ABC", "ABCD"}));
    // About 100 ms per cell, six cells (space and end cell wait too).
    EXPECT_GE(clock.now, 6 * 100000);
    EXPECT_LT(clock.now, 7 * 100000);
    EXPECT_EQ(page.GetRevealCursor(), &text->GetCells().back());
}

TEST_F(RevealTest, AStopShowsTheRestAtOnce) {
    g_outputDevice = &device;
    StepClock clock;
    std::atomic<int> state{1};
    clock.onSleep = [&] {
        // Once "AB" is shown, state 4 makes the rest draw at once, which keeps the clock below 4
        // cells' time.
        if (Shown() == "AB") state = 4;
    };
    text->TypeOnDraw(canvas, 100000, &state, clock);
    EXPECT_EQ(Shown(), "ABCD");
    EXPECT_LT(clock.now, 4 * 100000);
}

TEST_F(RevealTest, APauseHoldsTheNextCell) {
    g_outputDevice = &device;
    StepClock clock;
    std::atomic<int> state{1};
    int pausedSleeps = 0;
    clock.onSleep = [&] {
        // The resume check comes first, so the wait that sets the pause is not counted; after 50
        // paused waits, state 1 resumes the reveal. The pausedSleeps == 0 test on the next line
        // allows only one pause.
        if (state == 3 && ++pausedSleeps == 50) state = 1;
        if (Shown() == "A" && pausedSleeps == 0) state = 3;
        if (state == 3) {
            EXPECT_EQ(Shown(), "A");
        }
    };
    text->TypeOnDraw(canvas, 100000, &state, clock);
    EXPECT_EQ(pausedSleeps, 50);
    EXPECT_EQ(Shown(), "ABCD");
}

}  // namespace
