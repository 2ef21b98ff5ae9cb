// The document version that nested records branch on.
#pragma once

#include "platform/fw_archive.h"

// The version this program writes.
constexpr int kCurrentDocVersion = 13;

// The version carried by the archive; an archive without one is in the current format.
inline int DocVersionOf(const platform::FwArchive& ar) {
    const int v = ar.GetVersion();
    return v > 0 ? v : kCurrentDocVersion;
}
