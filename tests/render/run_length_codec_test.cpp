/*
 * Tests the run-length pixel codec through its file writer and reader over in-memory streams. The
 * expected bytes of known rows pin the packet format: a header below 0x80 starts a literal of
 * header + 1 pixels, and a header from 0x80 a run of header - 127 copies of one pixel. Random rows
 * of every width then round-trip through one shared stream. Decoding in arbitrary call sizes must
 * match one whole-row call, and Reset must restart after a seek. Short, cut or failing sources
 * must give zeros, false and a lasting failed state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/file_exception.h"
#include "render/run_length_decoder.h"
#include "render/run_length_encoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Pixels of `size` bytes each, given as values.
Bytes Pixels(int size, const std::vector<uint32_t>& values) {
    // Copies the first `size` bytes of each value as stored in memory; the expected codes read
    // them low byte first, so 0x1234 in 2 bytes is 34 12.
    Bytes out(values.size() * size);
    for (size_t i = 0; i < values.size(); ++i) std::memcpy(&out[i * size], &values[i], size);
    return out;
}

Bytes Encode(int size, const Bytes& row) {
    platform::MemoryStream stream;
    CRunLengthFileWriter writer(size, stream);
    // EncodeRow answers 1 on success, and the coded length must stay within the bound
    // MaxCodedLength gives for that many pixels.
    EXPECT_EQ(writer.EncodeRow(row.data(), static_cast<int>(row.size() / size)), 1);
    EXPECT_LE(writer.CodedLength(), CRunLengthEncoder::MaxCodedLength(row.size() / size, size));
    return stream.TakeBytes();
}


Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<uint32_t> Range(uint32_t first, size_t count) {
    std::vector<uint32_t> v(count);
    for (size_t i = 0; i < count; ++i) v[i] = first + static_cast<uint32_t>(i);
    return v;
}

TEST(RunLengthCodecTest, PacketsOfKnownRows) {
    const uint32_t A = 0x11223344, B = 0xAABBCCDD, C = 0x01020304;
    const Bytes a4 = Pixels(4, {A}), b4 = Pixels(4, {B}), c4 = Pixels(4, {C});
    // 127 distinct bytes, then a byte equal to the 128th three times: the full literal goes
    // out on the second of the four and only the three after it make the run.
    std::vector<uint32_t> flushInRun = Range(0, 128);
    flushInRun.insert(flushInRun.end(), 3, 127);
    struct Case {
        const char* what;
        int size;
        std::vector<uint32_t> row;
        Bytes code;
    };
    // In "300 equal", 300 splits into runs of 128, 128 and 44 (0xFF, 0xFF, 0xAB), and "129 equal"
    // leaves one pixel for a one-pixel literal; a 1-byte pair stays inside a literal while the
    // 4-byte pair B B gets its own run.
    const Case cases[] = {
        {"A B B C", 4, {A, B, B, C}, Cat({{0x00}, a4, {0x81}, b4, {0x00}, c4})},
        {"300 equal", 4, std::vector<uint32_t>(300, A), Cat({{0xFF}, a4, {0xFF}, a4, {0xAB}, a4})},
        {"1-byte A A B", 1, {7, 7, 9}, {0x02, 7, 7, 9}},
        {"1-byte run of 3", 1, {7, 7, 7}, {0x82, 7}},
        {"2-byte run of 2", 2, {0x1234, 0x1234}, {0x81, 0x34, 0x12}},
        {"single pixel", 2, {0xBEEF}, {0x00, 0xEF, 0xBE}},
        {"200 different", 1, Range(0, 200),
         Cat({{0x7F}, Pixels(1, Range(0, 128)), {0x47}, Pixels(1, Range(128, 72))})},
        {"129 equal", 1, std::vector<uint32_t>(129, 5), {0xFF, 5, 0x00, 5}},
        {"literal flush inside a run", 1, flushInRun,
         Cat({{0x7F}, Pixels(1, Range(0, 128)), {0x82, 127}})},
        {"empty row", 4, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Encode(c.size, Pixels(c.size, c.row)), c.code);
    }
}

// Decodes rows of `width` pixels from one stream of code, one call per row.
std::vector<Bytes> DecodeRows(int size, const Bytes& code, size_t rows, size_t width) {
    // One reader serves every row, so a packet left half-used at the end of one call carries on
    // into the next.
    platform::MemoryView view(code);
    CRunLengthFileReader reader(size, code.size(), view);
    std::vector<Bytes> out;
    for (size_t r = 0; r < rows; ++r) {
        Bytes row(width * size);
        EXPECT_TRUE(reader.Decode(row.data(), static_cast<int>(width)));
        out.push_back(std::move(row));
    }
    return out;
}

// Rows of runs and noise over a few values, so that every packet kind and length shows up.
Bytes RandomRow(std::mt19937& gen, int size, size_t width) {
    std::vector<uint32_t> values;
    const uint32_t palette[] = {0, 0xFF000000u, 0x80FFFFFFu, static_cast<uint32_t>(gen()),
                                static_cast<uint32_t>(gen())};
    while (values.size() < width) {
        // Stretches are mostly 1 to 4 pixels long, and one in four may reach 300, giving long runs
        // as well as short packets.
        const size_t len = 1 + gen() % (gen() % 4 == 0 ? 300 : 4);
        const bool noise = gen() % 3 == 0;
        const uint32_t v = palette[gen() % 5];
        // Noise in 1-byte rows uses only 4 values, so equal neighbours still turn up inside it.
        for (size_t k = 0; k < len && values.size() < width; ++k)
            values.push_back(noise ? static_cast<uint32_t>(gen()) % (size == 1 ? 4 : 1u << 31) : v);
    }
    return Pixels(size, values);
}

// All 2000 rows go into one stream and are read back in order with the same widths, so each row
// must decode to exactly its own pixels with nothing left over or missing.
TEST(RunLengthCodecTest, RandomRowsOfEveryWidthRoundTripThroughOneStream) {
    for (const int size : {1, 2, 4}) {
        SCOPED_TRACE(size);
        std::mt19937 gen(1000 + size);
        platform::MemoryStream stream;
        CRunLengthFileWriter writer(size, stream);
        std::vector<Bytes> rows;
        for (size_t width = 1; width <= 2000; ++width) {
            rows.push_back(RandomRow(gen, size, width));
            ASSERT_EQ(writer.EncodeRow(rows.back().data(), static_cast<int>(width)), 1);
            ASSERT_LE(writer.CodedLength(), CRunLengthEncoder::MaxCodedLength(width, size));
        }
        const Bytes code = stream.TakeBytes();
        platform::MemoryView view(code);
        CRunLengthFileReader reader(size, code.size(), view);
        for (size_t width = 1; width <= 2000; ++width) {
            Bytes row(width * size);
            ASSERT_TRUE(reader.Decode(row.data(), static_cast<int>(width)));
            ASSERT_EQ(row, rows[width - 1]) << "width " << width;
        }
    }
}

TEST(RunLengthCodecTest, ARunSplitAcrossCallsGivesTheSameValue) {
    // 128 equal pixels make a single run packet, which the decodes below split at 64 and at 100.
    const Bytes code = Encode(4, Pixels(4, std::vector<uint32_t>(128, 0xCAFEBABE)));
    const auto rows = DecodeRows(4, code, 2, 64);
    EXPECT_EQ(rows[0], Pixels(4, std::vector<uint32_t>(64, 0xCAFEBABE)));
    EXPECT_EQ(rows[1], rows[0]);
    platform::MemoryView view(code);
    CRunLengthFileReader reader(4, code.size(), view);
    Bytes first(100 * 4), second(28 * 4);
    ASSERT_TRUE(reader.Decode(first.data(), 100));
    ASSERT_TRUE(reader.Decode(second.data(), 28));
    EXPECT_EQ(first, Pixels(4, std::vector<uint32_t>(100, 0xCAFEBABE)));
    EXPECT_EQ(second, Pixels(4, std::vector<uint32_t>(28, 0xCAFEBABE)));
}

TEST(RunLengthCodecTest, AnyCallSizesGiveTheSamePixelsAsOneBuffer) {
    std::mt19937 gen(7);
    for (const int size : {1, 2, 4}) {
        SCOPED_TRACE(size);
        const size_t width = 60000;
        const Bytes row = RandomRow(gen, size, width);
        const Bytes code = Encode(size, row);
        // The code is more than three times the reader's ring size, so the ring refills several
        // times during one decode.
        ASSERT_GT(code.size(), 3 * CRunLengthDecoder::kRingSize);
        EXPECT_EQ(DecodeRows(size, code, 1, width)[0], row);
        platform::MemoryView view(code);
        CRunLengthFileReader reader(size, code.size(), view);
        Bytes pieces;
        // Call sizes follow step * 7 % 997 + 1: 1, 8, 57, 400, 807 and so on, cutting packets at
        // varied places.
        for (size_t done = 0, step = 1; done < width; step = step * 7 % 997 + 1) {
            const size_t n = std::min<size_t>(step, width - done);
            Bytes part(n * size);
            ASSERT_TRUE(reader.Decode(part.data(), static_cast<int>(n)));
            pieces.insert(pieces.end(), part.begin(), part.end());
            done += n;
        }
        EXPECT_EQ(pieces, row);
    }
}

TEST(RunLengthCodecTest, ResetStartsAgainFromTheSourcePosition) {
    const Bytes code = Encode(2, Pixels(2, Range(100, 300)));
    platform::MemoryView view(code);
    CRunLengthFileReader reader(2, code.size(), view);
    Bytes a(600), b(600);
    ASSERT_TRUE(reader.Decode(a.data(), 300));
    // The view is rewound before Reset, and the second decode must repeat the first.
    view.Seek(0);
    reader.Reset();
    ASSERT_TRUE(reader.Decode(b.data(), 300));
    EXPECT_EQ(a, b);
}

// A file whose reads past its bytes fail with an I/O error.
class FailingFile : public platform::ByteStream {
public:
    explicit FailingFile(const Bytes& bytes) : m_view(bytes) {}
    // A read asking for more bytes than remain throws a hard I/O FileException instead of
    // returning fewer bytes.
    size_t Read(void* dst, size_t n) override {
        if (m_view.Remaining() < n)
            throw platform::FileException(platform::FileException::hardIO, 5, "strip");
        return m_view.Read(dst, n);
    }
    void Write(const void* src, size_t n) override { m_view.Write(src, n); }
    uint64_t Tell() const override { return m_view.Tell(); }
    void Seek(uint64_t pos) override { m_view.Seek(pos); }
    uint64_t Size() const override { return m_view.Size(); }

private:
    platform::MemoryView m_view;
};

TEST(RunLengthCodecTest, ShortOrFailedStreamsGiveZerosAndFalse) {
    const uint32_t V = 0x80112233;
    // A run of 2, then a literal of 10 values of which the code holds only 4.
    Bytes code = Encode(4, Pixels(4, {V, V, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Keeps the 5-byte run packet (header and one 4-byte pixel), the literal header and 4 of its
    // 10 pixels: 22 bytes.
    code.resize(5 + 1 + 4 * 4);
    struct Case {
        const char* what;
        uint64_t total;
        bool throws;
        std::vector<uint32_t> first;  // pixels of the first call
    };
    const std::vector<uint32_t> none(12, 0);
    std::vector<uint32_t> runOnly = none;
    runOnly[0] = runOnly[1] = V;
    // With the stated length equal to the bytes, only the run comes out and the partial literal
    // stays zero; with it longer than the source, whether the source comes up short or throws,
    // nothing of the call comes out, not even the run.
    const Case cases[] = {
        {"packet past the stated length", code.size(), false, runOnly},
        {"source shorter than stated", code.size() + 100, false, none},
        {"source raising an error", code.size() + 100, true, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::MemoryView view(code);
        FailingFile failing(code);
        CRunLengthFileReader decoder(4, c.total,
                                     c.throws ? static_cast<platform::ByteStream&>(failing)
                                              : static_cast<platform::ByteStream&>(view));
        // Output starts as 0xAA bytes so that zero-filling by the decoder can be seen.
        Bytes out(12 * 4, 0xAA);
        EXPECT_FALSE(decoder.Decode(out.data(), 12));
        EXPECT_EQ(out, Pixels(4, c.first));
        EXPECT_TRUE(decoder.Failed());
        Bytes more(8, 0xAA);
        // Once failed, later calls return false and zero their output too.
        EXPECT_FALSE(decoder.Decode(more.data(), 2));
        EXPECT_EQ(more, Bytes(8, 0));
    }
}

TEST(RunLengthCodecTest, WriteFailureIsAnsweredWithZero) {
    const uint8_t pixels[4] = {1, 2, 3, 4};
    // A memory view over no bytes makes any write fail; EncodeRow reports that with 0, and a pixel
    // size of 3 is refused when the writer is built.
    platform::MemoryView readOnly(nullptr, 0);
    CRunLengthFileWriter writer(4, readOnly);
    EXPECT_EQ(writer.EncodeRow(pixels, 1), 0);
    EXPECT_THROW(CRunLengthFileWriter(3, readOnly), std::invalid_argument);
}

}  // namespace
