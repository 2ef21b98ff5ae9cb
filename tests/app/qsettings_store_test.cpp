/*
 * Checks CQSettingsStore as the store COptions saves to and loads from. Every option in
 * kOptionValues and the folder settings round-trip through an INI file, unreadable or out-of-range
 * values do not load as stored, and the per-board instance value is written only while a board's
 * names are set. The fixture roots the working folders at /prog before each test and clears them
 * after.
 */
#include "app/startup/qsettings_store.h"

#include <gtest/gtest.h>

#include "devices/options.h"
#include "devices/working_folders.h"
#include "tests/support/temp_folder.h"

namespace {

class QSettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { SetWorkingFolders("/prog"); }
    void TearDown() override { ClearWorkingFolders(); }
    QSettings Settings() {
        return QSettings(QString::fromStdString((m_dir.Path() / "settings.ini").string()),
                         QSettings::IniFormat);
    }
    TempFolder m_dir;
};

TEST_F(QSettingsStoreTest, EveryValueRoundTripsThroughTheFile) {
    COptions written;
    for (int i = 0; i < kOptionValueCount; ++i) {
        const OptionValue& v = kOptionValues[i];
        // Each value differs from its default or minimum: a flag (maxValue 1) is flipped, and any
        // other value is minValue + i % 4 + 1, so for i = 5 and a minimum of 0 it is 2.
        written.*v.field = v.maxValue == 1 ? !v.defaultValue : v.minValue + i % 4 + 1;
    }
    written.RemoteControllerPort = 3;
    g_textureDir = "/다른/Textures";
    {
        QSettings settings = Settings();
        CQSettingsStore store(settings);
        written.Save(store);
        // One key for each option and each folder, and no others.
        EXPECT_EQ(settings.allKeys().size(), kOptionValueCount + kFolderValueCount)
            << settings.allKeys().join(",").toStdString();
    }
    ClearWorkingFolders();
    // A different root, so that any folder loaded as /prog can only have come from the file.
    SetWorkingFolders("/other");
    QSettings settings = Settings();
    CQSettingsStore store(settings);
    COptions read;
    read.Load(store);
    for (const OptionValue& v : kOptionValues) EXPECT_EQ(read.*v.field, written.*v.field) << v.name;
    EXPECT_EQ(g_textureDir, "/다른/Textures");
    // Saved while the root was /prog, it loads as /prog/Documents although the folders now start
    // from /other.
    EXPECT_EQ(g_documentDir, "/prog/Documents");
    // Saved back unchanged.
    read.Save(store);
    EXPECT_EQ(settings.value("RemoteControllerPort").toInt(), 3);
}

TEST_F(QSettingsStoreTest, UnreadableAndOutOfRangeValues) {
    {
        QSettings settings = Settings();
        settings.setValue("GridWidth", "wide");
        settings.setValue("GridHeight", 0);
        settings.setValue("OffsetX", "4294967295");  // a DWORD of all ones: -1
        settings.setValue("ImageDirectory", QStringList{"a", "b"});
    }
    QSettings settings = Settings();
    CQSettingsStore store(settings);
    // "wide" is not a number, so the store gives nothing rather than zero.
    EXPECT_EQ(store.ReadInt("GridWidth"), std::nullopt);
    EXPECT_EQ(store.ReadInt("OffsetX"), -1);
    EXPECT_EQ(store.ReadInt("Missing"), std::nullopt);
    // A list is not taken as a string.
    EXPECT_EQ(store.ReadString("ImageDirectory"), std::nullopt);
    COptions options;
    options.Load(store);
    // The unreadable width, zero height and -1 offset load as 40, 10 and 1, not as stored.
    EXPECT_EQ(options.GridWidth, 40);
    EXPECT_EQ(options.GridHeight, 10);
    EXPECT_EQ(options.OffsetX, 1);
    // The list-valued folder left the image folder at its /prog default.
    EXPECT_EQ(g_imageDir, "/prog/Images");
}

TEST_F(QSettingsStoreTest, InstanceValueOnlyUnderAChosenBoard) {
    QSettings settings = Settings();
    // With -1 no board is chosen, and the write touches nothing.
    SetInstanceNames(-1);
    WriteInstanceValue(settings, 1234);
    EXPECT_TRUE(settings.allKeys().isEmpty());
    SetInstanceNames(2);
    WriteInstanceValue(settings, 1234);
    // The board's name is used both as the group and as the key.
    EXPECT_EQ(settings.allKeys(), QStringList{"Handle(2)/Handle(2)"});
    EXPECT_EQ(settings.value("Handle(2)/Handle(2)").toLongLong(), 1234);
    SetInstanceNames(-1);
    RemoveInstanceValue(settings);  // no names: touches nothing
    EXPECT_EQ(settings.allKeys().size(), 1);
    SetInstanceNames(2);
    RemoveInstanceValue(settings);
    EXPECT_TRUE(settings.allKeys().isEmpty());
}

}  // namespace
