// What the NTV2 output device needs of the card vendor's client kit: card 0 opened, channel
// 1's frame buffer mapped, the card's standard, format and rate, the channel's frames and
// the vertical interrupt. No NTV2 card exists on Linux here: the system kit opens nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

using DWORD = uint32_t;

class INtv2Card {
public:
    static constexpr int kInterruptWaitMs = 42;

    virtual ~INtv2Card() = default;
    // Card n ("\\.\hdntv<n>" or "\\.\sdntv<n>") with its vertical-interrupt event, without
    // the kit's own error box.
    virtual bool Open(int cardNumber) = 0;
    virtual DWORD* GetChannel1Base() = 0;
    // 0 1080 lines, 1 720 lines, 2 525 lines, 3 625 lines.
    virtual int GetStandard() = 0;
    // 1 to 10.
    virtual int GetVideoFormat() = 0;
    // 1 to 7.
    virtual int GetFrameRate() = 0;
    virtual void GetActiveFrameDimensions(int& width, int& height) = 0;
    virtual void SetPciAccessFrame(int channel, int frame) = 0;
    virtual void SetOutputFrame(int channel, int frame) = 0;
    virtual void SetFrameBufferFormat(int channel, int format) = 0;
    virtual void EnableVerticalInterrupt() = 0;
    virtual void DisableVerticalInterrupt() = 0;
    // Whether the interrupt came within kInterruptWaitMs.
    virtual bool WaitForVerticalInterrupt() = 0;
    // Unmaps and closes; false when the card would not close.
    virtual bool Close() = 0;
};

using Ntv2CardFactory = std::function<std::unique_ptr<INtv2Card>()>;

// The machine's kit: no card opens here.
std::unique_ptr<INtv2Card> CreateSystemNtv2Card();
