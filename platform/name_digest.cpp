#include "platform/name_digest.h"

#include <cstdint>
#include <cstdio>

namespace platform {

std::string NameDigest(std::string_view bytes) {
    // FNV-1a: h = (h ^ byte) * prime, from the offset basis.
    uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace platform
