/*
 * Pauses take effect only when the port asks for bus timing: QX710Pause sleeps the thread, and
 * QX710BusyWait spins on steady_clock until its deadline.
 */
#include "boardlib/qx710_pause.h"

#include <chrono>
#include <thread>

#include "platform/drivers/register_port.h"

void QX710Pause(platform::drivers::RegisterPort& port, int milliseconds) {
    if (port.WantsBusTiming()) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void QX710BusyWait(platform::drivers::RegisterPort& port, int milliseconds) {
    if (!port.WantsBusTiming()) return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
    }
}
