// The hidden temporary files that writers make beside their targets, and the removal of
// those that writers which ended before they finished left behind.
//
// A temporary's name is short and of one length whatever its target's, so that every name a
// folder can hold can also be written there. While a writer uses a temporary it holds a lock
// on it; a lock goes with its holder however that ends, on this machine or on another one
// that shares the folder, so a temporary that no one holds a lock on is abandoned. Process
// ids are not used: they mean nothing in another pid namespace or on another machine.
#pragma once

#include <filesystem>

#include "platform/file.h"

namespace platform {

// A fresh ".tovik-<16 hex digits>.tmp" in the target's folder.
std::filesystem::path TemporaryNameFor(const std::filesystem::path& target);

// Locks an open temporary for as long as `file` stays open; false when another holds it.
// A file system without locks leaves it unlocked, and then no other writer removes it.
bool HoldTemporary(const File& file);

// Creates a new temporary beside `target`, held, in `file`; answers its path. Throws
// FileException.
std::filesystem::path CreateHeldTemporary(const std::filesystem::path& target, File& file);

// Removes the temporaries in `folder` that no writer holds; answers how many went.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

}  // namespace platform
