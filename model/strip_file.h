// The strip cache file of a roll or crawl page (little-endian): the page's stamp (time,
// counter), the line count N, then N run-length coded lines of 4-byte pixels with nothing
// between them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct StripHeader {
    int32_t stampTime = 0;
    int32_t stampCounter = 0;
    int32_t lines = 0;
};

constexpr size_t kStripStampBytes = 8;
constexpr size_t kStripHeaderBytes = 12;
// Whole files above this are refused: the engine holds a strip in one block.
constexpr uint64_t kMaxStripFileBytes = 0x7FFFFFFF;

StripHeader ParseStripHeader(const uint8_t (&bytes)[kStripHeaderBytes]);
std::array<uint8_t, 4> Int32Bytes(int32_t value);

// Whether `codedBytes` could be the code of `lines` lines of `lineLength` pixels at all:
// every packet holds 1 to 128 pixels in 5 to 513 bytes. A test on the file size only.
bool StripLengthFits(int64_t lines, int lineLength, uint64_t codedBytes);
// Whether the code is exactly lines x lineLength pixels in whole packets, ending at its
// last byte: what the feeder's decoder can take without running short or past the end.
bool StripCodeIsWhole(const uint8_t* code, size_t length, int lines, int lineLength);
