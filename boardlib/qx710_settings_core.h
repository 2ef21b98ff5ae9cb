// The working copy behind the video settings dialog: the board's two settings blocks as the
// operator edits them, every change sent to the board at once, the rules that enable the
// controls, and the configuration codes that drive the same handlers without a window.
#pragma once

#include <cstdint>
#include <map>

#include "boardlib/qx710_settings.h"

class CQX710Board;

// Control ids of the dialog.
namespace qx710dlg {
constexpr int kInputFirst = 2766;  // 2766-2769 composite, S-Video, YUV, digital
constexpr int kNtsc = 1006, kPal = 1007;
constexpr int kHpllVtr = 1015, kHpllTv = 1016;
constexpr int kBrightness = 2249, kContrast = 2250, kSaturation = 2245, kHue = 2244;
constexpr int kBrightnessText = 1027, kContrastText = 1028, kSaturationText = 1011, kHueText = 1010;
constexpr int kDigitalKeyer = 2543;
constexpr int kGenlockVtr = 2085, kGenlockTv = 2086;
constexpr int kSourceExternal = 2730, kSourceInternal = 2731;
constexpr int kSelectInput = 2785, kSelectBlack = 2786;
constexpr int kProgramHSync = 1363, kProgramSubcarrier = 2251, kProgramKeyDelay = 2252;
constexpr int kProgramHSyncText = 1362, kProgramSubcarrierText = 1364, kProgramKeyDelayText = 1365;
constexpr int kProgramKeyPhase = 1755, kProgramKeyPhaseText = 1374;
constexpr int kProgramCvbs = 1372, kProgramSVideo = 1373;
constexpr int kProgramTelop = 1380, kProgramSuper = 1381;
constexpr int kProgramYuv = 1370, kProgramRgb = 1371;
constexpr int kRgbCenter = 2027;
constexpr int kPreviewHSync = 1367, kPreviewSubcarrier = 2253, kPreviewKeyDelay = 2254;
constexpr int kPreviewHSyncText = 1366, kPreviewSubcarrierText = 1368, kPreviewKeyDelayText = 1369;
constexpr int kPreviewKeyPhase = 1756, kPreviewKeyPhaseText = 1375;
constexpr int kPreviewCvbs = 1376, kPreviewSVideo = 1377;
constexpr int kPreviewTelop = 1382, kPreviewSuper = 1383;
constexpr int kPreviewYuv = 2792, kPreviewRgb = 2793;
constexpr int kDualMix = 2544, kProgramBOnTop = 2545, kSuperimpose = 2567, kNoPreview = 2546;
constexpr int kEditAsProgram = 2542, kUnlock = 2541;
constexpr int kVSyncEdit = 1643, kVSyncSpin = 1757;
constexpr int kDefaults = 2359;
// Scroll-bar request codes.
constexpr int SB_LINELEFT = 0, SB_LINERIGHT = 1, SB_PAGELEFT = 2, SB_PAGERIGHT = 3, SB_THUMBPOSITION = 4,
              SB_THUMBTRACK = 5, SB_LEFT = 6, SB_RIGHT = 7, SB_ENDSCROLL = 8;
}  // namespace qx710dlg

class CQX710SettingsCore {
public:
    explicit CQX710SettingsCore(CQX710Board& board);

    const QX710Settings& Input() const { return m_in; }
    const QX710OutputSettings& Output() const { return m_out; }
    CQX710Board& Board() { return m_board; }

    // What the controls show.
    bool Enabled(int id) const;
    bool Hidden(int id) const { return id == qx710dlg::kPreviewYuv || id == qx710dlg::kPreviewRgb; }
    bool Checked(int id) const;
    int Position(int id) const;       // scroll bars and sliders
    static int Maximum(int id);       // scroll bars
    int DisplayValue(int id) const;   // the value beside a bar or slider
    int VSyncEdit() const { return m_vsyncEdit; }
    bool Unlocked() const { return m_unlocked; }
    bool KeyerInUse() const { return m_in.input == 3 && m_out.digitalKeyer; }

    // The operator's actions.
    void OnRadio(int id);
    void OnCheck(int id, bool on);
    void OnHScroll(int id, int code, int thumb);
    void OnSlider(int id, int position);
    void OnVSyncSpin(int delta);
    void OnVSyncEditChanged(int value);
    void OnVSyncEditDone();
    void OnDefaults();

    // One configuration code; false when refused.
    bool Control(int code, intptr_t value);

private:
    void UpdateControls();
    void SendLevels();
    void ApplyInput(int input);
    void ApplyStandard(int standard);
    void ApplyKeyer();
    void ApplyMixer();
    void StoreLevel(int id, int position);
    void StoreTiming(int id, int position);
    void SetVSyncLine(int line);

    CQX710Board& m_board;
    QX710Settings m_in;
    QX710OutputSettings m_out;
    bool m_unlocked = false;
    std::map<int, int> m_positions;
    int m_vsyncEdit = 0;
};
