// The control panel's library object: its overlay board, its capture board and which of the
// two is in use, behind the seven exports.
#pragma once

#include <memory>

#include "boardaccess/trimova_board.h"
#include "controlpanel/trimova3_board.h"

class CMavrikPanel {
public:
    CMavrikPanel();
    ~CMavrikPanel();

    int DoControl();
    int DoControlKep();
    int DoneTMVA();
    int DoneTMVAKep();
    int InitTMVA();
    int SetPointer(void* frameMemory, void* registers);
    int SetPointerKep(void* pointer, int unused);

    int Mode() const { return m_mode; }
    CTrimovaBoard& Overlay() { return m_overlay; }
    CTrimova3Board& Capture() { return m_capture; }

private:
    CTrimovaBoard m_spare;  // the application object's own board, never opened
    CTrimovaBoard m_overlay;
    std::unique_ptr<CZeroIreStore> m_store;
    CTrimova3Board m_capture;
    int m_mode = 0;  // 1 overlay board, 0 capture board
    bool m_captureAdopted = false;
};

// The panel's 0 IRE choice in the current user's settings ("ORVANE", "VEXAL", "0IRE").
std::unique_ptr<CZeroIreStore> MakeZeroIreSettings();
