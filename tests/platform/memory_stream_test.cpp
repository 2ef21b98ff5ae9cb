// Writes appended, overwritten in place, and past the end after a seek: the block holds the
// same bytes as a plain model of the writes, reserved or not.
#include <gtest/gtest.h>

#include <vector>

#include "platform/byte_stream.h"

namespace {

// One step of a test case: an offset to seek to first, or ~0 to stay put, then the bytes to write
// there.
struct Step {
    uint64_t seek;  // ~0: stay
    std::vector<uint8_t> bytes;
};

// A reference model: a write past the current size grows the vector with zeros, then overwrites.
// For example, {1}, then a seek to 4 and {2, 3}, gives 1 0 0 0 2 3.
std::vector<uint8_t> Model(const std::vector<Step>& steps) {
    std::vector<uint8_t> out;
    size_t pos = 0;
    for (const Step& s : steps) {
        if (s.seek != ~uint64_t{0}) pos = static_cast<size_t>(s.seek);
        if (s.bytes.empty()) continue;
        if (pos + s.bytes.size() > out.size()) out.resize(pos + s.bytes.size(), 0);
        std::copy(s.bytes.begin(), s.bytes.end(), out.begin() + static_cast<ptrdiff_t>(pos));
        pos += s.bytes.size();
    }
    return out;
}

TEST(MemoryStream, WritesMatchAPlainModel) {
    const uint64_t stay = ~uint64_t{0};
    const std::vector<std::vector<Step>> cases = {
        {{stay, {1, 2, 3}}, {stay, {4}}, {stay, {}}},
        {{stay, {1, 2, 3, 4, 5}}, {1, {9, 9}}, {stay, {7}}, {5, {6}}},
        {{stay, {1}}, {4, {2, 3}}, {0, {8}}, {6, {5}}},
        {{3, {1}}, {0, {2, 2, 2, 2, 2, 2}}, {stay, {3}}},
        {{stay, {1, 2}}, {1, {3, 4, 5, 6}}, {stay, {7}}},
    };
    // Reserves smaller and larger than the writes check that capacity set up front never changes
    // the contents or the size.
    for (size_t reserve : {size_t{0}, size_t{2}, size_t{64}}) {
        for (size_t i = 0; i < cases.size(); ++i) {
            platform::MemoryStream stream;
            stream.Reserve(reserve);
            for (const Step& s : cases[i]) {
                if (s.seek != stay) stream.Seek(s.seek);
                // Empty writes are issued too and must change nothing.
                stream.Write(s.bytes.data(), s.bytes.size());
            }
            EXPECT_EQ(stream.Bytes(), Model(cases[i])) << "case " << i << " reserve " << reserve;
            EXPECT_EQ(stream.Size(), Model(cases[i]).size());
        }
    }
}

}  // namespace
