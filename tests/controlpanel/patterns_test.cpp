// Test patterns: pixel probes in the simulated boards' memory.
#include <QComboBox>

#include "boardaccess/trimova_board.h"
#include "boardlib/QX710Lib.h"
#include "controlpanel/overlay_control_dlgs.h"
#include "controlpanel/pattern_dialogs.h"
#include "controlpanel/pattern_pictures.h"
#include "controlpanel/test_patterns.h"
#include "controlpanel/trimova3_control_dlg.h"
#include "panel_fixture.h"
#include "platform/atomic_file.h"
#include "render/bmp_codec.h"

namespace {

TEST(TestPatternTest, ColourBarsOnANtscFrame) {
    // Memory is filled with a marker value, so pixels outside the 720x486 frame can be shown to be
    // untouched; rows are 1024 pixels apart.
    std::vector<uint32_t> memory(1024 * 600, 0x12345678u);
    PatternMemory m{memory.data(), 1024, 600};
    DrawComputedPattern(m, 720, 486, kPattern75Bars);
    // Indexes by row y and column x with a stride of 1024; the cast to size_t comes before the
    // multiply.
    auto at = [&](int x, int y) { return memory[static_cast<size_t>(y) * 1024 + x]; };
    EXPECT_EQ(at(0, 0), 0xFFC0C0C0u);
    EXPECT_EQ(at(89, 387), 0xFFC0C0C0u);
    EXPECT_EQ(at(90, 0), 0xFFC0C000u);  // bars are 90 pixels wide
    EXPECT_EQ(at(719, 387), 0xFF000000u);
    EXPECT_EQ(at(0, 388), 0xFFFFFFFFu);  // the bottom strip: 98 lines
    EXPECT_EQ(at(359, 485), 0xFFFFFFFFu);
    EXPECT_EQ(at(360, 388), 0xFF000000u);
    EXPECT_EQ(at(0, 486), 0x12345678u);
    EXPECT_EQ(at(720, 0), 0x12345678u);
    // The 100/75 pattern has a white first bar, while the other bars keep the 75% colours.
    DrawComputedPattern(m, 720, 486, kPattern100_75Bars);
    EXPECT_EQ(at(0, 485), 0xFFFFFFFFu);
    EXPECT_EQ(at(90, 485), 0xFFC0C000u);
}

TEST(TestPatternTest, RampsReachTheirEndAtTheLastPixels) {
    std::vector<uint32_t> memory(1024 * 4);
    PatternMemory m{memory.data(), 1024, 4};
    DrawComputedPattern(m, 720, 4, kPatternAlpha);
    // The alpha ramp sits in the top byte and reaches 255 at column 718. Pixel 0 has alpha 0 with
    // white colour bits.
    EXPECT_EQ(memory[717] >> 24, 254u);
    EXPECT_EQ(memory[718] >> 24, 255u);
    EXPECT_EQ(memory[719] >> 24, 255u);
    EXPECT_EQ(memory[0], 0x00FFFFFFu);
    DrawComputedPattern(m, 720, 4, kPatternRed);
    EXPECT_EQ(memory[3 * 1024 + 718], 0xFFFF0000u);
}

TEST(TestPatternTest, RainbowKeyBandsAndKeyAdjust) {
    std::vector<uint32_t> memory(1024 * 486);
    PatternMemory m{memory.data(), 1024, 486};
    auto at = [&](int x, int y) { return memory[static_cast<size_t>(y) * 1024 + x]; };
    DrawComputedPattern(m, 720, 486, kPatternRainbow);
    EXPECT_EQ(at(0, 0), 0xFF000000u | 0xFF0000u);       // red at the start of the line
    // Each line is the line above shifted left by one pixel.
    EXPECT_EQ(at(0, 1), at(1, 0));                      // each line moves left by one
    EXPECT_EQ(at(719, 486 - 1) >> 24, 255u);            // the last band: the alpha ramp
    EXPECT_EQ(at(719, 486 - 4 * 48 + 1), 0xFFFF0000u);  // the first band: the red ramp
    DrawComputedPattern(m, 720, 486, kPatternKeyBands);
    EXPECT_EQ(at(0, 100), 0xFF000000u);
    EXPECT_EQ(at(300, 100), 0xFFFFFFFFu);
    EXPECT_EQ(at(120, 100), 0x00FFFFFFu);
    EXPECT_EQ(at(120 + 60, 100) >> 24, 127u);
    DrawComputedPattern(m, 720, 486, kPatternKeyAdjust);
    EXPECT_EQ(at(10, 10), 0u);
    const int x = 2 * 720 / 15 + (22 * 720 / 30 * 128) / 256;  // column 128's right edge
    EXPECT_EQ(at(x - 1, 2 * 486 / 15), 128u << 24 | 0xFFFFFF);
    EXPECT_EQ(at(x - 1, 8 * 486 / 15), 128u << 24);
}

TEST(TestPatternTest, ItemsWithoutTheMixedBarsSkipThem) {
    // Without the mixed bars, item 3 and the items after it map one pattern higher: 3 gives 4 and
    // 7 gives 8. With the mixed bars item 3 stays 3.
    EXPECT_EQ(PatternOfItem(2, false), 2);
    EXPECT_EQ(PatternOfItem(3, false), 4);
    EXPECT_EQ(PatternOfItem(7, false), 8);
    EXPECT_EQ(PatternOfItem(3, true), 3);
}

TEST(TestPatternTest, PicturesAndRectanglesAreClippedToTheFrame) {
    std::vector<uint32_t> memory(1024 * 600, 7);
    PatternMemory m{memory.data(), 1024, 600};
    std::vector<uint32_t> picture(2000 * 700, 0xFF0000FFu);
    // A 2000x700 picture is copied only into the 720x576 frame; the marker 7 stays to the right
    // and below it.
    CopyPatternPicture(m, 720, 576, picture, 2000, 700);
    EXPECT_EQ(memory[0], 0xFF0000FFu);
    EXPECT_EQ(memory[575 * 1024 + 719], 0xFF0000FFu);
    EXPECT_EQ(memory[575 * 1024 + 720], 7u);
    EXPECT_EQ(memory[576 * 1024], 7u);
    // This rectangle runs past the 1024x600 memory and is clipped, so the last pixel (1023, 599)
    // is filled. The next one lies wholly outside and changes nothing.
    FillPatternRect(m, 1000, 590, 100, 100, 9);
    EXPECT_EQ(memory[599 * 1024 + 1023], 9u);
    FillPatternRect(m, -50, -50, 10, 10, 9);
    EXPECT_EQ(memory[0], 0xFF0000FFu);
    // A span holding fewer pixels than 2000 x 700 is not copied at all.
    CopyPatternPicture(m, 720, 576, std::span(picture).first(10), 2000,
                       700);  // too few pixels: nothing
}

TEST_F(PanelTest, ClosingAnOverlayDialogLeavesTheFrameTransparentBlack) {
    AddOverlay(0);
    Apply();
    CTrimovaBoard board;
    ASSERT_EQ(board.Open(0, nullptr), 1);
    {
        CTrimovaControlDlg dialog(board);
        // Picking a pattern in combo 1004 draws it into the board's frame memory at once.
        qobject_cast<QComboBox*>(dialog.Control(1004))->setCurrentIndex(kPattern75Bars);
        EXPECT_EQ(board.m_pFrameMemory[0], 0xFFC0C0C0u);
        EXPECT_EQ(board.m_pFrameMemory[90], 0xFFC0C000u);
        dialog.accept();
    }
    // After the dialog is accepted and destroyed, the drawn pixels are 0.
    EXPECT_EQ(board.m_pFrameMemory[0], 0u);
    EXPECT_EQ(board.m_pFrameMemory[90], 0u);
    board.Close();
}

TEST_F(PanelTest, CaptureBoardBarsComeFromThePictureFile) {
    AddCapture(0x1103);
    Apply();
    KitBitmap bars;
    ASSERT_TRUE(bars.Create(800, 500, 32));  // larger than the frame: clipped
    for (int y = 0; y < 500; ++y) {
        std::vector<uint32_t> row(800, 0xFF00FF00u);
        bars.WriteRow(y, row.data(), row.size() * 4);
    }
    platform::WriteFileAtomically(m_dir / "home" / "OrvanePattern75.bmp", EncodeBmp(bars, 32));
    CTrimova3Board board(nullptr);
    ASSERT_EQ(board.Open(0, nullptr), 1);
    {
        CTrimova3ControlDlg dialog(board);
        ASSERT_TRUE(dialog.Ready());
        auto* memory = reinterpret_cast<uint32_t*>(QX710_GetDMAMemory());
        qobject_cast<QComboBox*>(dialog.Control(1004))->setCurrentIndex(kPattern75Bars);
        EXPECT_EQ(memory[0], 0xFF00FF00u);
        EXPECT_EQ(memory[485 * 1024 + 719], 0xFF00FF00u);
        EXPECT_EQ(memory[485 * 1024 + 720], 0u);
        EXPECT_EQ(memory[486 * 1024], 0u);
        // A picture file that does not load leaves the memory as it was.
        platform::WriteFileAtomically(m_dir / "home" / "OrvanePattern100.bmp",
                                      std::vector<uint8_t>{'B', 'M', 1});
        // The broken file does not load, and memory keeps the earlier picture.
        qobject_cast<QComboBox*>(dialog.Control(1004))->setCurrentIndex(kPattern100Bars);
        EXPECT_EQ(memory[0], 0xFF00FF00u);
        qobject_cast<QComboBox*>(dialog.Control(1004))->setCurrentIndex(kPatternAlpha);
        EXPECT_EQ(memory[718] >> 24, 255u);
        // The test waits for two vertical syncs before reading what the simulated board scanned
        // out.
        QX710_WaitForVSync();
        QX710_WaitForVSync();
        EXPECT_EQ(drv::SimCaptureBoardAt(0)->Snapshot(0).At(718, 0) >> 24, 255u);
        dialog.reject();
    }
    board.Close();
}

// On a fresh home folder the colour-bar pictures are made from the computed bars, stored in
// the pattern folder, and drawn: each pattern's bars come out of the simulated board.
TEST_F(PanelTest, CaptureBoardBarsAreMadeWhenTheirPicturesAreMissing) {
    ::unsetenv("TOVIK_PATTERN_DIR");
    // With the pattern variable unset, pictures go to home/Patterns, which must not exist yet.
    const std::filesystem::path folder = m_dir / "home" / "Patterns";
    ASSERT_FALSE(std::filesystem::exists(folder));
    static const uint32_t k75[8] = {0xFFC0C0C0, 0xFFC0C000, 0xFF00C0C0, 0xFF00C000,
                                    0xFFC000C0, 0xFFC00000, 0xFF0000C0, 0xFF000000};
    static const uint32_t k100[8] = {0xFFFFFFFF, 0xFFFFFF00, 0xFF00FFFF, 0xFF00FF00,
                                     0xFFFF00FF, 0xFFFF0000, 0xFF0000FF, 0xFF000000};
    // One bar pattern: its combo value, its eight expected colours, the colour of its first bar
    // when that differs, and its file name stem.
    struct Case {
        int pattern;
        const uint32_t* bars;
        uint32_t firstBar;
        const char* file;
    } cases[] = {{kPattern75Bars, k75, 0xFFC0C0C0, "OrvanePattern75"},
                 {kPattern100Bars, k100, 0xFFFFFFFF, "OrvanePattern100"},
                 {kPattern100_75Bars, k75, 0xFFFFFFFF, "OrvanePattern100_75"}};
    // Standard 0 gives 486 lines and standard 1 gives 576, and each standard stores its own set of
    // pictures.
    for (int standard : {0, 1}) {
        // The board library keeps the last standard in its parameter file: start afresh.
        std::filesystem::remove_all(m_dir / "home" / "Boards");
        // The configuration is rebuilt with a single capture board of the current standard.
        m_config.boards.clear();
        AddCapture(0x1103, standard);
        Apply();
        CTrimova3Board board(nullptr);
        ASSERT_EQ(board.Open(0, nullptr), 1);
        const int h = standard ? 576 : 486;
        {
            CTrimova3ControlDlg dialog(board);
            ASSERT_TRUE(dialog.Ready());
            auto* combo = qobject_cast<QComboBox*>(dialog.Control(1004));
            for (const Case& c : cases) {
                // Selecting none first makes picking the pattern a real change even if the combo
                // already showed it, since QComboBox signals only on a change.
                combo->setCurrentIndex(kPatternNone);
                combo->setCurrentIndex(c.pattern);
                QX710_WaitForVSync();
                QX710_WaitForVSync();
                const drv::CaptureScanOut out = drv::SimCaptureBoardAt(0)->Snapshot(0);
                EXPECT_EQ(out.height, h);
                if (out.height != h) break;
                for (int i = 0; i < 8; ++i) {
                    const uint32_t want = i == 0 ? c.firstBar : c.bars[i];
                    EXPECT_EQ(out.At(i * 90 + 45, 10), want) << c.file << " bar " << i;
                    EXPECT_EQ(out.At(i * 90 + 89, h / 2), want) << c.file << " bar " << i;
                }
                if (c.pattern == kPattern75Bars) {
                    EXPECT_EQ(out.At(100, 4 * h / 5), 0xFFFFFFFFu);
                    EXPECT_EQ(out.At(600, h - 1), 0xFF000000u);
                    EXPECT_EQ(out.At(45, 4 * h / 5 - 1), 0xFFC0C0C0u);
                }
                // For standard 1 the file name takes a _PAL suffix before .bmp.
                const std::filesystem::path file =
                    folder / (std::string(c.file) + (standard ? "_PAL" : "") + ".bmp");
                std::optional<PatternPicture> stored = LoadPatternPicture(file);
                EXPECT_TRUE(stored) << file;
                if (!stored) continue;
                EXPECT_EQ(stored->width, 720);
                EXPECT_EQ(stored->height, h);
                // The stored picture must match the freshly made bars pixel for pixel.
                EXPECT_EQ(stored->pixels, MakeBarsPicture(c.pattern, 720, h).pixels);
            }
            dialog.reject();
        }
        board.Close();
    }
    // Only the six pictures, and no temporaries, are left in the folder.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().extension(), ".bmp") << entry.path();
        ++files;
    }
    // Three patterns times two standards make six pictures, and any file that is not a .bmp fails
    // the test.
    EXPECT_EQ(files, 6);
}

// A picture the operator put in place is used as it is, not replaced.
TEST(PatternPictureTest, AnExistingPictureIsKept) {
    // The folder name holds the process id, so runs in separate processes do not share it.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tovik-pattern-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    PatternPicture own = MakeBarsPicture(kPattern100Bars, 16, 4);
    KitBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(16, 4, 32));
    for (int y = 0; y < 4; ++y) {
        std::vector<uint32_t> row(16, 0xFF102030u);
        bitmap.WriteRow(y, row.data(), row.size() * 4);
    }
    const std::filesystem::path file = PatternBitmapPath(folder, kPattern100Bars, false);
    platform::WriteFileAtomically(file, EncodeBmp(bitmap, 32));
    // The 16x4 file already in place is returned as it is, not remade at 720x486.
    std::optional<PatternPicture> picture =
        PatternPictureFor(folder, kPattern100Bars, false, 720, 486);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 16);
    EXPECT_EQ(picture->pixels[0], 0xFF102030u);
    // The made bars differ from the stored colour, so the check above cannot pass by chance.
    EXPECT_NE(own.pixels[0], 0xFF102030u);
    std::filesystem::remove_all(folder);
}

}  // namespace
