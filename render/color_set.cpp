/*
 * Gives access to a fill's path, compares fills, and copies the raw 272-byte record. ToBytes and
 * FromBytes copy the struct's memory directly, so they depend on the header's layout asserts and
 * on a little-endian machine.
 */
#include "render/color_set.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the record is little-endian");

std::string_view ColorSet::GetPath() const {
    // strnlen is bounded by the field, so a path with no terminator stops at 260 bytes.
    return {path, strnlen(path, kPathSize)};
}

bool ColorSet::SetPath(std::string_view p) {
    if (p.size() >= kPathSize) return false;
    // The whole field is cleared, so the bytes after the path are zero and ToBytes is the same for
    // equal paths.
    std::memset(path, 0, kPathSize);
    if (!p.empty()) std::memcpy(path, p.data(), p.size());  // an empty view may hold no pointer
    return true;
}

bool ColorSet::IsEqual(const ColorSet& o) const {
    return color1 == o.color1 && color2 == o.color2 && angle == o.angle && GetPath() == o.GetPath();
}

std::vector<uint8_t> ColorSet::ToBytes() const {
    std::vector<uint8_t> bytes(kRecordSize);
    std::memcpy(bytes.data(), this, kRecordSize);
    return bytes;
}

bool ColorSet::FromBytes(std::span<const uint8_t> bytes) {
    if (bytes.size() < kRecordSize) return false;
    std::memcpy(this, bytes.data(), kRecordSize);
    // Forcing the last byte to NUL keeps GetPath and HasTexture within the field.
    path[kPathSize - 1] = '\0';
    return true;
}
