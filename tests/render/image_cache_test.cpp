// The picture cache: loading rules, order, eviction, letter case, Windows paths, and use
// from several threads.
#include "render/image_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "render/imaging_kit.h"
#include "tests/render/picture_test_support.h"

using namespace picture_test;

namespace {

// Fixture that writes small numbered pictures into a scratch directory held for the test's
// lifetime, and hands their paths to the cache.
class ImageCacheTest : public testing::Test {
protected:
    // picN.tga: 3 x 2, 24 bits, every pixel 0xFF0000NN.
    std::string Picture(int n) {
        // Picture n stores its own number in the low byte of each pixel, so any pixel shows which
        // file a cached image came from; for example, n = 10 gives 0xFF00000A.
        const auto name = "pic" + std::to_string(n) + ".tga";
        // The file is written only when absent, so repeated calls for one n return the same path
        // to the same file. EXPECT is used because gtest's ASSERT macros need a void function, and
        // this one returns a value.
        if (!std::filesystem::exists(m_dir / name)) {
            const std::vector<uint32_t> px(6, 0xFF000000u | uint32_t(n));
            EXPECT_TRUE(
                SavePicture(m_dir / name, BitmapOf(px, 3, 2, false), PictureFormat::Targa, 24));
        }
        // The path goes back as a string, the form that Lookup and CCachedImage take.
        return (m_dir / name).string();
    }
    ScratchDir m_dir;
};

// A 24-bit file has no alpha, so the loader must report each pixel as opaque and give no alpha
// plane.
TEST_F(ImageCacheTest, TwentyFourBitPictureIsOpaqueWithoutAlphaPlane) {
    const auto src = Pattern(5, 3);
    ASSERT_TRUE(SavePicture(m_dir / "p.bmp", BitmapOf(src, 5, 3, false), PictureFormat::Bmp, 24));
    const CCachedImage image((m_dir / "p.bmp").string());
    ASSERT_FALSE(image.IsEmpty());
    EXPECT_EQ(image.GetWidth(), 5);
    EXPECT_EQ(image.GetHeight(), 3);
    EXPECT_EQ(image.GetSourceBitsPerPixel(), 24);
    EXPECT_EQ(image.GetAlphaPlane(), nullptr);
    // There are 5 × 3 = 15 pixels, and each must be its source value with the top byte forced to
    // 0xFF, whatever alpha Pattern put there.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(image.GetPixels()[i], src[i] | 0xFF000000u);
}

TEST_F(ImageCacheTest, ThirtyTwoBitTargaKeepsAlphaInPixelsAndPlane) {
    const auto src = Pattern(4, 3);
    // Both row orders are written over the same name, so a bottom-up file must be flipped into the
    // same pixel order as a top-down one.
    for (bool bottomUp : {false, true}) {
        ASSERT_TRUE(
            SavePicture(m_dir / "a.tga", BitmapOf(src, 4, 3, bottomUp), PictureFormat::Targa, 32));
        const CCachedImage image((m_dir / "a.tga").string());
        EXPECT_EQ(image.GetSourceBitsPerPixel(), 32);
        ASSERT_NE(image.GetAlphaPlane(), nullptr);
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(image.GetPixels()[i], src[i]);
            // The alpha plane holds one byte per pixel, equal to the top byte of that pixel's
            // value.
            EXPECT_EQ(image.GetAlphaPlane()[i], src[i] >> 24);
        }
    }
}

TEST_F(ImageCacheTest, UnreadableFilesGiveEmptyPictures) {
    // Five bytes are too few for a Targa header, so this file exists but cannot be read.
    WriteBytes(m_dir / "bad.tga", {0, 0, 2, 0, 0});
    // Four ways to fail are tried: a missing file, a truncated file, a directory and an empty
    // name. Each must give the same empty image, with null pointers and zero size.
    for (const auto& name : {(m_dir / "none.tga").string(), (m_dir / "bad.tga").string(),
                             m_dir.Path().string(), std::string()}) {
        const CCachedImage image(name);
        EXPECT_TRUE(image.IsEmpty());
        EXPECT_EQ(image.GetPixels(), nullptr);
        EXPECT_EQ(image.GetAlphaPlane(), nullptr);
        EXPECT_EQ(image.GetWidth(), 0);
        EXPECT_EQ(image.GetHeight(), 0);
    }
}

TEST_F(ImageCacheTest, EleventhPictureDropsTheLeastRecentlyUsed) {
    CImageCache cache(10);
    std::vector<std::weak_ptr<const CCachedImage>> seen;
    // Weak pointers show when the cache has dropped its own reference, because nothing else holds
    // these pictures.
    for (int n = 0; n < 10; ++n) seen.push_back(cache.Lookup(Picture(n)));
    EXPECT_EQ(cache.GetCount(), 10);
    // A hit moves a picture to the head: picture 0 survives, picture 1 goes.
    EXPECT_EQ(cache.Lookup(Picture(0)), seen[0].lock());
    // The cache is full, and picture 0 was just moved to the head, so picture 1 is now the least
    // recently used and loading picture 10 evicts it.
    const auto eleventh = cache.Lookup(Picture(10));
    EXPECT_EQ(eleventh->GetPixels()[0], 0xFF00000Au);
    EXPECT_EQ(cache.GetCount(), 10);
    EXPECT_FALSE(seen[0].expired());
    EXPECT_TRUE(seen[1].expired());
    for (int n = 2; n < 10; ++n) EXPECT_FALSE(seen[n].expired()) << n;
    // Looking the dropped one up again reads it again, which drops picture 2.
    const auto again = cache.Lookup(Picture(1));
    EXPECT_EQ(again->GetPixels()[0], 0xFF000001u);
    EXPECT_TRUE(seen[2].expired());
}

// Lookup keys are the exact strings passed in, so PIC3.TGA is an entry of its own beside pic3.tga,
// and a second lookup with the same spelling hits it.
TEST_F(ImageCacheTest, NamesAreComparedWithLetterCase) {
    CImageCache cache(10);
    const auto lower = cache.Lookup(Picture(3));
    std::string upper = (m_dir / "PIC3.TGA").string();
    const auto other = cache.Lookup(upper);
    EXPECT_NE(lower, other);
    EXPECT_EQ(cache.GetCount(), 2);
    EXPECT_EQ(other->GetFileName(), upper);
    EXPECT_EQ(cache.Lookup(upper), other);
    EXPECT_EQ(cache.GetCount(), 2);
}

// The name has a drive letter, backslashes and the wrong letter case. The cache must still find
// the real file here, and it keeps the name exactly as given.
TEST_F(ImageCacheTest, WindowsPathsFindTheFileWhateverTheLetterCase) {
    std::filesystem::create_directories(m_dir / "Sub Folder");
    const std::vector<uint32_t> px(4, 0xFF123456);
    ASSERT_TRUE(SavePicture(m_dir / "Sub Folder" / "Logo.bmp", BitmapOf(px, 2, 2, false),
                            PictureFormat::Bmp, 24));
    // "C:" goes in front of the scratch directory's absolute path, and the folder and file are
    // spelled in a case unlike the one they were created with.
    std::string windows = "C:" + m_dir.Path().string() + "/sub folder/LOGO.BMP";
    std::replace(windows.begin(), windows.end(), '/', '\\');
    CImageCache cache(10);
    const auto image = cache.Lookup(windows);
    ASSERT_FALSE(image->IsEmpty());
    EXPECT_EQ(image->GetPixels()[3], 0xFF123456u);
    EXPECT_EQ(image->GetFileName(), windows);
}

// A failed load is cached like a good one, so creating the file later changes nothing until
// RemoveAll empties the cache.
TEST_F(ImageCacheTest, FailedLoadStaysCachedUntilCleared) {
    CImageCache cache(10);
    const auto name = (m_dir / "later.tga").string();
    const auto first = cache.Lookup(name);
    EXPECT_TRUE(first->IsEmpty());
    const std::vector<uint32_t> px(1, 0xFF00FF00);
    ASSERT_TRUE(SavePicture(name, BitmapOf(px, 1, 1, false), PictureFormat::Targa, 24));
    EXPECT_EQ(cache.Lookup(name), first);
    cache.RemoveAll();
    EXPECT_EQ(cache.GetCount(), 0);
    EXPECT_EQ(cache.Lookup(name)->GetPixels()[0], 0xFF00FF00u);
    // The caller's reference outlives the clearing.
    EXPECT_TRUE(first->IsEmpty());
    EXPECT_EQ(first->GetFileName(), name);
}

// With capacity 2, the third lookup evicts picture 0 and RemoveAll drops the rest, yet the shared
// pointer held here keeps picture 0's pixels alive.
TEST_F(ImageCacheTest, PicturesInUseOutliveEvictionAndClearing) {
    CImageCache cache(2);
    const auto held = cache.Lookup(Picture(0));
    cache.Lookup(Picture(1));
    cache.Lookup(Picture(2));
    cache.RemoveAll();
    ASSERT_NE(held->GetPixels(), nullptr);
    // Index 5 is the last pixel of the 3 × 2 picture, and picture 0's value is 0xFF000000.
    EXPECT_EQ(held->GetPixels()[5], 0xFF000000u);
}

TEST_F(ImageCacheTest, ThreadsLookUpAndClearAtOnce) {
    CImageCache cache(10);
    std::vector<std::string> names;
    // All 14 files are written before any thread starts, so no thread writes a file while another
    // reads.
    for (int n = 0; n < 14; ++n) names.push_back(Picture(n));
    std::atomic<bool> wrong{false};
    const auto reader = [&](int offset) {
        for (int i = 0; i < 300; ++i) {
            // Because 7 is half of 14, each reader switches between two names. Offset 0 asks for 0
            // and 7, and offset 5 asks for 5 and 12.
            const int n = (i * 7 + offset) % 14;
            const auto image = cache.Lookup(names[n]);
            const uint32_t* p = image->GetPixels();
            // A wrong number at pixel 5 would mean a lookup returned another name's image while
            // the cache was being cleared.
            if (!p || image->GetWidth() != 3 || p[5] != (0xFF000000u | uint32_t(n))) wrong = true;
        }
    };
    std::thread a(reader, 0), b(reader, 5);
    std::thread c([&] {
        for (int i = 0; i < 100; ++i) {
            cache.RemoveAll();
            std::this_thread::yield();
        }
    });
    a.join();
    b.join();
    c.join();
    EXPECT_FALSE(wrong);
    // The clearer may finish before the readers do, so any count up to the capacity is accepted.
    EXPECT_LE(cache.GetCount(), 10);
}

TEST(ImageCacheGlobal, HoldsTenPictures) {
    EXPECT_EQ(g_imageCache.GetCapacity(), 10);
}

}  // namespace
