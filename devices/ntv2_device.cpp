/*
 * Drives output through a card made by the factory. Open opens card 0, takes channel 1's frame
 * buffer as frame memory, and turns the card's standard, format and rate codes into the device
 * fields. Close moves host access to frame 1 and lets the card go. StartOutput and StopOutput
 * enable and disable the vertical interrupt that WaitVSync waits on.
 */
#include "devices/ntv2_device.h"

CNtv2::CNtv2(Ntv2CardFactory factory)
    : m_factory(factory ? std::move(factory) : Ntv2CardFactory(CreateSystemNtv2Card)) {}

CNtv2::~CNtv2() {
    if (m_bOpened) Close();
}

void CNtv2::ApplyStandard(int standard, CFrameBuffer& device) {
    switch (standard) {
    case 2: device.m_nStandard = 0; break;  // 525 lines
    case 3: device.m_nStandard = 1; break;  // 625 lines
    case 0:
    case 1: device.m_nStandard = 2; break;  // 1080 and 720 lines
    default: break;
    }
}

void CNtv2::ApplyVideoFormat(int format, CFrameBuffer& device) {
    // Formats 1-3 are 16:9 interlaced, 8-10 are 4:3 interlaced and 4-7 are 16:9 progressive. Any
    // other code leaves the aspect and scan mode as they were.
    if (format >= 1 && format <= 3) {
        device.m_dAspect = 16.0 / 9.0;
        device.m_nScanMode = 2;
    } else if (format >= 8 && format <= 10) {
        device.m_dAspect = 4.0 / 3.0;
        device.m_nScanMode = 2;
    } else if (format >= 4 && format <= 7) {
        device.m_dAspect = 16.0 / 9.0;
        device.m_nScanMode = 1;  // progressive
    }
}

void CNtv2::ApplyFrameRate(int rate, CFrameBuffer& device) {
    switch (rate) {
    case 3:
    case 4: device.m_nFrameRate = 30; break;
    case 5: device.m_nFrameRate = 25; break;
    case 6:
    case 7: device.m_nFrameRate = 24; break;
    case 1:
    case 2: device.m_nFrameRate = 60; break;
    default: break;
    }
}

int CNtv2::Open(int, int) {
    // A second Open reports success without making another card.
    if (m_bOpened) return 1;
    m_card = m_factory();
    // A null card from the factory and a card that fails to open end the same way: no card is kept
    // and 0 is returned.
    if (!m_card || !m_card->Open(0)) {
        m_card.reset();
        return 0;
    }
    int width = 0, height = 0;
    m_card->GetActiveFrameDimensions(width, height);
    DWORD* base = m_card->GetChannel1Base();
    // A card that maps no frame buffer cannot be written.
    if (!base || width <= 0 || height <= 0) {
        m_card->Close();
        m_card.reset();
        return 0;
    }
    m_pFrameMemory = base;
    ApplyStandard(m_card->GetStandard(), *this);
    ApplyVideoFormat(m_card->GetVideoFormat(), *this);
    ApplyFrameRate(m_card->GetFrameRate(), *this);
    // The pitch is taken as the active width, so rows are packed. For example, 1920x1080 gives
    // pitch 1920 and 1080 lines.
    m_nWidth = m_nPitch = width;
    m_nHeight = m_nLines = height;
    // Frame 0 is both the frame the host writes and the frame the card outputs, so writes go to
    // the frame being output.
    m_card->SetPciAccessFrame(kChannel, 0);
    m_card->SetOutputFrame(kChannel, 0);
    m_card->SetFrameBufferFormat(kChannel, kFrameBufferFormat);
    m_bOpened = 1;
    return 1;
}

int CNtv2::Close() {
    if (m_bOpened && m_card) {
        // If the card will not close, m_card, the open flag and the frame memory stay as they
        // were, and Close returns 0.
        m_card->SetPciAccessFrame(kChannel, 1);
        if (m_card->Close()) {
            m_card.reset();
            m_bOpened = 0;
            m_pFrameMemory = nullptr;
        }
    }
    return !m_bOpened;
}

int CNtv2::StartOutput() {
    if (m_card) m_card->EnableVerticalInterrupt();
    m_bOutputRunning = 1;
    return 1;
}

void CNtv2::StopOutput() {
    if (m_card) m_card->DisableVerticalInterrupt();
    m_bOutputRunning = 0;
}

// Returns 1 only when the interrupt came within kInterruptWaitMs. Without a card it returns 0 at
// once.
int CNtv2::WaitVSync() { return m_card && m_card->WaitForVerticalInterrupt() ? 1 : 0; }

// Runs one enable, wait and disable cycle. It returns 1 whether or not the interrupt came, and it
// ends with m_bOutputRunning at 0.
int CNtv2::SyncOnce() {
    StartOutput();
    ResetVSync();
    WaitVSync();
    StopOutput();
    return 1;
}
