// The picture-name list: shared entries per view and path, counted.
#include "render/image_name_list.h"

#include <gtest/gtest.h>

namespace {

const int kViewA = 0, kViewB = 0;

TEST(ImageNameList, SameViewSharesOneEntryWhateverTheLetterCase) {
    CImageNameList list;
    const auto a = list.AddRef("C:\\Pictures\\Logo.tga", &kViewA);
    const auto b = list.AddRef("c:\\pictures\\LOGO.TGA", &kViewA);
    EXPECT_EQ(a, b);
    EXPECT_EQ(list.GetRefCount(a), 2);
    EXPECT_EQ(list.GetPath(a), "C:\\Pictures\\Logo.tga");
    const auto other = list.AddRef("C:\\Pictures\\Logo.tga", &kViewB);
    EXPECT_NE(other, a);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(ImageNameList, ReleaseRemovesTheEntryAtZero) {
    CImageNameList list;
    const auto a = list.AddRef("a.bmp", &kViewA);
    list.AddRef("A.BMP", &kViewA);
    list.Release(a);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetRefCount(a), 1);
    list.Release(a);
    EXPECT_EQ(list.GetCount(), 0);
    list.Release(nullptr);
    // A new entry starts with the declined flag clear.
    const auto again = list.AddRef("a.bmp", &kViewA);
    EXPECT_EQ(list.GetDeclined(again), 0);
    list.SetDeclined(again, 1);
    EXPECT_EQ(list.GetDeclined(list.AddRef("A.bmp", &kViewA)), 1);
}

TEST(ImageNameList, TrailBytesAreNotLetters) {
    // CP949 pairs 0x81 0x41 and 0x81 0x61 are two different Hangul syllables.
    CImageNameList list;
    const auto a = list.AddRef("\x81\x41.tga", &kViewA);
    const auto b = list.AddRef("\x81\x61.tga", &kViewA);
    EXPECT_NE(a, b);
    EXPECT_EQ(list.AddRef("\x81\x41.TGA", &kViewA), a);
}

}  // namespace
