#include "render/run_length_encoder.h"

#include <bit>
#include <cstring>
#include <stdexcept>

#include "platform/file_exception.h"

static_assert(std::endian::native == std::endian::little,
              "pixels are copied to the code as they lie in memory");

namespace {

bool ValidPixelSize(int size) {
    return size == 1 || size == 2 || size == 4;
}

}  // namespace

CRunLengthEncoder::CRunLengthEncoder(int pixelSize) : m_pixelSize(pixelSize) {
    if (!ValidPixelSize(pixelSize)) throw std::invalid_argument("pixel size must be 1, 2 or 4");
}

size_t CRunLengthEncoder::MaxCodedLength(int n, int pixelSize) {
    const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    return count * static_cast<size_t>(pixelSize) + (count + 127) / 128;
}

int CRunLengthEncoder::EncodeRow(const void* pixels, int n) {
    const size_t capacity = MaxCodedLength(n, m_pixelSize);
    if (m_code.size() != capacity) m_code.resize(capacity);
    m_codedLength = 0;
    if (n > 0) {
        const auto* row = static_cast<const uint8_t*>(pixels);
        switch (m_pixelSize) {
            case 1:
                Code<uint8_t>(row, static_cast<size_t>(n));
                break;
            case 2:
                Code<uint16_t>(row, static_cast<size_t>(n));
                break;
            default:
                Code<uint32_t>(row, static_cast<size_t>(n));
                break;
        }
    }
    return Write(m_code.data(), m_codedLength);
}

void CRunLengthEncoder::EmitLiteral(const uint8_t* first, size_t count) {
    const size_t bytes = count * static_cast<size_t>(m_pixelSize);
    m_code[m_codedLength] = static_cast<uint8_t>(count - 1);
    std::memcpy(&m_code[m_codedLength + 1], first, bytes);
    m_codedLength += 1 + bytes;
}

void CRunLengthEncoder::EmitRun(const uint8_t* value, size_t count) {
    m_code[m_codedLength] = static_cast<uint8_t>((count - 1) | 0x80);
    std::memcpy(&m_code[m_codedLength + 1], value, static_cast<size_t>(m_pixelSize));
    m_codedLength += 1 + static_cast<size_t>(m_pixelSize);
}

// One pass: f is the first pending literal pixel, e the previous value and j the number of
// equal pixels ending at the current one. A run of j is worth a packet when
// size * j > size + 1, i.e. from 2 pixels of 2 or 4 bytes and from 3 of 1 byte.
template <class Pixel>
void CRunLengthEncoder::Code(const uint8_t* row, size_t n) {
    constexpr size_t kSize = sizeof(Pixel);
    constexpr size_t kMinRun = kSize == 1 ? 3 : 2;
    auto at = [row](size_t i) {
        Pixel v;
        std::memcpy(&v, row + i * kSize, kSize);
        return v;
    };
    auto pixel = [row](size_t i) { return row + i * kSize; };

    size_t f = 0, j = 1;
    Pixel e = at(0);
    for (size_t i = 1; i < n; ++i) {
        const Pixel v = at(i);
        if (v == e) {
            ++j;
            if (j >= kMinRun) {
                if (f + j - 1 < i) {  // literals before the run's start go out first
                    EmitLiteral(pixel(f), i + 1 - j - f);
                    f = i + 1 - j;
                } else if (j == 129) {
                    EmitRun(pixel(i), 128);
                    f = i;
                    j = 1;
                }
            } else if (i - f == 128) {
                // A full literal packet; the run count restarts so that the pixel just sent
                // is not counted into a later run as well.
                EmitLiteral(pixel(f), 128);
                f = i;
                j = 1;
            }
        } else {
            if (j >= kMinRun) {
                EmitRun(pixel(i - 1), j);
                f = i;
            } else if (i - f == 128) {
                EmitLiteral(pixel(f), 128);
                f = i;
            }
            e = v;
            j = 1;
        }
    }
    if (j >= kMinRun)
        EmitRun(pixel(n - 1), j);
    else
        EmitLiteral(pixel(f), n - f);
}

int CRunLengthFileWriter::Write(const void* data, size_t length) {
    try {
        m_file.Write(data, length);
    } catch (const platform::FileException&) {
        return 0;
    }
    return 1;
}
