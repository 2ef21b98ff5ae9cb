// The page reader's fuzz seeds hold every object record of the text and picture families, so
// that the fuzz target starts from inputs that reach them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "model/clock_object.h"
#include "model/page.h"
#include "model/page_object.h"
#include "platform/byte_stream.h"
#include "platform/fw_archive.h"

namespace {

// Each case names a seed file under the page fuzz folder and the type codes that reading it must
// yield.
struct SeedCase {
    const char* file;
    std::vector<int> types;  // bottom-up over layers 0, 1, 2
};

class ObjectSeedTest : public ::testing::TestWithParam<SeedCase> {};

TEST_P(ObjectSeedTest, SeedReadsIntoItsObjects) {
    const std::string path = std::string(TOVIK_TEST_DATA_DIR "/fuzz/page/") + GetParam().file;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // The first two bytes are not archive data. Reading starts after them, and the first byte
    // picks the version as 2 plus it modulo 12, giving 2 to 13; a first byte of 11 gives version
    // 13.
    ASSERT_GT(bytes.size(), 2u);
    platform::MemoryView view(bytes.data() + 2, bytes.size() - 2);
    platform::FwArchive ar(view, platform::FwArchive::load);
    ar.SetVersion(2 + bytes[0] % 12);
    CPage page;
    page.SerializeObjects(ar, true);
    // Every byte must be consumed, so a seed whose records are read short or long fails here.
    EXPECT_EQ(ar.BytesLeft(), 0u);
    std::vector<int> types;
    // Each layer is walked in reverse to list types bottom-up, matching the order of the expected
    // vectors.
    for (int l = 0; l < kLayerCount; ++l)
        for (auto it = page.GetLayer(l).rbegin(); it != page.GetLayer(l).rend(); ++it)
            types.push_back((*it)->GetType());
    EXPECT_EQ(types, GetParam().types);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ObjectSeedTest,
                         ::testing::Values(SeedCase{"objects_text_v13.bin", {1, 1}},
                                           SeedCase{"objects_clocks_v13.bin", {7, 6}},
                                           SeedCase{"objects_pictures_v13.bin", {4, 3, 5}},
                                           SeedCase{"objects_v10_presets.bin", {3, 6, 6}},
                                           SeedCase{"objects_v6_cells.bin", {1, 7}}));

}  // namespace
