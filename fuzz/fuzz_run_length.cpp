// Arbitrary code into the run-length decoder, in lines of a chosen width and pixel size,
// then the same bytes as pixels through the encoder and back, which must give them again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/byte_stream.h"
#include "render/run_length_decoder.h"
#include "render/run_length_encoder.h"

namespace {

constexpr int kSizes[] = {1, 2, 4};

void DecodeLines(int size, int width, uint64_t total, const uint8_t* code, size_t length) {
    platform::MemoryView view(code, length);
    CRunLengthFileReader reader(size, total, view);
    std::vector<uint8_t> line(static_cast<size_t>(width) * size);
    for (int row = 0; row < 64; ++row) {
        if (!reader.Decode(line.data(), width)) break;
    }
}

void RoundTrip(int size, const uint8_t* pixels, size_t length) {
    const int n = static_cast<int>(length / size);
    platform::MemoryStream stream;
    CRunLengthFileWriter writer(size, stream);
    if (writer.EncodeRow(pixels, n) != 1) std::abort();
    if (writer.CodedLength() > CRunLengthEncoder::MaxCodedLength(n, size)) std::abort();
    const std::vector<uint8_t> code = stream.TakeBytes();
    platform::MemoryView view(code);
    CRunLengthFileReader reader(size, code.size(), view);
    std::vector<uint8_t> back(static_cast<size_t>(n) * size);
    if (!reader.Decode(back.data(), n)) std::abort();
    if (n > 0 && std::memcmp(back.data(), pixels, back.size()) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const int pixelSize = kSizes[data[0] % 3];
    const int width = 1 + ((data[1] | data[2] << 8) % 2048);
    // Now and then the stated length is wrong, as in a strip file cut short.
    const uint64_t slack = data[3] < 0xF0 ? 0 : (data[3] & 0x0F) * 1000u;
    DecodeLines(pixelSize, width, size - 4 + slack, data + 4, size - 4);
    RoundTrip(pixelSize, data + 4, size - 4);
    return 0;
}
