// Run-length code for rows of 1, 2 or 4-byte pixels (little-endian values). A control byte
// 0x00-0x7F is followed by c + 1 literal values, 0x80-0xFF by one value repeated
// (c & 0x7F) + 1 times; packets hold at most 128 pixels and carry no row boundaries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/byte_stream.h"

class CRunLengthEncoder {
public:
    explicit CRunLengthEncoder(int pixelSize);  // 1, 2 or 4; else std::invalid_argument
    virtual ~CRunLengthEncoder() = default;
    CRunLengthEncoder(const CRunLengthEncoder&) = delete;
    CRunLengthEncoder& operator=(const CRunLengthEncoder&) = delete;

    // Codes n pixels and hands the code to Write; returns what Write returned (1 or 0).
    int EncodeRow(const void* pixels, int n);

    // The code of the last row.
    const uint8_t* CodeBuffer() const { return m_code.data(); }
    size_t CodedLength() const { return m_codedLength; }
    int PixelSize() const { return m_pixelSize; }

    // Worst case of a row of n pixels: all literal.
    static size_t MaxCodedLength(int n, int pixelSize);

protected:
    // 1 when the bytes were taken, 0 on failure.
    virtual int Write(const void* data, size_t length) = 0;

private:
    template <class Pixel>
    void Code(const uint8_t* row, size_t n);
    void EmitLiteral(const uint8_t* first, size_t count);
    void EmitRun(const uint8_t* value, size_t count);

    std::vector<uint8_t> m_code;
    size_t m_codedLength = 0;
    int m_pixelSize;
};

// Appends each coded row to a file (or any byte stream). A write error is answered with 0,
// never thrown, so that the caller decides what a full disk means.
class CRunLengthFileWriter : public CRunLengthEncoder {
public:
    CRunLengthFileWriter(int pixelSize, platform::ByteStream& file)
        : CRunLengthEncoder(pixelSize), m_file(file) {}

protected:
    int Write(const void* data, size_t length) override;

private:
    platform::ByteStream& m_file;
};
