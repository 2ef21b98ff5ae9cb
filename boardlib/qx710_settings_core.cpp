/*
 * Keeps a working copy of the board's input and output settings blocks, copied from the board at
 * construction, and turns each dialog action or configuration code into a change of that copy plus
 * the board calls that apply it. Handlers write m_in or m_out, call the board, and then
 * UpdateControls rebuilds m_positions and m_vsyncEdit from the copy, which Position and
 * DisplayValue read. Enabled and Checked derive control state from the copy, the unlock flag and
 * board capabilities. Control maps numbered codes onto the same handlers, so scripted changes go
 * through the same paths as clicks.
 */
#include "boardlib/qx710_settings_core.h"

#include <algorithm>

#include "boardlib/qx710_board.h"
#include "boardlib/qx710_codes.h"

using namespace qx710dlg;

namespace {

// Accepts only 0 and 1, so a two-way radio code with any other value leaves both buttons as they
// are.
bool IsFlag(intptr_t v) {
    return v == 0 || v == 1;
}

}  // namespace

// Both blocks are held by value, and the board reference is used for every later call, so the
// board must outlive this object. UpdateControls seeds the positions map; without it Position
// reports 0 and OnHScroll ignores every bar.
CQX710SettingsCore::CQX710SettingsCore(CQX710Board& board)
    : m_board(board), m_in(board.InputSettings()), m_out(board.OutputSettings()) {
    UpdateControls();
}

// Upper bound of each bar: sync and key-delay bars reach 511, the key-phase sliders 3, all others
// 255. OnHScroll holds steps within it and Position clamps stored values to it.
int CQX710SettingsCore::Maximum(int id) {
    switch (id) {
        case kProgramHSync:
        case kProgramKeyDelay:
        case kPreviewHSync:
        case kPreviewKeyDelay:
            return 511;
        case kProgramKeyPhase:
        case kPreviewKeyPhase:
            return 3;
        default:
            return 255;
    }
}

void CQX710SettingsCore::UpdateControls() {
    // Level positions are rewritten only when LevelsOfInput yields levels; otherwise the previous
    // level positions stay in the map.
    std::optional<QX710Levels> levels = LevelsOfInput(m_in, m_out);
    if (levels) {
        m_positions[kBrightness] = levels->brightness;
        // Contrast and saturation are offset by 128 to fit a bar starting at 0: a level of -128
        // sits at 0, 0 at 128, 127 at 255. StoreLevel subtracts the 128 again.
        m_positions[kContrast] = levels->contrast + 128;
        m_positions[kSaturation] = levels->saturation + 128;
        m_positions[kHue] = levels->hue;
    }
    // With the keyer in use the program bars show the digital sync and delay fields, the same
    // choice StoreTiming makes when writing, so a bar edits what it shows.
    const bool keyer = KeyerInUse();
    m_positions[kProgramHSync] = keyer ? m_out.digitalHSync : m_out.hsync[0];
    m_positions[kProgramKeyDelay] = keyer ? m_out.digitalKeyDelay : m_out.keyDelay[0];
    m_positions[kProgramSubcarrier] = m_out.subcarrier[0];
    m_positions[kPreviewHSync] = m_out.hsync[1];
    m_positions[kPreviewKeyDelay] = m_out.keyDelay[1];
    m_positions[kPreviewSubcarrier] = m_out.subcarrier[1];
    m_positions[kProgramKeyPhase] = m_out.keyPhase[0];
    m_positions[kPreviewKeyPhase] = m_out.keyPhase[1];
    // The edit box mirrors the stored line; OnVSyncEditChanged may later hold a typed value
    // outside 1..525 here without applying it.
    m_vsyncEdit = m_out.vsyncLine;
}

// Most configuration controls need the unlock check box; beyond that, state depends on whether the
// input is digital (input 3), on board capabilities, on the keyer and on dual mix.
bool CQX710SettingsCore::Enabled(int id) const {
    using namespace qx710;
    const bool u = m_unlocked;
    const bool preview = m_board.HasCap(kCapPreview);
    const bool digital = m_in.input == 3;
    // Subcarrier and mix buttons stay off while the keyer is in use, even when unlocked.
    const bool timingFree = u && !KeyerInUse();
    switch (id) {
        case kNtsc:
        case kPal:
            // Without the standard capability only the current standard's button stays enabled:
            // with standard 1, kPal (kNtsc + 1) is enabled and kNtsc is not.
            return m_board.HasCap(kCapStandard) || id - kNtsc == m_in.standard;
        case kBrightness:
        case kContrast:
        case kSaturation:
            return !digital;
        case kHue:
            // Hue is also off for input 2, which StoreLevel treats as YUV and never sends hue for.
            return !digital && m_in.input != 2;
        case kProgramHSync:
        case kProgramKeyDelay:
        case kProgramKeyPhase:
        case kProgramYuv:
        case kProgramRgb:
        case kProgramCvbs:
        case kProgramSVideo:
        case kGenlockVtr:
        case kGenlockTv:
        case kVSyncSpin:
        case kVSyncEdit:
        case kSourceExternal:
        case kSourceInternal:
            return u;
        case kRgbCenter:
            return u && m_out.componentFormat[0] == 1;
        case kSelectInput:
        case kSelectBlack:
            return u && !digital;
        case kDigitalKeyer:
            return u && digital;
        case kPreviewHSync:
        case kPreviewSubcarrier:
        case kPreviewKeyDelay:
        case kPreviewKeyPhase:
        case kPreviewYuv:
        case kPreviewRgb:
        case kPreviewCvbs:
        case kPreviewSVideo:
        case kDualMix:
            return u && preview;
        case kEditAsProgram:
            return u && !preview;
        case kProgramBOnTop:
        case kSuperimpose:
            return u && m_out.dualMix;
        case kNoPreview:
            return u && !m_out.dualMix;
        case kProgramSubcarrier:
            return timingFree;
        case kProgramTelop:
        case kProgramSuper:
            return timingFree && !m_out.dualMix;
        case kPreviewTelop:
        case kPreviewSuper:
            return timingFree && preview;
        default:
            return true;
    }
}

bool CQX710SettingsCore::Checked(int id) const {
    // Input buttons are four consecutive ids from kInputFirst, so id 2768 is checked when the
    // input is 2.
    if (id >= kInputFirst && id < kInputFirst + 4) return m_in.input == id - kInputFirst;
    switch (id) {
        case kNtsc:
            return m_in.standard == 0;
        case kPal:
            return m_in.standard == 1;
        case kHpllVtr:
            return m_in.hpll == 1;
        case kHpllTv:
            return m_in.hpll == 0;
        case kDigitalKeyer:
            return m_out.digitalKeyer != 0;
        case kGenlockVtr:
            return m_out.genlockMode == 1;
        case kGenlockTv:
            return m_out.genlockMode == 0;
        case kSourceExternal:
            return m_out.genlockSource == 0;
        case kSourceInternal:
            // Internal counts any nonzero source, so exactly one of the source pair is checked.
            return m_out.genlockSource != 0;
        case kSelectInput:
            return m_out.genlockSelect == 1;
        case kSelectBlack:
            return m_out.genlockSelect == 0;
        case kProgramCvbs:
            return m_out.compositeFormat[0] == 0;
        case kProgramSVideo:
            return m_out.compositeFormat[0] == 1;
        case kProgramTelop:
            return m_out.mix[0] == 0;
        case kProgramSuper:
            return m_out.mix[0] == 1;
        case kProgramYuv:
            return m_out.componentFormat[0] == 0;
        case kProgramRgb:
            return m_out.componentFormat[0] == 1;
        case kPreviewCvbs:
            return m_out.compositeFormat[1] == 0;
        case kPreviewSVideo:
            return m_out.compositeFormat[1] == 1;
        case kPreviewTelop:
            return m_out.mix[1] == 0;
        case kPreviewSuper:
            return m_out.mix[1] == 1;
        case kPreviewYuv:
            return m_out.componentFormat[1] == 0;
        case kPreviewRgb:
            return m_out.componentFormat[1] == 1;
        case kRgbCenter:
            return m_out.rgbCenter != 0;
        case kDualMix:
            return m_out.dualMix != 0;
        case kProgramBOnTop:
            return m_out.programBOnTop != 0;
        case kSuperimpose:
            return m_out.superimpose != 0;
        case kNoPreview:
            return m_out.noPreview != 0;
        case kEditAsProgram:
            return m_out.editAsProgram != 0;
        case kUnlock:
            return m_unlocked;
        default:
            return false;
    }
}

// Ids with no stored position read 0. Stored values are clamped into the bar's range, key phase
// from -3, others from 0; a 600 stored for a sync bar reads 511.
int CQX710SettingsCore::Position(int id) const {
    auto it = m_positions.find(id);
    return it == m_positions.end()
               ? 0
               : std::clamp(it->second, id == kProgramKeyPhase || id == kPreviewKeyPhase ? -3 : 0,
                            Maximum(id));
}

// Level bars show the level itself, so contrast reads -128..127 rather than its 0..255 bar
// position, and 0 when there are no levels. Other ids show the clamped position.
int CQX710SettingsCore::DisplayValue(int id) const {
    std::optional<QX710Levels> levels = LevelsOfInput(m_in, m_out);
    switch (id) {
        case kBrightness:
            return levels ? levels->brightness : 0;
        case kContrast:
            return levels ? levels->contrast : 0;
        case kSaturation:
            return levels ? levels->saturation : 0;
        case kHue:
            return levels ? levels->hue : 0;
        default:
            return Position(id);
    }
}

void CQX710SettingsCore::SendLevels() {
    m_board.ApplyLevels(m_in, m_out);
}

// The mixer gets keyer, dual mix, superimpose and both mix settings together, so any one change
// resends them all.
void CQX710SettingsCore::ApplyMixer() {
    m_board.UpdateMixer(KeyerInUse(), m_out.dualMix, m_out.superimpose, m_out.mix[0], m_out.mix[1]);
}

// Input 3 is digital. The board gets the levels for the new input first, then the input type, then
// a pause, then routing.
void CQX710SettingsCore::ApplyInput(int input) {
    const bool wasDigital = m_in.input == 3;
    m_in.input = input;
    const bool digital = input == 3;
    SendLevels();
    m_board.SetInputType(input);
    m_board.Pause(100);
    m_board.SetOutputRouting(input, m_out.genlockSource, m_out.genlockSelect);
    // KeyerInUse needs input 3, so crossing between digital and analog turns the keyer on or off;
    // only then are key enable, mixer and program timing resent.
    if (wasDigital != digital) {
        const bool keyer = KeyerInUse();
        m_board.SetKeyEnable(keyer, digital);
        ApplyMixer();
        m_board.ApplyProgramTiming(m_in, m_out);
        // With the keyer on, the key is dropped while routing is sent again and then reenabled,
        // after the timing above.
        if (keyer) {
            m_board.SetKeyEnable(false, digital);
            m_board.SetOutputRouting(input, m_out.genlockSource, m_out.genlockSelect);
            m_board.SetKeyEnable(true, digital);
        }
    }
    UpdateControls();
}

// Choosing the current standard does nothing. Otherwise both blocks take the standard, the
// vertical sync line becomes 7 for standard 1 and 10 otherwise, and the board is switched and then
// reset from the new copy.
void CQX710SettingsCore::ApplyStandard(int standard) {
    if (standard == m_in.standard) return;
    m_in.standard = standard;
    m_out.SetStandard(standard);
    m_out.vsyncLine = standard == 1 ? 7 : 10;
    m_board.SwitchStandard(standard);
    m_board.ResetWith(m_in, m_out, false);
    UpdateControls();
}

// Resends routing, key enable, program timing and mixer after the keyer box changes; genlock mode
// is reapplied only when it is 0.
void CQX710SettingsCore::ApplyKeyer() {
    const bool digital = m_in.input == 3;
    m_board.SetOutputRouting(m_in.input, m_out.genlockSource, m_out.genlockSelect);
    m_board.SetKeyEnable(KeyerInUse(), digital);
    m_board.ApplyProgramTiming(m_in, m_out);
    ApplyMixer();
    if (m_out.genlockMode == 0) m_board.ApplyGenlockMode(m_out);
    UpdateControls();
}

// Each radio sets one field of the copy from which button of its pair was clicked, then sends only
// what that field affects.
void CQX710SettingsCore::OnRadio(int id) {
    using namespace qx710;
    // A disabled standard button is ignored, so without the standard capability code 2 cannot
    // change the standard; other disabled buttons still act.
    if (!Enabled(id) && (id == kNtsc || id == kPal)) return;
    if (id >= kInputFirst && id < kInputFirst + 4) return ApplyInput(id - kInputFirst);
    // Both devices are looked up before the switch; either may be null, and then only the copy
    // changes.
    CIicDevice* program = m_board.GetIicDevice(kChipProgramA);
    CIicDevice* preview = m_board.GetIicDevice(kChipPreviewA);
    switch (id) {
        case kNtsc:
        case kPal:
            return ApplyStandard(id - kNtsc);
        case kHpllVtr:
        case kHpllTv:
            // VTR stores 1, TV 0; the decoder gets the flag with whether the standard is 1.
            m_in.hpll = id == kHpllVtr;
            if (CIicDevice* d = m_board.GetIicDevice(kChipDecoder))
                d->SetReg8Mode(m_in.standard == 1, m_in.hpll);
            return;
        case kProgramYuv:
        case kProgramRgb:
        case kProgramCvbs:
        case kProgramSVideo:
            // The component pair sets componentFormat (RGB 1, YUV 0), the composite pair
            // compositeFormat (S-Video 1, CVBS 0); the encoder gets both.
            if (id == kProgramYuv || id == kProgramRgb)
                m_out.componentFormat[0] = id == kProgramRgb;
            else
                m_out.compositeFormat[0] = id == kProgramSVideo;
            if (program)
                program->SetEncoderFormat(m_out.componentFormat[0], m_out.compositeFormat[0]);
            return;
        case kPreviewYuv:
        case kPreviewRgb:
        case kPreviewCvbs:
        case kPreviewSVideo:
            if (id == kPreviewYuv || id == kPreviewRgb)
                m_out.componentFormat[1] = id == kPreviewRgb;
            else
                m_out.compositeFormat[1] = id == kPreviewSVideo;
            // The preview encoder is written only on boards with the preview pair capability;
            // otherwise the choice is just stored.
            if (preview && m_board.HasCap(kCapPreviewPair))
                preview->SetEncoderFormat(m_out.componentFormat[1], m_out.compositeFormat[1]);
            return;
        case kProgramTelop:
        case kProgramSuper:
            m_out.mix[0] = id == kProgramSuper;
            return ApplyMixer();
        case kPreviewTelop:
        case kPreviewSuper:
            m_out.mix[1] = id == kPreviewSuper;
            return ApplyMixer();
        case kGenlockVtr:
        case kGenlockTv:
            // VTR stores 1, TV 0.
            m_out.genlockMode = id == kGenlockVtr;
            return m_board.ApplyGenlockMode(m_out);
        case kSourceExternal:
        case kSourceInternal:
            // The source also selects which brightness field StoreLevel writes for input 2, so
            // levels are resent and bars refreshed.
            m_out.genlockSource = id == kSourceInternal;
            m_board.SetOutputRouting(m_in.input, m_out.genlockSource, m_out.genlockSelect);
            SendLevels();
            return UpdateControls();
        case kSelectInput:
        case kSelectBlack:
            m_out.genlockSelect = id == kSelectInput;
            return m_board.SetOutputRouting(m_in.input, m_out.genlockSource, m_out.genlockSelect);
        default:
            return;
    }
}

// Every box stores its state; no-preview, edit-as-program, RGB center and unlock send nothing to
// the board.
void CQX710SettingsCore::OnCheck(int id, bool on) {
    switch (id) {
        case kDigitalKeyer:
            m_out.digitalKeyer = on;
            return ApplyKeyer();
        case kDualMix:
            m_out.dualMix = on;
            ApplyMixer();
            // The key window opens only on boards with the preview capability and with dual mix
            // on.
            m_board.SetKeyWindow(m_board.HasCap(qx710::kCapPreview) && on, m_out.programBOnTop);
            // With the keyer in use, dual mix selects the plus flag StoreTiming sends with program
            // key delay, and program timing is resent.
            if (KeyerInUse()) m_board.ApplyProgramTiming(m_in, m_out);
            return;
        case kProgramBOnTop:
            m_out.programBOnTop = on;
            return m_board.SetKeyWindow(m_board.HasCap(qx710::kCapPreview) && m_out.dualMix, on);
        case kSuperimpose:
            // Superimpose is stored only while dual mix is on; the mixer is resent either way.
            if (m_out.dualMix) m_out.superimpose = on;
            return ApplyMixer();
        case kNoPreview:
            m_out.noPreview = on;
            return;
        case kEditAsProgram:
            m_out.editAsProgram = on;
            return;
        case kRgbCenter:
            m_out.rgbCenter = on;
            return;
        case kUnlock:
            m_unlocked = on;
            return;
        default:
            return;
    }
}

// Digital input keeps no levels. Each input has its own fields: input 0 the comp fields, 1 the sv
// fields, 2 the yuv fields, whose brightness is further split by genlock source 1.
void CQX710SettingsCore::StoreLevel(int id, int position) {
    const int input = m_in.input;
    if (input == 3) return;
    const bool yuv = input == 2;
    uint8_t* brightness = input == 0   ? &m_in.compBrightness
                          : input == 1 ? &m_in.svBrightness
                                       : (m_out.genlockSource == 1 ? &m_in.yuvInternalBrightness
                                                                   : &m_in.yuvBrightness);
    int8_t* contrast = input == 0   ? &m_in.compContrast
                       : input == 1 ? &m_in.svContrast
                                    : &m_in.yuvContrast;
    int8_t* saturation = input == 0   ? &m_in.compSaturation
                         : input == 1 ? &m_in.svSaturation
                                      : &m_in.yuvSaturation;
    uint8_t* hue = input == 0 ? &m_in.compHue : input == 1 ? &m_in.svHue : &m_in.yuvHue;
    CIicDevice* decoder = m_board.GetIicDevice(kChipDecoder);
    // Bytes take the position as the scroll message carries it: contrast and saturation are
    // the position less 128, kept modulo 256.
    switch (id) {
        case kBrightness:
            *brightness = static_cast<uint8_t>(position);
            // Without a decoder only the stored field changes.
            if (decoder) decoder->SetBrightness(*brightness, yuv);
            break;
        case kContrast:
            *contrast = static_cast<int8_t>(static_cast<uint8_t>(position - 128));
            if (decoder) decoder->SetContrast(static_cast<uint8_t>(*contrast), yuv);
            break;
        case kSaturation:
            *saturation = static_cast<int8_t>(static_cast<uint8_t>(position - 128));
            if (decoder) decoder->SetSaturation(static_cast<uint8_t>(*saturation), yuv);
            break;
        case kHue:
            *hue = static_cast<uint8_t>(position);
            // Hue is stored but not sent for YUV input.
            if (decoder && !yuv) decoder->SetHue(*hue);
            break;
        default:
            break;
    }
}

// Program bars write the digital fields while the keyer is in use and page 0 fields otherwise;
// preview bars write page 1. The plus flag goes out only for the program page with keyer and dual
// mix both on.
void CQX710SettingsCore::StoreTiming(int id, int position) {
    const bool keyer = KeyerInUse();
    const bool plus12 = keyer && m_out.dualMix;
    int16_t& programSync = keyer ? m_out.digitalHSync : m_out.hsync[0];
    int16_t& programDelay = keyer ? m_out.digitalKeyDelay : m_out.keyDelay[0];
    auto moveSync = [&](int16_t& sync, int16_t& delay, int page, bool plus) {
        // The key follows the sync: the delay moves by the same amount.
        const int delta = position - sync;
        sync = static_cast<int16_t>(position);
        // Example: sync 100, delay 50, sync moved to 110 gives delay 60; a delay pushed below 0 or
        // above 511 is held at the bound.
        delay = static_cast<int16_t>(std::clamp(delay + delta, 0, 511));
        m_board.SetHSync(page, sync);
        m_board.SetKeyDelay(page, delay, plus);
    };
    switch (id) {
        case kProgramHSync:
            moveSync(programSync, programDelay, 0, plus12);
            break;
        case kPreviewHSync:
            moveSync(m_out.hsync[1], m_out.keyDelay[1], 1, false);
            break;
        case kProgramKeyDelay:
            // Moving the delay alone leaves sync as it is.
            programDelay = static_cast<int16_t>(position);
            m_board.SetKeyDelay(0, programDelay, plus12);
            break;
        case kPreviewKeyDelay:
            m_out.keyDelay[1] = static_cast<int16_t>(position);
            m_board.SetKeyDelay(1, position, false);
            break;
        case kProgramSubcarrier:
        case kPreviewSubcarrier: {
            // Page 0 is program, 1 preview; the value is cut to a byte.
            const int page = id == kPreviewSubcarrier;
            m_out.subcarrier[page] = static_cast<uint8_t>(position);
            if (CIicDevice* e = m_board.GetIicDevice(page ? kChipPreviewA : kChipProgramA))
                e->SetReg90(m_out.subcarrier[page]);
            break;
        }
        default:
            break;
    }
}

// Line steps are 1 and page steps 16, held within 0 and Maximum; page right from 250 on a 255 bar
// gives 255.
void CQX710SettingsCore::OnHScroll(int id, int code, int thumb) {
    const bool level = id == kBrightness || id == kContrast || id == kSaturation || id == kHue;
    // Level bars do nothing on digital input, as StoreLevel keeps no levels there.
    if (level && m_in.input == 3) return;
    auto it = m_positions.find(id);
    // Bars with no position in the map are ignored.
    if (it == m_positions.end()) return;
    const int current = it->second;
    const int max = Maximum(id);
    int next = current;
    switch (code) {
        case SB_LINELEFT:
            next = std::max(0, current - 1);
            break;
        case SB_LINERIGHT:
            next = std::min(max, current + 1);
            break;
        case SB_PAGELEFT:
            next = std::max(0, current - 16);
            break;
        case SB_PAGERIGHT:
            next = std::min(max, current + 16);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            // Thumb values for level bars pass unclamped and StoreLevel casts them to a byte.
            next = level ? thumb : std::clamp(thumb, 0, max);
            break;
        case SB_LEFT:
            next = 0;
            break;
        case SB_RIGHT:
            next = max;
            break;
        default:
            // Other codes, such as SB_ENDSCROLL, change nothing.
            return;
    }
    // An unchanged position sends nothing to the board.
    if (next == current) return;
    if (level)
        StoreLevel(id, next);
    else
        StoreTiming(id, next);
    UpdateControls();
}

// Only the key-phase sliders respond. The phase is held in -3..3 and written straight into the
// positions map.
void CQX710SettingsCore::OnSlider(int id, int position) {
    if (id != kProgramKeyPhase && id != kPreviewKeyPhase) return;
    const int page = id == kPreviewKeyPhase;
    m_out.keyPhase[page] = static_cast<int8_t>(std::clamp(position, -3, 3));
    m_board.SetKeyPhase(page, m_out.keyPhase[page]);
    m_positions[id] = m_out.keyPhase[page];
}

// The line goes out with the output block's standard.
void CQX710SettingsCore::SetVSyncLine(int line) {
    m_out.vsyncLine = static_cast<int16_t>(line);
    m_board.SetVSync(m_out.standard, line);
}

// Spinning wraps: down from 1 gives 525, up from 525 gives 1.
void CQX710SettingsCore::OnVSyncSpin(int delta) {
    int v = m_out.vsyncLine + delta;
    if (v < 1) v = 525;
    if (v > 525) v = 1;
    OnVSyncEditChanged(v);
}

// The typed value is kept for the edit box, but only 1..525 reaches the board: 600 is shown but
// not applied until OnVSyncEditDone clamps it to 525.
void CQX710SettingsCore::OnVSyncEditChanged(int value) {
    m_vsyncEdit = value;
    if (value >= 1 && value <= 525) SetVSyncLine(value);
}

void CQX710SettingsCore::OnVSyncEditDone() {
    OnVSyncEditChanged(std::clamp(m_vsyncEdit, 1, 525));
}

// Builds fresh blocks for the current standard from the board's level defaults and sends both to
// the board before replacing the copy.
void CQX710SettingsCore::OnDefaults() {
    QX710Settings in;
    in.standard = m_in.standard;
    in.SetDefaults(m_board.LevelDefaults());
    QX710OutputSettings out;
    out.SetDefaults(m_in.standard);
    m_board.ApplySettings(in, out);
    m_board.ApplyOutputSettings(in, out);
    m_in = in;
    m_out = out;
    UpdateControls();
}

// Returns false only for a null record pointer or a vsync line outside 1..525; every other code
// reports success.
bool CQX710SettingsCore::Control(int code, intptr_t value) {
    // Bar codes take their position from the low 16 bits of the value, so 0x10080 gives 128.
    const int thumb = static_cast<int>(value & 0xFFFF);
    // A radio code checks the button its value names; a value naming no button checks nothing.
    auto pair = [&](int on, int off) {
        if (IsFlag(value)) OnRadio(value ? on : off);
        return true;
    };
    switch (code) {
        case 0:
            // The record is written through the caller's pointer: a null one is refused.
            if (!value) return false;
            FillSettingsRecord(m_in, m_out, reinterpret_cast<uint8_t*>(value));
            return true;
        case 1:
            // Inputs outside 0..3 are ignored.
            if (value >= 0 && value <= 3) OnRadio(kInputFirst + static_cast<int>(value));
            return true;
        case 2:
            return pair(kPal, kNtsc);
        case 3:
            return pair(kHpllVtr, kHpllTv);
        case 4:
            OnHScroll(kBrightness, SB_THUMBPOSITION, thumb);
            return true;
        case 5:
            OnHScroll(kContrast, SB_THUMBPOSITION, thumb);
            return true;
        case 6:
            OnHScroll(kSaturation, SB_THUMBPOSITION, thumb);
            return true;
        case 7:
            OnHScroll(kHue, SB_THUMBPOSITION, thumb);
            return true;
        case 8:
            return pair(kGenlockVtr, kGenlockTv);
        case 9:
            // Any nonzero value selects internal, unlike the pair codes, which take only 0 and 1.
            OnRadio(value == 0 ? kSourceExternal : kSourceInternal);
            return true;
        case 10:
            return pair(kSelectInput, kSelectBlack);
        case 11:
            if (value < 1 || value > 525) return false;
            OnVSyncEditChanged(static_cast<int>(value));
            return true;
        case 12:
            OnHScroll(kProgramHSync, SB_THUMBPOSITION, thumb);
            return true;
        case 13:
            OnHScroll(kProgramSubcarrier, SB_THUMBPOSITION, thumb);
            return true;
        case 14:
            OnHScroll(kProgramKeyDelay, SB_THUMBPOSITION, thumb);
            return true;
        case 15:
            return pair(kProgramSVideo, kProgramCvbs);
        case 16:
            return pair(kProgramSuper, kProgramTelop);
        case 17:
            return pair(kProgramRgb, kProgramYuv);
        case 18:
            OnCheck(kDigitalKeyer, value != 0);
            return true;
        case 19:
            // The slider keeps its position within its range, as dragging would.
            OnSlider(kProgramKeyPhase, static_cast<int>(std::clamp<intptr_t>(value, -3, 3)));
            return true;
        case 99:
            OnDefaults();
            return true;
        default:
            // Codes of other library versions do nothing and report success.
            return true;
    }
}
