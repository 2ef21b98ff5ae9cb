/*
 * Provides the machine's kit as a card that never opens, so the device that uses it stays closed
 * and keeps no card.
 */
#include "devices/ntv2_card.h"

namespace {

class NoNtv2Card final : public INtv2Card {
public:
    bool Open(int) override { return false; }
    // With no card, these answers are a null base, standard -1 and zero sizes, and Open rejects a
    // null base or a zero size.
    DWORD* GetChannel1Base() override { return nullptr; }
    int GetStandard() override { return -1; }
    int GetVideoFormat() override { return 0; }
    int GetFrameRate() override { return 0; }
    void GetActiveFrameDimensions(int& width, int& height) override { width = height = 0; }
    void SetPciAccessFrame(int, int) override {}
    void SetOutputFrame(int, int) override {}
    void SetFrameBufferFormat(int, int) override {}
    void EnableVerticalInterrupt() override {}
    void DisableVerticalInterrupt() override {}
    bool WaitForVerticalInterrupt() override { return false; }
    // Close reports success, so a device holding this card can always finish closing.
    bool Close() override { return true; }
};

}  // namespace

std::unique_ptr<INtv2Card> CreateSystemNtv2Card() { return std::make_unique<NoNtv2Card>(); }
