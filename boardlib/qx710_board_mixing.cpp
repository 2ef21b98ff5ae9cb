// Scan-out start, fade, mix and key registers, input routing, capture and event waits.
#include <algorithm>
#include <cstring>

#include "boardlib/qx710_board.h"
#include "boardlib/qx710_codes.h"
#include "platform/drivers/capture_control_codes.h"

namespace drv = platform::drivers;
using namespace qx710;

// On DMA boards x is only masked to 11 bits; otherwise x is wrapped into [0, wrap), with the wrap
// at 2048 or 1024 per page, and the double modulo makes negatives come out positive: x = -5 with
// wrap 1024 gives ((-5 % 1024) + 1024) % 1024 = 1019. y keeps 10 bits in the upper half. Without a
// port nothing is written.
void CQX710Board::SetDisplayStart(int page, int x, int y) {
    if (!m_port) return;
    page = page ? 1 : 0;
    uint32_t wx;
    if (IsDmaBoard()) {
        wx = static_cast<uint32_t>(x) & 0x7FF;
    } else {
        int wrap = m_wrap2048[page] ? 2048 : 1024;
        wx = static_cast<uint32_t>(((x % wrap) + wrap) % wrap);
    }
    Write(kRegDisplayStart[page], wx | (static_cast<uint32_t>(y) & 0x3FF) << 16);
}

// Reads back x from the low 16 bits and y from the high 16 bits; without a port both read as 0,
// and a null out-pointer is skipped.
void CQX710Board::GetDisplayStart(int page, int* x, int* y) {
    uint32_t v = m_port ? Read(kRegDisplayStart[page ? 1 : 0]) : 0;
    if (x) *x = static_cast<int>(v & 0xFFFF);
    if (y) *y = static_cast<int>(v >> 16);
}

bool CQX710Board::WaitEvent(int index) {
    // Only the four events 0..3 exist; any other index and a timeout both give false.
    if (index < 0 || index > 3) return false;
    return drv::WaitForEvent(m_events[index], kEventTimeoutMs);
}

// Stops at the first timed-out frame; n of zero or less returns true without waiting.
bool CQX710Board::WaitFrames(int n) {
    for (int i = 0; i < n; ++i)
        if (!WaitEvent(0)) return false;
    return true;
}

// Bit 24 of word 1 of the control block (DMA entry 0) holds the field; 0 when that block is not
// mapped.
int CQX710Board::GetCurrentField() {
    auto* control = static_cast<uint32_t*>(m_dma[0].pointer);
    if (!control) return 0;
    // The driver flips the bit from its interrupt: read it as the device wrote it.
    return (__atomic_load_n(&control[1], __ATOMIC_RELAXED) >> 24) & 1;
}

void CQX710Board::SetScrollOffset(int x, int y) {
    if (!m_port) return;
    // Both offsets are written negated: x = 3 becomes 0xFFFFFFFD, masked to 10 bits = 1021; y's
    // negation is kept to the 10 bits 16..25 by the 0x3FFFFFF mask.
    uint32_t ux = static_cast<uint32_t>(-x), uy = static_cast<uint32_t>(-y);
    Write(kRegScroll, ((uy << 16) & 0x3FFFFFF) | (ux & 0x3FF));
}

void CQX710Board::SetFadeLevel(int page, int level) {
    if (!m_port) return;
    level = std::clamp(level, 0, 255);
    // In dual mix the mix register is left alone and only the fade byte changes; otherwise level
    // 255 is written as 511, setting all nine bits of the field.
    if (!m_out.dualMix) WriteMasked(kRegMix[page == 1 ? 1 : 0], 0x1FF, level == 255 ? 511u : static_cast<uint32_t>(level));
    SetFadeByte(page, level);
}

void CQX710Board::SetFadeByte(int page, int level) {
    if (!m_port) return;
    // Page 1 uses bits 16..23 of the fade/key register; any other page uses bits 0..7.
    int shift = page == 1 ? 16 : 0;
    WriteMasked(kRegFadeKey, 0xFFu << shift, static_cast<uint32_t>(level & 0xFF) << shift);
}

void CQX710Board::SetKeySource(int page, int source) {
    if (!m_port) return;
    // Sources 0, 1, 2 are written as 0, 2, 1 into a 2-bit field at bit 12 (page 0) or 28 (page 1);
    // other sources are ignored.
    static constexpr uint32_t kValues[3] = {0, 2, 1};
    if (source < 0 || source > 2) return;
    int shift = page == 1 ? 28 : 12;
    WriteMasked(kRegFadeKey, 3u << shift, kValues[source] << shift);
}

void CQX710Board::SetMixMode(int page, int mode) {
    if (!m_port) return;
    // Only this page's mode is stored; the whole mixer is then recomputed from the saved output
    // settings, with the keyer on only for input 3 and digital keyer set.
    m_out.mix[page == 0 ? 0 : 1] = mode;
    bool keyer = m_in.input == 3 && m_out.digitalKeyer;
    UpdateMixer(keyer, m_out.dualMix, m_out.superimpose, m_out.mix[0], m_out.mix[1]);
}

void CQX710Board::UpdateMixer(bool keyerOn, bool dualMix, bool superimpose, int programMode, int previewMode) {
    if (!m_port) return;
    // With the keyer or dual mix on, the caller's modes are overridden: program becomes 1 only for
    // superimpose without the keyer, and dual mix forces preview to 1. Example: dual mix, no
    // keyer, superimpose gives program 1, preview 1, control field 1.
    if (keyerOn || dualMix) {
        programMode = (!keyerOn && superimpose) ? 1 : 0;
        if (dualMix) previewMode = 1;
    }
    WriteBit(kRegMix[0], 23, programMode == 1);
    WriteBit(kRegMix[1], 23, previewMode == 1);
    uint32_t control = 0;
    // Control field (bits 2..3) is 0 without the mix-control capability, 3 outside dual mix, else
    // 1 only when no keyer and program mode 1.
    if (HasCap(kCapMixControl)) control = !dualMix ? 3 : (!keyerOn && programMode == 1 ? 1 : 0);
    WriteMasked(kRegMixControl, 0x0C, control << 2);
}

// Writes fixed field values for both mix registers, the key nibbles and the dual key register;
// dual on replaces all four, and program B on top changes two of them again.
void CQX710Board::SetKeyWindow(bool dualOn, bool programBOnTop) {
    if (!m_port) return;
    uint32_t r16 = 0x14000, r20 = 0x28000, r24 = 0x0D000C00, r28 = 0;
    if (dualOn) {
        r16 = 0x3FC000, r20 = 0x294000, r24 = 0x01000100, r28 = 0x80000000u;
        if (programBOnTop) r20 = 0x168000, r24 = 0x04000400;
    }
    WriteMasked(kRegMix[0], 0x3FC000, r16);
    WriteMasked(kRegMix[1], 0x3FC000, r20);
    WriteMasked(kRegFadeKey, 0x0F000F00, r24);
    Write(kRegDualKey, r28);
}

void CQX710Board::SetKeyEnable(bool keyerOn, bool digitalInput) {
    if (!m_port) return;
    // Bit 31 is set for every non-digital input; bit 27 follows the keyer.
    WriteBit(kRegKeyEnable, 31, !digitalInput);
    WriteBit(kRegKeyEnable, 27, keyerOn);
}

void CQX710Board::SetHSync(int page, int v) {
    if (!m_port) return;
    WriteMasked(kRegSync[page == 1 ? 1 : 0], 0x1FF, static_cast<uint32_t>(v));
}

void CQX710Board::SetKeyDelay(int page, int v, bool plus12) {
    if (!m_port) return;
    // The delay goes in bits 16..24; plus12 adds 12 before shifting.
    WriteMasked(kRegSync[page == 1 ? 1 : 0], 0x1FF0000, static_cast<uint32_t>(plus12 ? v + 12 : v) << 16);
}

void CQX710Board::SetKeyPhase(int page, int phase) {
    if (!m_port) return;
    // Phase -3..3 maps to 0..12 in steps of 2, e.g. phase 1 gives 8; values outside are clamped.
    int c = std::clamp((phase + 3) * 2, 0, 12);
    int shift = page == 1 ? 16 : 0;
    WriteMasked(kRegKeyPhase, 0xFFu << shift, static_cast<uint32_t>(c) << shift);
}

void CQX710Board::SetVSync(int standard, int line) {
    if (!m_port) return;
    // Standard 1 uses the upper 16 bits, any other standard the lower 16.
    int shift = standard == 1 ? 16 : 0;
    WriteMasked(kRegVSync, 0xFFFFu << shift, static_cast<uint32_t>(line & 0xFFFF) << shift);
}

void CQX710Board::SetMixControl(int v) {
    if (m_port) WriteMasked(kRegMixControl, 0x0C, static_cast<uint32_t>(v) << 2);
}

void CQX710Board::SetReg72Bit31(bool on) {
    if (m_port) WriteBit(kRegReg72, 31, on);
}

void CQX710Board::SetStandardRegister(int standard) {
    if (m_port) WriteBit(kRegStandard, 31, standard == 1);
}

void CQX710Board::SetInputType(int input) {
    if (!m_port || input < 0 || input > 3) return;
    // Inputs 0..3 each set one bit in the 0xFC field; the decoder chip is switched to the same
    // input.
    static constexpr uint32_t kTypes[4] = {64, 16, 4, 128};
    WriteMasked(kRegInputType, 0xFC, kTypes[input]);
    m_chips[kChipDecoder]->SetDecoderInput(input);
}

void CQX710Board::SetOutputMode(int mode) {
    if (!m_port) return;
    CIicDevice& sync = *m_chips[kChipSync];
    CIicDevice& decoder = *m_chips[kChipDecoder];
    uint32_t routing = 4;
    // Each mode pairs a sync register 2 value with a routing value written to bits 26..28; an
    // unknown mode returns before any write.
    switch (mode) {
        case 0:
            sync.SetReg(2, 192);
            routing = 4;
            break;
        case 1:
            decoder.SetReg132High(1, 3);  // high nibble 7
            sync.SetReg(2, 194);
            routing = 0;
            break;
        case 2:
            sync.SetReg(2, 199);
            routing = 2;
            break;
        case 3:
            decoder.SetReg132High(3, 1);  // high nibble 13
            sync.SetReg(2, 194);
            routing = 3;
            break;
        default:
            return;
    }
    WriteMasked(kRegStandard, 0x1C000000, routing << 26);
}

void CQX710Board::SetOutputRouting(int input, int source, int select) {
    if (!m_port) return;
    m_genlockSource = source;
    // Mode 0 for input 3, any non-zero genlock source or select 0; otherwise input + 1. The source
    // is kept so EndCapture can restore bit 29.
    int mode = (input == 3 || source != 0 || select == 0) ? 0 : input + 1;
    // The encoders follow the genlock source; the sync device restarts on it.
    for (int c = kChipProgramA; c <= kChipPreviewB; ++c) {
        // Preview encoders are skipped without the preview pair; this relies on their indices
        // following the program ones.
        if (c >= kChipPreviewA && !HasCap(kCapPreviewPair)) break;
        m_chips[c]->SetEncoderOutput(source != 0);
    }
    m_chips[kChipSync]->PulseReg14(source != 0 ? 1 : 0);
    WriteBit(kRegStandard, 29, source == 0);
    SetOutputMode(mode);
}

void CQX710Board::StartCapture(bool flag) {
    if (!m_port) return;
    // Sets control bit 29; with flag, standard bit 29 is cleared until EndCapture.
    WriteBit(kRegControl, 29, true);
    if (flag) WriteBit(kRegStandard, 29, false);
}

void CQX710Board::EndCapture(bool flag) {
    if (!m_port) return;
    WriteBit(kRegControl, 29, false);
    // With flag, standard bit 29 is set again only when the saved genlock source is 0.
    if (flag) WriteBit(kRegStandard, 29, m_genlockSource == 0);
}

size_t CQX710Board::CaptureBytes(bool frame) const {
    // A frame is m_height lines, a field half that; 4 bytes per pixel.
    return static_cast<size_t>(frame ? m_height : m_height / 2) * drv::kCaptureLinePixels * 4;
}

bool CQX710Board::ReadCapture(uint32_t* buffer, bool frame) {
    if (!m_opened || !buffer) return false;
    // Waits at most 60 ms; on timeout capture is restarted (end then start, without flag) and
    // nothing is copied.
    if (!drv::WaitForEvent(m_events[0], 60)) {
        EndCapture(false);
        StartCapture(false);
        return false;
    }
    // Frame mode sets bits 28..29 of the capture mode register; nothing here clears them.
    if (frame) WriteMasked(kRegCaptureMode, 0x30000000, 0x30000000);
    const int lines = frame ? m_height : m_height / 2;
    // Lines are read from the capture buffer (DMA entry 3) at a fixed offset and stride; the
    // caller's buffer must hold CaptureBytes(frame).
    const auto* source = static_cast<const uint8_t*>(m_dma[3].pointer) + drv::kCaptureLineOffset;
    for (int line = 0; line < lines; ++line)
        std::memcpy(buffer + static_cast<size_t>(line) * drv::kCaptureLinePixels,
                    source + static_cast<size_t>(line) * drv::kCaptureLineStride, drv::kCaptureLinePixels * 4);
    return true;
}

void CQX710Board::SetCaptureSize(int w, int h) {
    if (!m_opened) return;
    // The scaler is on whenever the requested size differs from the board's geometry.
    m_chips[kChipDecoder]->SetScaler(!(w == m_width && h == m_height));
}
