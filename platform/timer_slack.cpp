/*
 * Saves the thread's timer slack, sets the requested one and restores the saved value on
 * destruction; when reading fails, neither set happens.
 */
#include "platform/timer_slack.h"

#include <sys/prctl.h>

namespace platform {

ScopedTimerSlack::ScopedTimerSlack(unsigned long nanoseconds) {
    m_saved = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    if (m_saved >= 0) ::prctl(PR_SET_TIMERSLACK, nanoseconds, 0, 0, 0);
}

ScopedTimerSlack::~ScopedTimerSlack() {
    if (m_saved >= 0) ::prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(m_saved), 0, 0, 0);
}

}  // namespace platform
