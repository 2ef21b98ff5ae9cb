// The pauses the board needs between steps. A simulated board that needs no settling time
// skips them.
#pragma once

namespace platform::drivers {
class RegisterPort;
}

void QX710Pause(platform::drivers::RegisterPort& port, int milliseconds);
// A busy wait measured on the clock (the board's settling after set-up).
void QX710BusyWait(platform::drivers::RegisterPort& port, int milliseconds);
