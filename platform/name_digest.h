// A short fixed-length key for a name of any length (a path, a lock's name), for file names
// that must fit the file system's limit.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// 16 lower-case hex digits of the 64-bit FNV-1a hash of the bytes.
std::string NameDigest(std::string_view bytes);

}  // namespace platform
