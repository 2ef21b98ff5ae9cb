/*
 * Drives CDigiMix through an in-memory driver. The tests cover finding a board's registry key,
 * opening the effects, graphics and clock devices and issuing their requests in order, and undoing
 * every step when one fails. They also check the byte layout of board copy requests, field waits
 * with stopping, and the positions in the scroll ring. The fixture maps 1024-wide memory of
 * kMemoryLines lines as a 720x576 frame and registers one board with backplane 2, connector 1 and
 * devices VE0 and GFX0. Message box texts are collected so that reported invalid keys can be
 * compared.
 */
#include "devices/digimix_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "device_frame.h"
#include "fake_digisuite_driver.h"

namespace {

// The three registry roots searched for boards; a board key is one of these with a number
// appended.
const std::string kDigiMix = "SOFTWARE\\MATROX\\DIGISUITE\\DIGIMIX\\Device";
const std::string kLite = "SOFTWARE\\MATROX\\DIGISUITE\\DIGISUITELITE\\Device";
const std::string kDtv = "SOFTWARE\\MATROX\\DIGISUITE\\DIGISUITEDTV\\Device";

struct Messages {
    std::vector<std::string> texts;
    // The callback captures this, so Messages must outlive the device. Declaring messages before
    // device makes the device be destroyed first.
    CDigiMix::MessageBox Box() {
        return [this](const std::string& title, const std::string& text) {
            EXPECT_EQ(title, "DEVICE SELECTION ERROR");
            texts.push_back(text);
        };
    }
};

class DigiMixTest : public ::testing::Test {
protected:
    // The driver is moved into the device, so the test keeps a raw pointer to it. Running SetUp
    // again replaces the device, which gives a fresh fake and memory.
    void SetUp() override {
        auto driver = std::make_unique<FakeDigiSuiteDriver>();
        fake = driver.get();
        memory.assign(1024 * CDigiMix::kMemoryLines, 0);
        fake->mapping = {memory.data(), 720, 576, 1024};
        fake->AddBoard(kDigiMix + "0", "DigiMix", 2, 1, "VE0", "GFX0");
        device = std::make_unique<CDigiMix>(std::move(driver), messages.Box());
    }
    void TearDown() override { device.reset(); }

    std::vector<DWORD> memory;
    FakeDigiSuiteDriver* fake = nullptr;
    Messages messages;
    std::unique_ptr<CDigiMix> device;
};

// Shows three keys rejected with a message: one lacking BACKPLANE, one lacking Name and one
// lacking CONNECTOR. The Lite key 4 has all three values but no device names, and it is skipped
// without a message. The DTV key 7 is the first complete key and wins over key 8. Its backplane 3
// selects both the clock device path and the backplane settings key that holds the video standard.
// Backplane 9 has no such key, so reading it gives kNoVideoStandard.
TEST_F(DigiMixTest, KeysAreSearchedInOrderAndInvalidOnesReportedAndSkipped) {
    fake->keys.clear();
    fake->Set(kDigiMix + "3", "Name", std::string("No backplane"));
    fake->Set(kDigiMix + "31", "BACKPLANE", uint32_t{1});  // no name
    fake->Set(kLite + "0", "Name", std::string("No connector"));
    fake->Set(kLite + "0", "BACKPLANE", uint32_t{1});
    fake->Set(kLite + "4", "Name", std::string("No devices"));
    fake->Set(kLite + "4", "BACKPLANE", uint32_t{1});
    fake->Set(kLite + "4", "CONNECTOR", uint32_t{0});
    fake->AddBoard(kDtv + "7", "DTV", 3, 2, "VideoFx3", "Graphic3");
    fake->AddBoard(kDtv + "8", "Later", 4, 2, "VideoFx4", "Graphic4");
    fake->Set("SOFTWARE\\MOVIE2\\Backplane3\\Settings", "VideoStandard", uint32_t{1});
    ASSERT_TRUE(device->FindBoard());
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{
                  "Invalid BACKPLANE for the following device:\n" + kDigiMix + "3",
                  "Invalid NAME for the following device:\n" + kDigiMix + "31",
                  "Invalid CONNECTOR for the following device:\n" + kLite + "0"}));
    EXPECT_EQ(device->GetName(), "DTV");
    EXPECT_EQ(device->GetEffectsDevicePath(), R"(\\.\VideoFx3)");
    EXPECT_EQ(device->GetGraphicsDevicePath(), R"(\\.\Graphic3)");
    EXPECT_EQ(device->GetClockDevicePath(), R"(\\.\DigiSuiteSystemClock3)");
    EXPECT_EQ(device->GetBackplane(), 3);
    EXPECT_EQ(device->GetConnector(), 2);
    EXPECT_EQ(device->GetVideoStandard(), 1u);
    EXPECT_EQ(device->ReadVideoStandard(9), CDigiMix::kNoVideoStandard);
}

TEST_F(DigiMixTest, OpenTalksToTheThreeDevicesInOrderAndTakesTheMappedGeometry) {
    // The arguments 5 and 7 do not change which board is used; the board comes from the registry
    // key found in SetUp.
    ASSERT_EQ(device->Open(5, 7), 1);
    EXPECT_EQ(fake->opened, (std::vector<std::string>{R"(\\.\VE0)", R"(\\.\GFX0)",
                                                     R"(\\.\DigiSuiteSystemClock2)"}));
    EXPECT_EQ(fake->Codes(), (std::vector<uint32_t>{CDigiMix::kSetup, CDigiMix::kMapMemory,
                                                   CDigiMix::kFieldCounter, CDigiMix::kFirstField}));
    // The setup input is the connector 1 and then the backplane 2, each as a little-endian 32-bit
    // value.
    EXPECT_EQ(fake->RequestsOf(CDigiMix::kSetup)[0].in,
              (std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0, 0}));  // connector, backplane
    EXPECT_EQ(fake->RequestsOf(CDigiMix::kMapMemory)[0].in.size(), 20u);
    EXPECT_EQ(device->m_pFrameMemory, memory.data());
    // Width, height and pitch come from the mapping record the fake returns. Standard 1 and 25
    // frames/s are the PAL values.
    EXPECT_EQ(FrameOf(*device), (DeviceFrame{720, 576, 1024, 1365, 1, 25}));
    EXPECT_EQ(device->m_nScanMode, 2);
    EXPECT_DOUBLE_EQ(device->m_dAspect, 4.0 / 3.0);

    EXPECT_EQ(device->Close(), 1);
    const auto codes = fake->Codes();
    // Closing must finish by unmapping the memory and releasing the field counter, and must close
    // every device it opened.
    EXPECT_EQ(std::vector<uint32_t>(codes.end() - 2, codes.end()),
              (std::vector<uint32_t>{CDigiMix::kUnmapMemory, CDigiMix::kReleaseCounter}));
    EXPECT_EQ(fake->closed, fake->opened);
    EXPECT_FALSE(device->m_bOpened);
}

TEST_F(DigiMixTest, AFailedStepClosesWhatWasOpened) {
    struct Case {
        const char* name;
        std::function<void(FakeDigiSuiteDriver&)> spoil;
        int opened;
        bool unmapped;
    };
    const Case cases[] = {
        {"no key", [](auto& f) { f.keys.clear(); }, 0, false},
        {"effects device", [](auto& f) { f.missingDevices.insert(R"(\\.\VE0)"); }, 0, false},
        {"setup refused", [](auto& f) { f.refused.insert(CDigiMix::kSetup); }, 1, false},
        {"graphics device", [](auto& f) { f.missingDevices.insert(R"(\\.\GFX0)"); }, 1, false},
        {"map refused", [](auto& f) { f.refused.insert(CDigiMix::kMapMemory); }, 2, false},
        {"no memory", [](auto& f) { f.mapping.memory = nullptr; }, 2, true},
        {"frame over the ring", [](auto& f) { f.mapping.height = 700; }, 2, true},
        {"clock device",
         [](auto& f) { f.missingDevices.insert(R"(\\.\DigiSuiteSystemClock2)"); }, 2, true},
        {"no counter", [](auto& f) { f.refused.insert(CDigiMix::kFieldCounter); }, 3, true},
        {"no first field", [](auto& f) { f.sendFirstField = false; }, 3, true},
    };
    // Each case calls SetUp again so that a fresh fake takes exactly one fault. The opened count
    // is how many devices opened before the failing step. Unmapping is expected only once the map
    // request itself succeeded: it happens when the returned pointer is null, the frame is taller
    // than the ring (height 700), or a later step fails.
    for (const Case& c : cases) {
        SetUp();
        c.spoil(*fake);
        EXPECT_EQ(device->Open(0, 0), 0) << c.name;
        EXPECT_FALSE(device->m_bOpened) << c.name;
        EXPECT_EQ(fake->opened.size(), size_t(c.opened)) << c.name;
        EXPECT_EQ(fake->closed, fake->opened) << c.name;
        EXPECT_EQ(fake->RequestsOf(CDigiMix::kUnmapMemory).size(), c.unmapped ? 1u : 0u) << c.name;
        EXPECT_EQ(device->m_pFrameMemory, nullptr) << c.name;
    }
}

TEST(DigiMixRequests, CopyRequestBytes) {
    // The arguments are 10, 700, 64, 32, 20 and 100. The expected bytes are 24 zeros followed by
    // six little-endian 32-bit values: 20 and 100, then 84 = 20 + 64 and 132 = 100 + 32, then 300
    // and -10.
    const auto request = CDigiMix::MakeCopyRequest(10, 700, 64, 32, 20, 100);
    std::vector<uint8_t> want(24, 0);
    for (int32_t v : {20, 100, 84, 132, 300, -10})
        for (int i = 0; i < 4; ++i) want.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    EXPECT_EQ(std::vector<uint8_t>(request.begin(), request.end()), want);
}

TEST_F(DigiMixTest, PanningCopiesAndStatusGoThroughTheDriver) {
    ASSERT_EQ(device->Open(0, 0), 1);
    // Only the second argument, 7, reaches the display start request.
    device->SetDisplayStart(99, 7);
    device->CopyRectAlt(0, 684, 720, 576, 0, 0);
    device->CopyRect(1, 2, 3, 4, 5, 6);  // no plain copy on this board
    EXPECT_EQ(fake->RequestsOf(CDigiMix::kDisplayStart)[0].in,
              (std::vector<uint8_t>{7, 0, 0, 0}));
    const auto copies = fake->RequestsOf(CDigiMix::kBoardCopy);
    ASSERT_EQ(copies.size(), 1u);
    const auto want = CDigiMix::MakeCopyRequest(0, 684, 720, 576, 0, 0);
    EXPECT_EQ(copies[0].in, std::vector<uint8_t>(want.begin(), want.end()));
    fake->fieldCounter = 40;
    // The status is the driver's field counter plus one, so 40 gives 41.
    EXPECT_EQ(device->GetStatus(), 41);
}

TEST_F(DigiMixTest, WaitsReturnTheOutputStateAndStopReleasesAWaiter) {
    ASSERT_EQ(device->Open(0, 0), 1);
    device->StartOutput();
    // Raises three fields a few milliseconds apart so that the wait below has fields to end on
    // while output runs.
    std::thread fields([this] {
        for (int i = 0; i < 3; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            fake->Field();
        }
    });
    EXPECT_EQ(device->WaitVSync(), 1);
    fields.join();
    // Clears the fields counted during the first wait so they do not end the next waits at once.
    device->ResetVSync();  // the fields that came meanwhile
    std::thread stopper([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        device->StopOutput();
    });
    // A wait may also end by its own bound while the stopper is not yet scheduled; that one
    // still answers 1. The wait the stop ends answers 0.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int running = 1;
    while (running == 1 && std::chrono::steady_clock::now() < deadline)
        running = device->WaitVSync();
    EXPECT_EQ(running, 0);
    stopper.join();
    // Waiting arms the next-field request once for all waits, and stopping issues one stop request
    // that drops the fake's stored signal.
    EXPECT_EQ(fake->RequestsOf(CDigiMix::kNextField).size(), 1u);
    EXPECT_EQ(fake->RequestsOf(CDigiMix::kStopFields).size(), 1u);
    // SyncOnce still answers 1 after output has stopped.
    EXPECT_EQ(device->SyncOnce(), 1);
}

TEST_F(DigiMixTest, ScrollRingPositionsAndSpace) {
    ASSERT_EQ(device->Open(0, 0), 1);
    struct Case {
        int direction, length, pos;
        ScrollPoint write;
        int space;
    };
    // Direction 0 writes at x 0 and y = 684 + (length + 576) % 680, with space 680 - 576 + pos -
    // length. For length 200 and pos 150 that gives y = 684 + 96 = 780 and space 104 + 150 - 200 =
    // 54. Direction 1 writes at x = length % 512 and y 684, with space 256 + pos - length. For
    // length 700 and pos 600 that gives x 188 and space 156.
    const Case cases[] = {
        {0, 0, 0, {0, 684 + 576}, 680 - 576},
        {0, 200, 150, {0, 684 + (200 + 576) % 680}, 680 - 576 + 150 - 200},
        {1, 0, 0, {0, 684}, 256},
        {1, 700, 600, {700 % 512, 684}, 256 + 600 - 700},
    };
    for (const Case& c : cases) {
        device->m_nScrollDir = c.direction;
        device->m_nScrollLength = c.length;
        device->m_nScrollPos = c.pos;
        ScrollPoint p;
        device->GetScrollWritePos(&p);
        EXPECT_EQ(p.x, c.write.x);
        EXPECT_EQ(p.y, c.write.y);
        EXPECT_EQ(device->GetScrollSpace(), c.space);
    }
}

TEST_F(DigiMixTest, ARollCopiesThePictureIntoTheRingAndMovesFieldByField) {
    ASSERT_EQ(device->Open(0, 0), 1);
    // Starting a roll first issues a board copy equal to MakeCopyRequest(0, 684, 720, 576, 0, 0),
    // before any field is raised.
    device->StartScroll(0);
    // The picture on air went into the ring first.
    auto copies = fake->RequestsOf(CDigiMix::kBoardCopy);
    ASSERT_GE(copies.size(), 1u);
    const auto first = CDigiMix::MakeCopyRequest(0, 684, 720, 576, 0, 0);
    EXPECT_EQ(copies[0].in, std::vector<uint8_t>(first.begin(), first.end()));
    device->m_nScrollLength = 40;
    // A speed of 4 with length 40 lets the position reach exactly 40 in whole steps; the final
    // check expects no overshoot.
    device->SetScrollSpeed(4, 0);
    device->ResumeScroll();
    // Fields until the roll has arrived, however slowly the scroll thread is scheduled.
    for (int i = 0; i < 5000 && device->GetScrollPosition() < 40; ++i) {
        fake->Field();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    device->StopScroll();
    EXPECT_EQ(device->GetScrollPosition(), 40);
    // After the roll arrives the remaining length is 0, while the position stays at 40.
    EXPECT_EQ(device->GetScrollLength(), 0);
    // Every pan is to an even line for these even steps.
    for (const auto& r : fake->RequestsOf(CDigiMix::kDisplayStart))
        EXPECT_EQ(r.in, (std::vector<uint8_t>{0, 0, 0, 0}));
    device->Close();
}

}  // namespace
