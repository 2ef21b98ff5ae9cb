/*
 * Tests CNtv2 against FakeNtv2Card, an in-memory card that appends each driver call as a text line
 * to a shared Ntv2Log and counts its own destruction. This lets a test check both the call order
 * and that the device releases the card. Factory captures the log by reference and the card
 * settings by value, and builds a new fake on each call. The tests cover the code-to-field tables,
 * the open, output and close sequence, rejection of an absent or zero-sized card, and the probe
 * order between real devices.
 */
#include "devices/ntv2_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/device_probe.h"
#include "devices/digimix_device.h"
#include "device_frame.h"
#include "fake_digisuite_driver.h"

namespace {

struct Ntv2Log {
    std::vector<std::string> calls;
    int destroyed = 0;
};

class FakeNtv2Card : public INtv2Card {
public:
    FakeNtv2Card(Ntv2Log& log, bool present, int standard, int format, int rate, int w, int h)
        : m_log(log), m_present(present), m_standard(standard), m_format(format), m_rate(rate),
          m_w(w), m_h(h), m_memory(size_t(w > 0 ? w : 1) * (h > 0 ? h : 1)) {}
    ~FakeNtv2Card() override { ++m_log.destroyed; }
    bool closeWorks = true;

    bool Open(int n) override {
        m_log.calls.push_back("open " + std::to_string(n));
        return m_present;
    }
    DWORD* GetChannel1Base() override { return m_memory.data(); }
    int GetStandard() override { return m_standard; }
    int GetVideoFormat() override { return m_format; }
    int GetFrameRate() override { return m_rate; }
    void GetActiveFrameDimensions(int& w, int& h) override { w = m_w, h = m_h; }
    void SetPciAccessFrame(int c, int f) override { Log("pci", c, f); }
    void SetOutputFrame(int c, int f) override { Log("output", c, f); }
    void SetFrameBufferFormat(int c, int f) override { Log("format", c, f); }
    void EnableVerticalInterrupt() override { m_enabled = true; }
    void DisableVerticalInterrupt() override { m_enabled = false; }
    // The wait succeeds only while the interrupt is enabled, so WaitVSync's result follows whether
    // output is running.
    bool WaitForVerticalInterrupt() override { return m_enabled; }
    bool Close() override {
        m_log.calls.push_back("close");
        return closeWorks;
    }

private:
    void Log(const char* what, int c, int f) {
        m_log.calls.push_back(std::string(what) + " " + std::to_string(c) + " " + std::to_string(f));
    }
    Ntv2Log& m_log;
    bool m_present;
    int m_standard, m_format, m_rate, m_w, m_h;
    bool m_enabled = false;
    std::vector<DWORD> m_memory;
};

Ntv2CardFactory Factory(Ntv2Log& log, bool present, int standard = 2, int format = 9,
                        int rate = 3, int w = 720, int h = 486) {
    // The log is captured by reference, so it must outlive the device and every card the factory
    // makes.
    return [&log, present, standard, format, rate, w, h] {
        return std::make_unique<FakeNtv2Card>(log, present, standard, format, rate, w, h);
    };
}

TEST(Ntv2Codes, StandardFormatAndRateTables) {
    struct Case {
        int code = 0, standard = 0, scan = 0, rate = 0;
        double aspect = 0;
    };
    // Out-of-range codes leave the field as it was (the -1 sentinels below).
    const Case standards[] = {{0, 2}, {1, 2}, {2, 0}, {3, 1}, {4, -1}, {-1, -1}};
    // Codes 0 and 1 give standard 2, code 2 gives 0 and code 3 gives 1. Codes 4 and -1 keep the -1
    // preset.
    for (const Case& c : standards) {
        CNtv2 d;
        d.m_nStandard = -1;
        CNtv2::ApplyStandard(c.code, d);
        EXPECT_EQ(d.m_nStandard, c.standard) << c.code;
    }
    const Case formats[] = {{1, 0, 2, 0, 16.0 / 9}, {3, 0, 2, 0, 16.0 / 9}, {4, 0, 1, 0, 16.0 / 9},
                            {7, 0, 1, 0, 16.0 / 9}, {8, 0, 2, 0, 4.0 / 3},  {10, 0, 2, 0, 4.0 / 3},
                            {0, 0, -1, 0, -1},      {11, 0, -1, 0, -1}};
    // In the listed codes, 1 to 7 give 16:9 and 8 to 10 give 4:3, with scan mode 2 or 1 per code.
    // Codes 0 and 11 leave both scan mode and aspect at their -1 presets.
    for (const Case& c : formats) {
        CNtv2 d;
        d.m_nScanMode = -1;
        d.m_dAspect = -1;
        CNtv2::ApplyVideoFormat(c.code, d);
        EXPECT_EQ(d.m_nScanMode, c.scan) << c.code;
        EXPECT_DOUBLE_EQ(d.m_dAspect, c.aspect) << c.code;
    }
    const Case rates[] = {{1, 0, 0, 60}, {2, 0, 0, 60}, {3, 0, 0, 30}, {4, 0, 0, 30}, {5, 0, 0, 25},
                          {6, 0, 0, 24}, {7, 0, 0, 24}, {0, 0, 0, -1}, {8, 0, 0, -1}};
    // Codes 1 and 2 give 60, 3 and 4 give 30, 5 gives 25, and 6 and 7 give 24. Codes 0 and 8 keep
    // the preset.
    for (const Case& c : rates) {
        CNtv2 d;
        d.m_nFrameRate = -1;
        CNtv2::ApplyFrameRate(c.code, d);
        EXPECT_EQ(d.m_nFrameRate, c.rate) << c.code;
    }
}

TEST(Ntv2Device, OpenSetsUpChannelOneAndCloseHandsTheFrameBack) {
    Ntv2Log log;
    CNtv2 device(Factory(log, true, 0, 2, 5, 1920, 1080));
    ASSERT_EQ(device.Open(3, 4), 1);
    // Open(3, 4) still opens card 0 and programs channel 1 with PCI access frame 0 and output
    // frame 0 before setting the format.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"open 0", "pci 1 0", "output 1 0", "format 1 2"}));
    // Standard code 0 and rate code 5 map to device standard 2 and 25 frames, as the tables above
    // show.
    EXPECT_EQ(FrameOf(device), (DeviceFrame{1920, 1080, 1920, 1080, 2, 25}));
    EXPECT_NE(device.m_pFrameMemory, nullptr);
    EXPECT_EQ(device.WaitVSync(), 0);  // no interrupt while output is off
    device.StartOutput();
    EXPECT_EQ(device.WaitVSync(), 1);
    device.StopOutput();
    EXPECT_EQ(device.WaitVSync(), 0);
    EXPECT_EQ(device.Close(), 1);
    EXPECT_EQ(log.calls.back(), "close");
    // Close moves the PCI access frame to 1 just before closing the card, and then destroys the
    // card.
    EXPECT_EQ(log.calls[log.calls.size() - 2], "pci 1 1");
    EXPECT_EQ(log.destroyed, 1);
}

TEST(Ntv2Device, AnAbsentCardFailsSilentlyAndIsDeleted) {
    Ntv2Log log;
    CNtv2 device(Factory(log, false));
    // A card whose Open fails is destroyed at once. The second device opens, but its card reports
    // a 0 x 0 frame, so it is rejected and destroyed too.
    EXPECT_EQ(device.Open(0, 0), 0);
    EXPECT_EQ(log.destroyed, 1);
    Ntv2Log unmapped;
    CNtv2 blank(Factory(unmapped, true, 2, 9, 3, 0, 0));
    EXPECT_EQ(blank.Open(0, 0), 0);
    EXPECT_EQ(unmapped.destroyed, 1);
    EXPECT_EQ(CNtv2().Open(0, 0), 0);  // no card on this machine
}

// The fixed probe order with the real devices, each present or absent.
TEST(DeviceProbeOrder, RealDevicesPresentOrAbsent) {
    struct Case {
        bool digiMix, ntv2;
        int kind;
    };
    // DigiMix wins whenever its board is present. NTV2 is chosen only when DigiMix is absent, and
    // the null device only when neither is present.
    const Case cases[] = {{true, true, kDeviceKindDigiMix},
                          {true, false, kDeviceKindDigiMix},
                          {false, true, kDeviceKindNtv2},
                          {false, false, kDeviceKindNull}};
    for (const Case& c : cases) {
        std::vector<DWORD> memory(1024 * CDigiMix::kMemoryLines);
        Ntv2Log log;
        // The overlay entry has no factory, and none of these cases expects its kind.
        std::vector<DeviceProbeEntry> probe = {
            {kDeviceKindOverlay, "CTrimova", nullptr, true},
            {kDeviceKindDigiMix, "CDigiMix",
             [&] {
                 // The DigiMix fake always has a memory mapping, so only AddBoard decides whether
                 // a board exists.
                 auto driver = std::make_unique<FakeDigiSuiteDriver>();
                 driver->mapping = {memory.data(), 720, 576, 1024};
                 if (c.digiMix)
                     driver->AddBoard("SOFTWARE\\MATROX\\DIGISUITE\\DIGIMIX\\Device0", "D", 0, 0,
                                      "VE", "GFX");
                 return std::make_unique<CDigiMix>(std::move(driver));
             },
             false},
            {kDeviceKindNtv2, "CNtv2", [&] { return std::make_unique<CNtv2>(Factory(log, c.ntv2)); },
             false}};
        ProbedDevice probed = ProbeOutputDevice(probe, 0);
        EXPECT_EQ(probed.kind, c.kind) << c.digiMix << c.ntv2;
        // The chosen device is closed before memory and log go out of scope, because the factories
        // capture both by reference.
        CloseDevice(probed.device);
    }
    // Here neither exists: the default probe falls through to the null device.
    ProbedDevice fallback = ProbeOutputDevice(DefaultDeviceProbe(), 0);
    EXPECT_EQ(fallback.kind, kDeviceKindNull);
    CloseDevice(fallback.device);
}

}  // namespace
