// Every test program runs with the signal settings the program sets at its start.
#include "platform/process_signals.h"

namespace {

const bool kSignalsSet = [] {
    platform::IgnoreFileSizeSignal();
    return true;
}();

}  // namespace
