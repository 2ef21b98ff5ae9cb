// Access to the simulated boards themselves, for the monitor window and for tests.
#pragma once

#include <memory>

#include "platform/drivers/overlay_board_sim.h"

namespace platform::drivers {

// The index-th configured overlay board (created at first use); null when there is none.
std::shared_ptr<SimOverlayBoard> SimOverlayBoardAt(int index);
// The board whose register block this is; null for other memory.
std::shared_ptr<SimOverlayBoard> SimOverlayBoardByRegisters(const void* registers);
int SimOverlayBoardCount();

}  // namespace platform::drivers
