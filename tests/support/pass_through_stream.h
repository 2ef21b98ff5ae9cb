// A stream that hands every call on to another: an archive over it reads and writes each
// value through the stream, as it does over a file, never in place.
#pragma once

#include "platform/byte_stream.h"

class PassThroughStream : public platform::ByteStream {
public:
    explicit PassThroughStream(platform::ByteStream& inner) : m_inner(inner) {}
    size_t Read(void* dst, size_t n) override { return m_inner.Read(dst, n); }
    void Write(const void* src, size_t n) override { m_inner.Write(src, n); }
    uint64_t Tell() const override { return m_inner.Tell(); }
    void Seek(uint64_t pos) override { m_inner.Seek(pos); }
    uint64_t Size() const override { return m_inner.Size(); }
    void StartWriteback(uint64_t offset, uint64_t n) override { m_inner.StartWriteback(offset, n); }

private:
    platform::ByteStream& m_inner;
};
