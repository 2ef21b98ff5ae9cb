/*
 * Makes the process ignore SIGXFSZ, so an oversize write returns an error.
 */
#include "platform/process_signals.h"

#include <csignal>

namespace platform {

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace platform
