/*
 * Checks the CRC classes against fixed values. The 32-bit form is tried over short strings and
 * over a Hangul face name in its CP949 bytes rather than its UTF-8. The 16-bit form is tried with
 * and without two trailing zero bytes, along with a start value, empty input and byte-by-byte
 * updates.
 */
#include "render/checksum.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp949.h"

namespace {

// Runs a single UpdateBuffer over the whole string from the given start value and keeps the low 32
// bits of the result.
template <class Crc>
uint32_t Checksum(const std::string& bytes, int32_t start = 0) {
    Crc crc(start);
    return static_cast<uint32_t>(crc.UpdateBuffer(bytes.data(), bytes.size()));
}

TEST(ChecksumTest, Crc32IsTheSignedShiftVariant) {
    struct Case {
        std::string bytes;
        uint32_t crc;
    };
    const Case cases[] = {
        {"abc", 0x356598D0},
        {"Arial", 0x24419ED4},  // the default character font id
        {"123456789", 0x0000C2FA},
        {"", 0},
    };
    for (const auto& c : cases) {
        // Names the input string in any failure message.
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Checksum<CCrc32>(c.bytes), c.crc);
    }
}

TEST(ChecksumTest, HangulFaceNamesAreSummedInTheirCp949Bytes) {
    const auto name = platform::cp949::FromUtf8("굴림");
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, "\xB1\xBC\xB8\xB2");
    EXPECT_EQ(Checksum<CCrc32>(*name), 0x9F06279Bu);
    EXPECT_NE(Checksum<CCrc32>("굴림"), 0x9F06279Bu);  // not over UTF-8
}

TEST(ChecksumTest, Crc16IsXmodemWhenFedTwoZeroBytes) {
    EXPECT_EQ(Checksum<CCrc16>("abc"), 0x1EE4u);
    EXPECT_EQ(Checksum<CCrc16>(std::string("abc\0\0", 5)), 0x9DD6u);
    EXPECT_EQ(Checksum<CCrc16>(std::string("123456789\0\0", 11)), 0x31C3u);
}

TEST(ChecksumTest, StartValueAndEmptyBuffer) {
    CCrc32 crc(0x12345678);
    // A null pointer with zero length leaves the start value as it was.
    EXPECT_EQ(crc.UpdateBuffer(nullptr, 0), 0x12345678);
    EXPECT_EQ(crc.GetValue(), 0x12345678);
    CCrc16 crc16;
    EXPECT_EQ(crc16.UpdateBuffer("", 0), 0);
    // Byte by byte equals the whole buffer.
    CCrc32 one;
    // Each byte goes through Update in turn, and the result must equal the one UpdateBuffer gives
    // for the whole string.
    for (char c : std::string("Arial")) one.Update(static_cast<uint8_t>(c));
    EXPECT_EQ(static_cast<uint32_t>(one.GetValue()), 0x24419ED4u);
}

}  // namespace
