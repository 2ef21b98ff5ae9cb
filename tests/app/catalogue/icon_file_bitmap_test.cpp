// Icon files as catalogue bitmaps: the icon over a key colour that its opaque pixels do not
// use, and the choice of that colour.
#include "app/catalogue/icon_file_bitmap.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageWriter>

#include "app/qt_application.h"
#include "support/temp_folder.h"

namespace {

// A 32 x 32 icon: the left half transparent unless `opaque`, the right half black with a red
// square.
std::filesystem::path WriteIcon(const std::filesystem::path& file, bool opaque) {
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(opaque ? qRgba(0, 0, 128, 255) : qRgba(0, 0, 0, 0));
    for (int y = 0; y < 32; ++y)
        for (int x = 16; x < 32; ++x)
            icon.setPixel(x, y, x < 20 && y < 4 ? qRgb(255, 0, 0) : qRgb(0, 0, 0));
    QImageWriter writer(QString::fromStdString(file.string()), "ico");
    EXPECT_TRUE(writer.write(icon)) << writer.errorString().toStdString();
    return file;
}

TEST(IconFileBitmap, TransparentPixelsCarryAKeyColourTheIconDoesNotUse) {
    TestApplication();
    TempFolder dir;
    uint32_t key = 0x12345678;
    std::optional<catalogue::RawBitmap> bitmap =
        LoadIconFileAsBitmap(WriteIcon(dir.Path() / "a.ico", false), &key);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width, 32);
    EXPECT_EQ(bitmap->height, 32);
    // Black and red are used: white, the first unused candidate after black, is the key.
    EXPECT_EQ(key, 0xFFFFFFu);
    EXPECT_EQ(bitmap->At(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(bitmap->At(15, 31), 0xFFFFFFFFu);
    EXPECT_EQ(bitmap->At(16, 10), 0xFF000000u);
    EXPECT_EQ(bitmap->At(17, 1), 0xFFFF0000u);
    // Without transparent pixels no key colour is reported.
    key = 0x12345678;
    bitmap = LoadIconFileAsBitmap(WriteIcon(dir.Path() / "b.ico", true), &key);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(key, 0x12345678u);
    EXPECT_EQ(bitmap->At(0, 0), 0xFF000080u);
}

TEST(IconFileBitmap, ReadingAFileTakesAnIconOrABitmap) {
    TestApplication();
    TempFolder dir;
    catalogue::CDib dib;
    uint32_t key = 0;
    ASSERT_TRUE(ReadDibFromFile(dib, WriteIcon(dir.Path() / "a.ico", false), &key));
    EXPECT_EQ(dib.GetBitCount(), 24);
    EXPECT_EQ(dib.GetWidth(), 32);
    EXPECT_EQ(key, 0xFFFFFFu);
    // A bitmap file is taken byte for byte.
    catalogue::CDib small;
    ASSERT_TRUE(small.CreateFromBitmap(catalogue::RawBitmap{2, 1, {0xFF112233u, 0xFF445566u}}, 24));
    const std::filesystem::path bmp = dir.Path() / "b.bmp";
    {
        std::FILE* f = std::fopen(bmp.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(small.Block().data(), 1, small.Block().size(), f);
        std::fclose(f);
    }
    EXPECT_FALSE(LoadIconFileAsBitmap(bmp, &key));
    ASSERT_TRUE(ReadDibFromFile(dib, bmp, &key));
    EXPECT_EQ(dib.Block(), small.Block());
    EXPECT_FALSE(ReadDibFromFile(dib, dir.Path() / "missing.ico", &key));
    EXPECT_TRUE(dib.IsEmpty());
}

}  // namespace
