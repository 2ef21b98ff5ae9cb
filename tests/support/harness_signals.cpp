// Every test program runs with the signal settings the program sets at its start, and ends
// with whatever started it: a test program that another one runs as its helper does not
// outlive it.
#include <signal.h>
#include <sys/prctl.h>

#include "platform/process_signals.h"

namespace {

const bool kSignalsSet = [] {
    platform::IgnoreFileSizeSignal();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    return true;
}();

}  // namespace
