// Applying the settings blocks, the parameter file, the modal settings dialog and
// configuration mode.
#include <fstream>
#include <new>

#include "boardlib/qx710_board.h"
#include "boardlib/qx710_codes.h"
#include "boardlib/qx710_settings_core.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"

using namespace qx710;

std::filesystem::path QX710SettingsFolder() {
    // Folder creation errors are ignored; the path is returned anyway.
    std::filesystem::path folder = platform::WorkingHome() / "Boards";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

std::filesystem::path CQX710Board::GetIniPath() const {
    std::string name = "QX710";
    // Board 0 uses QX710.ini, board 2 QX710_2.ini.
    if (m_index > 0) name += "_" + std::to_string(m_index);
    return QX710SettingsFolder() / (name + ".ini");
}

// Written atomically; any standard exception gives false.
bool CQX710Board::SaveIni() {
    try {
        platform::WriteFileAtomically(GetIniPath(), FormatParameterFile(m_in, m_out));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CQX710Board::LoadIni() {
    std::ifstream file(GetIniPath(), std::ios::binary);
    if (!file) return false;
    // Reads at most the parameter file size; a shorter file is passed at its real length.
    std::vector<uint8_t> bytes(kQX710ParamFileSize);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(file.gcount()));
    std::optional<QX710ParameterFile> f = ParseParameterFile(bytes);
    // On a parse failure m_in and m_out stay as they were.
    if (!f) return false;
    m_in = f->input;
    m_out = f->output;
    return true;
}

// Only the standard, geometry and register bit change; chip tables are reloaded by Reset.
void CQX710Board::SwitchStandard(int standard) {
    m_standard = standard;
    UpdateGeometry();
    SetStandardRegister(standard);
}

void CQX710Board::ApplyLevels(const QX710Settings& in, const QX710OutputSettings& out) {
    std::optional<QX710Levels> levels = LevelsOfInput(in, out);
    CIicDevice* decoder = GetIicDevice(kChipDecoder);
    if (!levels || !decoder) return;
    // Input 2 takes the YUV path, which skips hue; nothing is written without levels or a decoder.
    const bool yuv = in.input == 2;
    decoder->SetContrast(static_cast<uint8_t>(levels->contrast), yuv);
    decoder->SetBrightness(levels->brightness, yuv);
    decoder->SetSaturation(static_cast<uint8_t>(levels->saturation), yuv);
    if (!yuv) decoder->SetHue(levels->hue);
}

void CQX710Board::ApplySettings(const QX710Settings& in, const QX710OutputSettings& out) {
    if (!m_opened) return;
    // Each hardware step is followed by a 100 ms pause, and output routing comes last.
    if (HasCap(kCapStandard)) {
        SetStandardRegister(in.standard);
        Pause(100);
    }
    SetInputType(in.input);
    Pause(100);
    ApplyLevels(in, out);
    m_chips[kChipDecoder]->SetReg8Mode(in.standard == 1, in.hpll == 1);
    SetOutputRouting(in.input, out.genlockSource, out.genlockSelect);
}

void CQX710Board::ApplyProgramTiming(const QX710Settings& in, const QX710OutputSettings& out) {
    // With the keyer, the digital sync values are used, and the key delay gets 12 more in dual
    // mix.
    const bool keyer = in.input == 3 && out.digitalKeyer;
    SetHSync(0, keyer ? out.digitalHSync : out.hsync[0]);
    SetKeyDelay(0, keyer ? out.digitalKeyDelay : out.keyDelay[0], keyer && out.dualMix);
}

void CQX710Board::ApplyGenlockMode(const QX710OutputSettings& out) {
    CIicDevice* sync = GetIicDevice(kChipSync);
    if (!sync) return;
    // Mode 0 sets the bits and then clears them; mode 1 leaves them set; other modes clear them.
    if (out.genlockMode == 0) sync->SetReg8Bits34(true);
    sync->SetReg8Bits34(out.genlockMode == 1);
}

void CQX710Board::ApplyOutputSettings(const QX710Settings& in, QX710OutputSettings& out) {
    if (!m_opened) return;
    // Changes out: boards with preview never edit as program; boards without it lose dual mix and
    // preview.
    if (HasCap(kCapPreview)) {
        out.editAsProgram = 0;
    } else {
        out.dualMix = 0;
        out.noPreview = 1;
    }
    const bool digital = in.input == 3;
    const bool keyer = digital && out.digitalKeyer;
    SetKeyEnable(keyer, digital);
    // The keyer is turned off while routing is written, then on again.
    if (keyer) {
        SetKeyEnable(false, digital);
        SetOutputRouting(in.input, out.genlockSource, out.genlockSelect);
        SetKeyEnable(true, digital);
    }
    ApplyProgramTiming(in, out);
    if (HasCap(kCapPreviewPair)) {
        SetHSync(1, out.hsync[1]);
        SetKeyDelay(1, out.keyDelay[1], false);
    }
    m_chips[kChipProgramA]->SetEncoderStandard(out.standard, out.complement);
    m_chips[kChipProgramA]->SetReg90(out.subcarrier[0]);
    m_chips[kChipProgramA]->SetEncoderFormat(out.componentFormat[0], out.compositeFormat[0]);
    m_chips[kChipProgramB]->SetEncoderStandard(out.standard, out.complement);
    if (HasCap(kCapPreviewPair)) {
        m_chips[kChipPreviewA]->SetEncoderStandard(out.standard, out.complement);
        m_chips[kChipPreviewA]->SetReg90(out.subcarrier[1]);
        m_chips[kChipPreviewA]->SetEncoderFormat(out.componentFormat[1], out.compositeFormat[1]);
        m_chips[kChipPreviewB]->SetEncoderStandard(out.standard, out.complement);
    }
    SetOutputRouting(in.input, out.genlockSource, out.genlockSelect);
    UpdateMixer(keyer, out.dualMix, out.superimpose, out.mix[0], out.mix[1]);
    SetKeyWindow(HasCap(kCapPreview) && out.dualMix, out.programBOnTop);
    m_chips[kChipSync]->SetReg8Bit6(1 - out.standard);
    ApplyGenlockMode(out);
    SetVSync(out.standard, out.vsyncLine);
    SelectDisplayPage();
}

// Stores and saves the settings without writing hardware; geometry follows the new standard.
void CQX710Board::AdoptSettings(const QX710Settings& in, const QX710OutputSettings& out, bool selectDisplay) {
    m_out = out;
    m_in = in;
    m_standard = m_in.standard;
    UpdateGeometry();
    SaveIni();
    if (selectDisplay) SelectDisplayPage();
}

void CQX710Board::RestoreSettings(const QX710Settings& workIn, const QX710OutputSettings& workOut) {
    // Nothing to undo when the working copies match the saved settings.
    if (workIn == m_in && workOut == m_out) return;
    if (workIn.standard == m_in.standard) {
        ApplySettings(m_in, m_out);
        ApplyOutputSettings(m_in, m_out);
        return;
    }
    // A changed standard needs the switch back and a full reset, keeping page contents.
    SwitchStandard(m_in.standard);
    Reset(false);
}

bool CQX710Board::ShowSettingsDialog(const QX710DialogRunner& runner) {
    CQX710SettingsCore dialog(*this);
    // The runner's result chooses between adopting the dialog's copies and restoring the saved
    // ones.
    const bool ok = runner(dialog);
    if (ok)
        AdoptSettings(dialog.Input(), dialog.Output(), true);
    else
        RestoreSettings(dialog.Input(), dialog.Output());
    return ok;
}

bool CQX710Board::EnterConfigurationMode() {
    try {
        // A new working copy replaces the last one.
        m_config = std::make_unique<CQX710SettingsCore>(*this);
        // Only allocation failure is caught; other exceptions propagate.
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CQX710Board::ConfigurationControl(int code, intptr_t value) {
    // False when no configuration copy exists.
    return m_config && m_config->Control(code, value);
}

void CQX710Board::LeaveConfigurationMode(int apply) {
    // The configuration copy is kept after leaving; apply 1 adopts without selecting the display
    // page, any other value restores.
    if (!m_config) return;
    if (apply == 1)
        AdoptSettings(m_config->Input(), m_config->Output(), false);
    else
        RestoreSettings(m_config->Input(), m_config->Output());
}
