// Names of the hidden temporary files that writers make beside their targets, and the
// removal of those that writers killed before they finished left behind.
#pragma once

#include <filesystem>

namespace platform {

// ".<target name>.<pid>-<8 hex digits>-<counter>.tmp" in the target's folder: the pid tells
// whether its writer still runs.
std::filesystem::path TemporaryNameFor(const std::filesystem::path& target);

// Removes the temporaries in `folder` whose writing process no longer exists; answers how
// many went. Temporaries of this process and of running ones stay.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

}  // namespace platform
