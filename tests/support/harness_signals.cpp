// Every test program runs with the signal settings the program sets at its start, and ends
// with whatever started it: a test program that another one runs as its helper does not
// outlive it.
#include <unistd.h>

#include "platform/process_signals.h"
#include "support/test_child.h"

namespace {

const bool kSignalsSet = [] {
    platform::IgnoreFileSizeSignal();
    EndWithParent(::getppid());
    return true;
}();

}  // namespace
