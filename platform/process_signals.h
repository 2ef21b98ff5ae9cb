// Signal settings the whole process needs from its first moment.
#pragma once

namespace platform {

// A write past the file-size limit then fails with EFBIG, which the writer reports, instead
// of the signal ending the program in the middle of a save.
void IgnoreFileSizeSignal();

}  // namespace platform
