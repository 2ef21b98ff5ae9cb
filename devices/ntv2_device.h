// The output device on an NTV2 SDI card (device kind 3): channel 1's frame buffer is the
// frame memory, paced by the card's vertical interrupt. No panning, no on-board copy and no
// scroll ring.
#pragma once

#include <memory>

#include "devices/frame_buffer.h"
#include "devices/ntv2_card.h"

class CNtv2 : public CFrameBuffer {
public:
    static constexpr int kChannel = 1;
    static constexpr int kFrameBufferFormat = 2;

    // The machine's kit unless a factory is given.
    explicit CNtv2(Ntv2CardFactory factory = nullptr);
    ~CNtv2() override;

    const char* GetClassName() const override { return "CNtv2"; }

    // Both arguments are ignored: card 0 is opened.
    int Open(int boardIndex, int reserved) override;
    // Answers whether the device is closed now (a card that would not close stays open).
    int Close() override;
    int StartOutput() override;
    void StopOutput() override;
    int WaitVSync() override;
    void ResetVSync() override {}
    int GetStatus() override { return 0; }
    int SyncOnce() override;
    void SetDisplayStart(int, int) override {}
    void CopyRect(int, int, int, int, int, int) override {}
    void CopyRectAlt(int, int, int, int, int, int) override {}
    void WriteRect(int, int, int, int, int, int, int, const DWORD*) override {}

    // The card's codes in the device's terms; nothing is changed for a code outside them.
    static void ApplyStandard(int standard, CFrameBuffer& device);
    static void ApplyVideoFormat(int format, CFrameBuffer& device);
    static void ApplyFrameRate(int rate, CFrameBuffer& device);

private:
    Ntv2CardFactory m_factory;
    std::unique_ptr<INtv2Card> m_card;
};
