/*
 * Backs the exports with a panel that drives either an overlay board (m_mode 1) or a capture board
 * (m_mode 0). InitTMVA lets the operator pick a board and opens it, while SetPointer and
 * SetPointerKep attach to memory the host already holds; each of these sets the mode. DoControl
 * and DoneTMVA then follow that mode. The zero-IRE value is kept in QSettings, and m_store shares
 * it with the capture object and the board selector.
 */
#include "controlpanel/mavrik_panel.h"

#include <QApplication>
#include <QSettings>

#include "controlpanel/overlay_control_dlgs.h"
#include "controlpanel/select_board_dlg.h"
#include "controlpanel/trimova3_control_dlg.h"

namespace {

class CZeroIreSettings final : public CZeroIreStore {
public:
    std::optional<int> Read() override {
        QSettings s("ORVANE", "VEXAL");
        // A missing key gives nothing, so an unset value can be told apart from 0.
        if (!s.contains("0IRE")) return std::nullopt;
        return s.value("0IRE").toInt();
    }
    bool Write(int value) override {
        QSettings s("ORVANE", "VEXAL");
        s.setValue("0IRE", value);
        s.sync();
        // Failure is reported when syncing leaves QSettings in an error status.
        return s.status() == QSettings::NoError;
    }
};

QWidget* Owner() {
    // The dialogs' parent; null when no window of the application is active.
    return QApplication::activeWindow();
}

}  // namespace

std::unique_ptr<CZeroIreStore> MakeZeroIreSettings() {
    return std::make_unique<CZeroIreSettings>();
}

// m_capture receives the store pointer, so m_store has to be declared before it for the pointer to
// exist at this point.
CMavrikPanel::CMavrikPanel() : m_store(MakeZeroIreSettings()), m_capture(m_store.get()) {}

CMavrikPanel::~CMavrikPanel() = default;

int CMavrikPanel::DoControl() {
    // In capture mode the control dialog is the capture board's own.
    if (m_mode == 0) return DoControlKep();
    // Without attached frame memory and registers no dialog is shown and the result is 0.
    if (!m_overlay.m_pFrameMemory || !m_overlay.m_pRegisters) return 0;
    std::unique_ptr<COverlayControlDlg> dialog;
    switch (m_overlay.m_nBoardType) {
        case TRIMOVA_ANALOG: dialog = std::make_unique<CTrimovaControlDlg>(m_overlay, Owner()); break;
        case TRIMOVA_HD: dialog = std::make_unique<CTrimovaHDDlg>(m_overlay, Owner()); break;
        case TRIMOVA_DIGITAL: dialog = std::make_unique<CTrimovaDigitalDlg>(m_overlay, Owner()); break;
        case TRIMOVA_PREVIEW: dialog = std::make_unique<CTrimovaPreviewDlg>(m_overlay, Owner()); break;
        case TRIMOVA_TCG80:
        case TRIMOVA_TCG81: dialog = std::make_unique<CTrimovaTCGDlg>(m_overlay, Owner()); break;
        // An unknown board type shows no dialog and returns 0.
        default: return 0;
    }
    return dialog->exec() == QDialog::Accepted ? 1 : 0;
}

int CMavrikPanel::DoControlKep() {
    CTrimova3ControlDlg dialog(m_capture, Owner());
    // A dialog that is not ready is never shown.
    if (!dialog.Ready()) return 0;
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

int CMavrikPanel::DoneTMVA() {
    // Whatever the board's Close returns is passed straight through.
    return m_mode == 1 ? m_overlay.Close() : m_capture.Close();
}

int CMavrikPanel::DoneTMVAKep() {
    m_capture.Close();
    return 1;
}

int CMavrikPanel::InitTMVA() {
    CSelectBoardDlg dialog(m_store.get(), Owner());
    if (dialog.Run() != QDialog::Accepted) return 0;
    const auto [kind, index] = dialog.Selected();
    // The mode follows the board only once it is open.
    if (kind == 1) {
        if (!m_overlay.Open(index, nullptr)) return 0;
        m_mode = 1;
        return 1;
    }
    if (kind == 5) {
        if (!m_capture.Open(index, nullptr)) return 0;
        m_mode = 0;
        return 1;
    }
    return 0;
}

int CMavrikPanel::SetPointer(void* frameMemory, void* registers) {
    m_overlay.Attach(static_cast<uint32_t*>(frameMemory), static_cast<uint8_t*>(registers));
    // Null pointers are attached too and still answer 1; DoControl then returns 0.
    m_mode = 1;
    return 1;
}

int CMavrikPanel::SetPointerKep(void* pointer, int unused) {
    m_capture.SetPointer(pointer, unused);
    m_mode = 0;
    return 1;
}
