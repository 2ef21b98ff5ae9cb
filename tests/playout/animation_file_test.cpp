/*
 * Tests CAnimationFile by building animation files byte by byte in memory and loading them with
 * LoadBytes or ReadFirstFrameBytes. Files that load are played into a MemoryFrameBuffer, whose
 * counters record sync waits, starts and stops. The global play-mix mode, set for each test by
 * PlayModeGuard, chooses between drawing records unchanged (0) and blending them over the
 * background (1). The cases cover the header, damaged files, pacing of one frame per sync,
 * interlacing, blending, clipping, reading the first frame, and playback onto a simulated board.
 */
#include "model/animation_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <thread>

#include "boardaccess/sim_board_fixture.h"
#include "devices/null_frame_buffer.h"
#include "devices/runtime_state.h"
#include "devices/trimova_device.h"
#include "memory_frame_buffer.h"

namespace {

using Words = std::vector<int32_t>;

// A record of each kind, as the words that follow the frame's record count.
Words Fill(int x, int y, int w, int rows) {
    // Op 16 fills with the header colour, op 32 uses one colour, and op 48 is followed by w*rows
    // colours. The position packs x into the low 10 bits and y above them, e.g. x=4, y=3 gives 4 |
    // 3072 = 3076, so x must stay below 1024.
    return {16, x | (y << 10), w, rows};
}
Words Colour(int x, int y, int w, int rows, DWORD c) {
    return {32, x | (y << 10), w, rows, static_cast<int32_t>(c)};
}
Words Pixels(int x, int y, int w, int rows, const std::vector<DWORD>& px) {
    Words r{48, x | (y << 10), w, rows};
    for (DWORD p : px) r.push_back(static_cast<int32_t>(p));
    return r;
}
// A frame is a 0 word, the record count, and then the records.
Words Frame(std::initializer_list<Words> records) {
    Words f{0, static_cast<int32_t>(records.size())};
    for (const Words& r : records) f.insert(f.end(), r.begin(), r.end());
    return f;
}

struct AnimationSpec {
    char major = '1', minor = '1';
    int interlaced = 0;
    int width = 8, height = 6;
    uint8_t rgb[3] = {0x11, 0x22, 0x33};
    std::vector<Words> frames;
    // Setting frameCount lets a test write a count that disagrees with the frames actually
    // present.
    std::optional<int> frameCount = std::nullopt;  // as written; else the number of frames
};

// Writes little-endian: 0x01020304 becomes the bytes 04 03 02 01.
void Put(std::vector<uint8_t>& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * i)));
}

// Layout: a 32-byte banner with a NUL at 27, the major version at 28 and the minor at 30. Then
// come the interlace word (absent for version 1.0), the count, width, height, four zero words, the
// RGB colour plus a pad byte, and 564 zero bytes. Last come the data size, the offset table and
// the frame data.
std::vector<uint8_t> Build(const AnimationSpec& s) {
    std::vector<uint8_t> b(32, 0);
    std::memcpy(b.data(), "Orvane Sandrel File Version", 27);
    b[27] = 0;
    b[28] = static_cast<uint8_t>(s.major);
    b[29] = '.';
    b[30] = static_cast<uint8_t>(s.minor);
    if (!(s.major == '1' && s.minor == '0')) Put(b, s.interlaced);
    const int count = s.frameCount.value_or(static_cast<int>(s.frames.size()));
    Put(b, count);
    Put(b, s.width);
    Put(b, s.height);
    for (int i = 0; i < 4; ++i) Put(b, 0);
    b.insert(b.end(), {s.rgb[0], s.rgb[1], s.rgb[2], 0});
    b.resize(b.size() + 24 + 260 + 20 + 260, 0);
    std::vector<uint8_t> data;
    std::vector<int32_t> offsets;
    for (const Words& f : s.frames) {
        offsets.push_back(static_cast<int32_t>(data.size()));
        for (int32_t w : f) Put(data, w);
    }
    // The table always gets count + 2 entries; the spare entries point at the end of the data. A
    // negative count leaves the table with only the real frames.
    while (count >= 0 && offsets.size() < size_t(count) + 2)
        offsets.push_back(static_cast<int32_t>(data.size()));
    Put(b, static_cast<int32_t>(data.size()));
    for (int32_t o : offsets) Put(b, o);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(AnimationFile, BlendPixelTable) {
    struct Case {
        DWORD b, s, want;
    };
    const Case cases[] = {
        {0xFF102030, 0x00FFFFFF, 0xFF102030},  // a transparent source leaves the background
        {0xFF102030, 0xFF405060, 0xFF405060},  // an opaque source replaces it
        {0x00000000, 0x80FF0000, 0x80FF0000},  // over nothing the source stays as it is
        // c = 127 * 255, d = 128 * 255: channels (b * 127 + s * 128) / 255.
        {0xFF000000, 0x80FF0000, 0xFF800000},
        {0x80204060, 0x40A0C0E0, 0x9F537393},
    };
    // The inputs are printed in hex to identify a failing case.
    for (const Case& c : cases)
        EXPECT_EQ(CAnimationFile::BlendPixel(c.b, c.s), c.want) << std::hex << c.b << " " << c.s;
}

TEST(AnimationFile, BannerAndVersionDecideTheHeader) {
    AnimationSpec spec;
    spec.frames = {Frame({})};
    CAnimationFile file;
    // The default spec is version 1.1 with interlace 0. The fill colour is read as 0xRRGGBB from
    // the three header bytes.
    ASSERT_TRUE(file.LoadBytes(Build(spec), 0, 0));
    EXPECT_FALSE(file.IsInterlaced());
    EXPECT_EQ(file.GetFillColor(), 0x112233u);

    spec.major = '1';
    spec.minor = '0';  // no interlace field, always interlaced
    ASSERT_TRUE(file.LoadBytes(Build(spec), 0, 0));
    EXPECT_TRUE(file.IsInterlaced());

    auto bytes = Build(AnimationSpec{.frames = {Frame({})}});
    // Only the first 27 banner bytes are compared, so byte 27 may hold anything.
    bytes[27] = 'X';  // the string ends there whatever the byte holds
    EXPECT_TRUE(file.LoadBytes(bytes, 0, 0));
    bytes[5] = 'x';
    EXPECT_FALSE(file.LoadBytes(bytes, 0, 0));
    // A failed load also drops the file loaded before it.
    EXPECT_EQ(file.GetError(), CAnimationFile::kInvalidFile);
    EXPECT_FALSE(file.IsLoaded());
}

TEST(AnimationFile, DamagedFilesAreRefused) {
    auto truncate = [](std::vector<uint8_t> b, size_t n) {
        b.resize(b.size() - n);
        return b;
    };
    const Words good = Frame({Colour(0, 0, 2, 2, 0xFF00FF00)});
    std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"short header", truncate(Build({.frames = {good}}), 600)},
        {"frames past the table", Build({.frames = {good}, .frameCount = 9999})},
        {"negative frame count", Build({.frames = {good}, .frameCount = -2})},
        {"area wider than any frame", Build({.width = 4096, .frames = {good}})},
        {"negative height", Build({.height = -6, .frames = {good}})},
        {"data cut short", truncate(Build({.frames = {good}}), 4)},
        {"record count past the data", Build({.frames = {Words{0, 3, 32, 0, 1, 1, 5}}})},
        {"negative record count", Build({.frames = {Words{0, -1}}})},
        {"negative width", Build({.frames = {Frame({Colour(0, 0, -2, 2, 0)})}})},
        {"pixels past the data", Build({.frames = {Words{0, 1, 48, 0, 100, 100, 1, 2}}})},
        {"huge pixel record", Build({.frames = {Words{0, 1, 48, 0, 0x7FFFFFFF, 0x7FFFFFFF}}})},
        {"more frames than data", Build({.frames = {good}, .frameCount = 3})},
    };
    // Offsets beyond the data.
    auto bad = Build({.frames = {good}});
    // 32 banner bytes + 4 interlace + 596 for the rest of the header + 4 for the data-size word =
    // 636, the first offset. Its two low bytes set to 0xFF turn offset 0 into 65535.
    const size_t tableAt = 32 + 4 + 596 + 4;
    bad[tableAt] = 0xFF;
    bad[tableAt + 1] = 0xFF;
    cases.emplace_back("offset past the data", bad);
    for (auto& [name, bytes] : cases) {
        CAnimationFile file;
        EXPECT_FALSE(file.LoadBytes(bytes, 0, 0)) << name;
        EXPECT_FALSE(file.IsLoaded()) << name;
        MemoryFrameBuffer device(64, 64, 0, 64, 64);
        // Play is called even on a refused file, to show it draws nothing and waits for no sync.
        file.Play(device);
        EXPECT_EQ(device.vsyncs, 0) << name << ": a refused file plays nothing";
    }
}

struct PlayModeGuard {
    // The play-mix mode is global state, so it is restored when the guard goes out of scope,
    // keeping it from leaking into later tests.
    explicit PlayModeGuard(int mix) : saved(g_sysState.nAnimPlayMix) {
        g_sysState.nAnimPlayMix = mix;
    }
    ~PlayModeGuard() { g_sysState.nAnimPlayMix = saved; }
    int saved;
};

// The frame memory's pixel (x, y).
DWORD At(const MemoryFrameBuffer& d, int x, int y) {
    // m_nPitch counts pixels, not bytes.
    return d.memory[size_t(y) * d.m_nPitch + x];
}

struct Px {
    int x, y;
    DWORD value;
};
void ExpectPixels(const MemoryFrameBuffer& d, std::initializer_list<Px> pixels) {
    for (const Px& p : pixels) EXPECT_EQ(At(d, p.x, p.y), p.value) << "at " << p.x << "," << p.y;
}

// `spec` placed at (x, y) and played on `device`; false when it does not load.
bool LoadAndPlay(const AnimationSpec& spec, int x, int y, CFrameBuffer& device) {
    CAnimationFile file;
    if (!file.LoadBytes(Build(spec), x, y)) return false;
    file.Play(device);
    return true;
}

// The area is placed at (10, 20), so record (1, 1) lands at (11, 21). Op 7 is skipped as a single
// word, so the pixel record after it is still read.
TEST(AnimationFile, FramesDrawOnePerSyncAtThePlayPosition) {
    PlayModeGuard mode(0);
    AnimationSpec spec;
    spec.frames = {Frame({Fill(0, 0, 2, 1)}),
                   Frame({Colour(1, 1, 2, 2, 0x80FF0000), Words{7},  // an unknown op is one word
                          Pixels(4, 0, 2, 1, {0xFFABCDEF, 0x01020304})})};
    CAnimationFile file;
    ASSERT_TRUE(file.LoadBytes(Build(spec), 10, 20));
    MemoryFrameBuffer device(64, 64, 0, 64, 64);
    std::vector<DWORD> afterFirst;
    // The hook runs at the second sync before frame 1 is drawn, so the copy holds frame 0 alone.
    device.onVSync = [&] {
        if (device.vsyncs == 2) afterFirst = device.memory;
    };
    file.Play(device);
    EXPECT_EQ(device.vsyncs, 2);
    EXPECT_EQ(device.starts, 1);
    EXPECT_EQ(device.stops, 1);
    EXPECT_EQ(afterFirst[20 * 64 + 10], 0x112233u);  // the header's fill colour, alpha 0
    EXPECT_EQ(afterFirst[21 * 64 + 11], 0u);         // frame 1 not yet drawn
    // Drawn unchanged, not blended.
    ExpectPixels(device, {{11, 21, 0x80FF0000u},
                          {12, 22, 0x80FF0000u},
                          {14, 20, 0xFFABCDEFu},
                          {15, 20, 0x01020304u}});
}

TEST(AnimationFile, InterlacedRecordsStepTwoLines) {
    PlayModeGuard mode(0);
    AnimationSpec spec;
    spec.major = '1';
    spec.minor = '0';
    spec.frames = {Frame({Colour(0, 1, 1, 2, 0xFF0000FF)})};
    MemoryFrameBuffer device(16, 16, 0, 16, 16);
    ASSERT_TRUE(LoadAndPlay(spec, 0, 0, device));
    ExpectPixels(device, {{0, 1, 0xFF0000FFu}, {0, 2, 0u}, {0, 3, 0xFF0000FFu}});
}

TEST(AnimationFile, BlendingRestoresFillsAndBlendsTranslucentRecords) {
    PlayModeGuard mode(1);
    AnimationSpec spec;
    // With the area at (2, 2), the opaque row covers (2..4, 2), the translucent pixel lands at (2,
    // 3) and the clear pixel at (3, 3). Frame 2's 2-wide fill then restores (2, 2) and (3, 2) but
    // not (4, 2).
    spec.frames = {Frame({Colour(0, 0, 3, 1, 0xFF00FF00), Colour(0, 1, 1, 1, 0x80FF0000),
                          Pixels(1, 1, 1, 1, {0x00000000})}),
                   Frame({Fill(0, 0, 2, 1)})};
    MemoryFrameBuffer device(16, 16, 0, 16, 16);
    std::fill(device.memory.begin(), device.memory.end(), 0xFF000000u);
    ASSERT_TRUE(LoadAndPlay(spec, 2, 2, device));
    ExpectPixels(device, {
                             // A fill record brings the background back.
                             {2, 2, 0xFF000000u},
                             {3, 2, 0xFF000000u},
                             // An opaque colour fills directly.
                             {4, 2, 0xFF00FF00u},
                             {2, 3, CAnimationFile::BlendPixel(0xFF000000u, 0x80FF0000u)},
                             // A transparent pixel leaves the background.
                             {3, 3, 0xFF000000u},
                         });
}

TEST(AnimationFile, BlendingAnAreaWithNoColumnOnTheFrameMemoryDrawsNothing) {
    PlayModeGuard mode(1);
    struct Case {
        const char* name;
        int width, x;
    };
    // A 4-wide area at x=-10 covers columns -10..-7, and one at x=20 covers 20..23; neither
    // touches the 16 columns, yet both frames still take their syncs.
    const Case cases[] = {
        {"no columns at all", 0, 0},
        {"left of the frame memory", 4, -10},
        {"right of the frame memory", 4, 20},
    };
    for (const Case& c : cases) {
        AnimationSpec spec;
        spec.width = c.width;
        spec.height = 4;
        spec.frames = {Frame({Colour(0, 0, 4, 4, 0x80FF0000)}), Frame({Fill(0, 0, 4, 4)})};
        MemoryFrameBuffer device(16, 16, 0, 16, 16);
        std::fill(device.memory.begin(), device.memory.end(), 0xFF000000u);
        ASSERT_TRUE(LoadAndPlay(spec, c.x, 2, device)) << c.name;
        EXPECT_EQ(device.vsyncs, 2) << c.name;
        EXPECT_EQ(std::count(device.memory.begin(), device.memory.end(), 0xFF000000u),
                  std::ssize(device.memory))
            << c.name;
    }
}

TEST(AnimationFile, RecordsAreClippedToTheAreaAndTheFrameMemory) {
    PlayModeGuard mode(0);
    AnimationSpec spec;
    spec.width = 1000;
    spec.height = 1000;
    // Reaches past the right and bottom edges of a small frame memory and of the area.
    spec.frames = {Frame({Colour(1020, 0, 200, 3, 0xFFFFFFFF), Colour(0, 1000, 4, 4, 0xFFFFFFFF),
                          Colour(5, 5, 100, 100, 0xFF123456)})};
    MemoryFrameBuffer device(32, 32, 0, 32, 32);
    ASSERT_TRUE(LoadAndPlay(spec, 10, 10, device));
    ExpectPixels(device, {{31, 31, 0xFF123456u}, {14, 14, 0u}, {15, 15, 0xFF123456u}});
}

TEST(AnimationFile, NoFramesAndTheNullDevicePlayNothing) {
    MemoryFrameBuffer device(8, 8, 0, 8, 8);
    // A file with no frames loads but never waits for a sync.
    ASSERT_TRUE(LoadAndPlay({.frames = {}}, 0, 0, device));
    EXPECT_EQ(device.vsyncs, 0);

    // The null device has no vertical sync: a playback ends before its first frame.
    CNullFrameBuffer null;
    ASSERT_TRUE(null.Open(0, 0));
    ASSERT_TRUE(LoadAndPlay({.frames = {Frame({Colour(0, 0, 1, 1, 0xFFFFFFFF)})}}, 0, 0, null));
    EXPECT_EQ(null.m_pFrameMemory[0], 0u);
    null.Close();
}

TEST(AnimationFile, FirstFrameReadsBothFieldsIntoThePicture) {
    AnimationSpec spec;
    spec.interlaced = 1;
    spec.width = 4;
    spec.height = 4;
    spec.frames = {Frame({Colour(0, 0, 4, 2, 0xFF0000FF)}), Frame({Colour(0, 1, 4, 2, 0xFFFF0000)}),
                   Frame({Colour(0, 0, 4, 4, 0xFFFFFFFF)})};
    CAnimationFile file;
    std::vector<DWORD> picture;
    ASSERT_TRUE(file.ReadFirstFrameBytes(Build(spec), picture));
    ASSERT_EQ(picture.size(), 16u);
    EXPECT_EQ(picture[0], 0xFF0000FFu);
    EXPECT_EQ(picture[4], 0xFFFF0000u);
    EXPECT_EQ(picture[8], 0xFF0000FFu);
    EXPECT_EQ(picture[12], 0xFFFF0000u);
}

class AnimationOnBoard : public SimBoardTest {};

// The simulated board only advances when Tick is called, so playback runs on its own thread while
// this thread ticks.
TEST_F(AnimationOnBoard, PlaysIntoTheBoardsFrameMemory) {
    PlayModeGuard mode(0);
    AddBoard(Board(0, 0));
    Apply();
    CTrimova device;
    ASSERT_EQ(device.Open(0, 0), 1);
    auto sim = drv::SimOverlayBoardAt(0);
    AnimationSpec spec;
    spec.width = 16;
    spec.height = 8;
    spec.frames = {Frame({Colour(0, 0, 16, 8, 0xFF204060)}),
                   Frame({Pixels(2, 3, 2, 1, {0xFF0A0B0C, 0xFF0D0E0F})})};
    CAnimationFile file;
    ASSERT_TRUE(file.LoadBytes(Build(spec), 100, 50));
    // Set by the player thread so the tick loop stops once playback ends; the loop is capped at
    // 1000 ticks of 1 ms each.
    std::atomic<bool> done{false};
    std::thread player([&] {
        file.Play(device);
        done = true;
    });
    for (int i = 0; i < 1000 && !done; ++i) {
        sim->Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    player.join();
    ASSERT_TRUE(done);
    // The area's pixels land offset by the play position (100, 50). Column 116 lies just right of
    // the 16-wide area and stays 0.
    EXPECT_EQ(*device.GetPixelAddress(100, 50), 0xFF204060u);
    EXPECT_EQ(*device.GetPixelAddress(115, 57), 0xFF204060u);
    EXPECT_EQ(*device.GetPixelAddress(102, 53), 0xFF0A0B0Cu);
    EXPECT_EQ(*device.GetPixelAddress(103, 53), 0xFF0D0E0Fu);
    EXPECT_EQ(*device.GetPixelAddress(116, 50), 0u);
    device.Close();
}

}  // namespace
