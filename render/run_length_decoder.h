// Decoder of the run-length code (see run_length_encoder.h). Coded bytes come from a source
// through a 4096-byte ring, 2048 at a time, and a call may stop inside a packet: the rest of
// the packet is written back into the ring for the next call, so playout can ask for one
// line at a time however the packets fall.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/byte_stream.h"

class CRunLengthDecoder {
public:
    // pixelSize 1, 2 or 4 (else std::invalid_argument); totalCodedBytes is what the source holds.
    CRunLengthDecoder(int pixelSize, uint64_t totalCodedBytes);
    virtual ~CRunLengthDecoder() = default;
    CRunLengthDecoder(const CRunLengthDecoder&) = delete;
    CRunLengthDecoder& operator=(const CRunLengthDecoder&) = delete;

    // Writes exactly n pixels (n x size bytes) to dst. Returns false when the stream cannot
    // give them: the source failed, or the code runs past its stated length. The pixels
    // that could not be decoded are 0 (transparent black), never stale ring bytes, and
    // every later call gives zeros and false until Reset.
    bool Decode(void* dst, int n);
    // Starts over from the source's current position (the caller seeks first).
    void Reset();
    bool Failed() const { return m_failed; }
    int PixelSize() const { return m_pixelSize; }

    static constexpr unsigned kRingSize = 4096;
    static constexpr unsigned kHalfSize = kRingSize / 2;

protected:
    // Fills buffer with exactly length bytes: 1 on success, 0 on failure.
    virtual int Read(void* buffer, size_t length) = 0;

private:
    void Refill();
    unsigned ReadPos() const { return static_cast<unsigned>(m_consumed) & (kRingSize - 1); }
    void CopyFromRing(uint8_t* dst, size_t count);
    template <int kSize>
    bool DecodePixels(uint8_t* out, size_t remaining);

    uint8_t m_ring[kRingSize] = {};
    unsigned m_prevControl = 0;  // ring position of the last control byte read
    int m_pixelSize;
    bool m_firstUse = true;
    bool m_failed = false;
    uint64_t m_total;
    uint64_t m_fetched = 0;  // coded bytes read from the source into the ring
    uint64_t m_consumed =
        0;  // coded bytes taken out of the ring; the read position is its low 12 bits
};

// Reads the code from a file (or any byte stream) at its current position.
class CRunLengthFileReader : public CRunLengthDecoder {
public:
    CRunLengthFileReader(int pixelSize, uint64_t totalCodedBytes, platform::ByteStream& file)
        : CRunLengthDecoder(pixelSize, totalCodedBytes), m_file(file) {}

protected:
    int Read(void* buffer, size_t length) override;

private:
    platform::ByteStream& m_file;
};
