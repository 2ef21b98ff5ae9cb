/*
 * Tests COptions, which holds seventeen persisted integer options, and how Load and Save move them
 * and six folder paths through a CSettingsStore. kOptionValues describes each option by name,
 * member pointer, default and range, and the tests walk it with .* to reach each member
 * generically. SetUp points the working folders at /prog and sets four g_sysState fields to -5, so
 * a test can see whether Load copied options into them. TearDown clears the folders because they
 * are globals shared across tests.
 */
#include "devices/options.h"

#include <gtest/gtest.h>

#include "devices/memory_settings_store.h"
#include "devices/runtime_state.h"
#include "devices/working_folders.h"

namespace {

struct Expected {
    const char* name;
    int32_t value;
};

// Every persisted value with its default, in the order they are read and written.
constexpr Expected kDefaults[] = {
    {"SoftenFont", 1},
    {"SafeArea", 1},
    {"VerticalCenter", 1},
    {"HorizontalCenter", 1},
    {"StartWithGuides", 0},
    {"StartWithGrid", 0},
    {"GridWidth", 40},
    {"GridHeight", 40},
    {"BackgroundPattern", 2},
    {"RemoteControllerPort", 0},
    {"WQFPlayMIX", 0},
    {"FieldIntervalDelay", 0},
    {"OffsetX", 10},
    {"OffsetY", 10},
    {"AutoBackup", 1},
    {"UpdateAllPages", 1},
    {"UseMarginforTextImport", 0},
};

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetWorkingFolders("/prog");
        g_sysState.nAnimPlayMix = g_sysState.nFieldIntervalDelay = -5;
        g_sysState.bShowGuides = g_sysState.bShowGrid = -5;
    }
    void TearDown() override { ClearWorkingFolders(); }
};

TEST_F(OptionsTest, ValueTableHoldsTheNamesInOrder) {
    // The table must match kDefaults entry for entry, so a reordered or added option fails here
    // first.
    ASSERT_EQ(std::size(kDefaults), static_cast<size_t>(kOptionValueCount));
    COptions options;
    for (int i = 0; i < kOptionValueCount; ++i) {
        EXPECT_STREQ(kOptionValues[i].name, kDefaults[i].name);
        // .* applies the table's member pointer to this object, reading the option the entry
        // names.
        EXPECT_EQ(options.*kOptionValues[i].field, kDefaults[i].value) << kDefaults[i].name;
    }
}

TEST_F(OptionsTest, FreshStoreYieldsTheDefaultsAndTheStartUpFolders) {
    MemorySettingsStore store;
    COptions options;
    // Load overwrites even a member changed beforehand: a store without GridWidth gives back the
    // default 40, not 77.
    options.GridWidth = 77;
    options.Load(store);
    for (int i = 0; i < kOptionValueCount; ++i)
        EXPECT_EQ(options.*kOptionValues[i].field, kDefaults[i].value) << kDefaults[i].name;
    // With no stored folders, each folder is the working folder plus a fixed subfolder name.
    EXPECT_EQ(g_documentDir, "/prog/Documents");
    EXPECT_EQ(g_imageDir, "/prog/Images");
    EXPECT_EQ(g_backImageDir, "/prog/Backgrounds");
    EXPECT_EQ(g_textureDir, "/prog/Textures");
    EXPECT_EQ(g_textImportDir, "/prog/Text");
    EXPECT_EQ(g_openFolderDir, "/prog/Documents");
    EXPECT_EQ(g_sysState.nAnimPlayMix, 0);
    EXPECT_EQ(g_sysState.nFieldIntervalDelay, 0);
    EXPECT_EQ(g_sysState.bShowGuides, 0);
    EXPECT_EQ(g_sysState.bShowGrid, 0);
}

// 17 integers and 6 folder strings are written, and no other keys.
TEST_F(OptionsTest, SaveWritesExactlyTheSeventeenNumbersAndSixFolders) {
    MemorySettingsStore store;
    COptions options;
    options.RemoteControllerPort = 3;
    options.Save(store);
    EXPECT_EQ(store.ints.size(), 17u);
    EXPECT_EQ(store.strings.size(), 6u);
    for (const Expected& e : kDefaults) EXPECT_TRUE(store.ints.count(e.name)) << e.name;
    EXPECT_EQ(store.ints["RemoteControllerPort"], 3);
    EXPECT_EQ(store.strings["DocumentDirectory"], "/prog/Documents");
    EXPECT_EQ(store.strings["OpenFolderDirectory"], "/prog/Documents");
}

TEST_F(OptionsTest, EveryValueRoundTripsAndReachesTheStateRecord) {
    MemorySettingsStore store;
    COptions written;
    for (int i = 0; i < kOptionValueCount; ++i) {
        const OptionValue& v = kOptionValues[i];
        // A value inside the range that differs from the default where the range allows.
        written.*v.field = v.maxValue == 1 ? !v.defaultValue : v.minValue + i % 7 + 1;
    }
    written.Save(store);
    // A non-ASCII path checks that strings pass through unchanged.
    store.strings["ImageDirectory"] = "/elsewhere/그림";
    ClearWorkingFolders();
    // With a different working folder, the folders read back are the stored ones rather than ones
    // derived from /other.
    SetWorkingFolders("/other");

    COptions read;
    read.Load(store);
    for (int i = 0; i < kOptionValueCount; ++i)
        EXPECT_EQ(read.*kOptionValues[i].field, written.*kOptionValues[i].field)
            << kOptionValues[i].name;
    EXPECT_EQ(g_documentDir, "/prog/Documents");
    EXPECT_EQ(g_imageDir, "/elsewhere/그림");
    EXPECT_EQ(g_sysState.nAnimPlayMix, written.WQFPlayMIX);
    EXPECT_EQ(g_sysState.nFieldIntervalDelay, written.FieldIntervalDelay);
    EXPECT_EQ(g_sysState.bShowGuides, written.StartWithGuides);
    EXPECT_EQ(g_sysState.bShowGrid, written.StartWithGrid);
}

TEST_F(OptionsTest, OpenFolderDefaultsToTheLoadedDocumentFolder) {
    MemorySettingsStore store;
    // Only the document folder is stored, so the open folder follows the loaded document folder
    // instead of the derived default.
    store.strings["DocumentDirectory"] = "/docs";
    COptions options;
    options.Load(store);
    EXPECT_EQ(g_documentDir, "/docs");
    EXPECT_EQ(g_openFolderDir, "/docs");
}

struct ClampCase {
    const char* name;
    int32_t stored;
    int32_t loaded;
};

void PrintTo(const ClampCase& c, std::ostream* os) {
    *os << c.name << " " << c.stored;
}

class OptionsClamp : public OptionsTest, public ::testing::WithParamInterface<ClampCase> {};

// Each case stores one out-of-range or edge value, loads it, and finds the option by name in the
// table. The name must occur exactly once there.
TEST_P(OptionsClamp, OutOfRangeValuesComeBackInRange) {
    const ClampCase c = GetParam();
    MemorySettingsStore store;
    store.ints[c.name] = c.stored;
    COptions options;
    options.Load(store);
    int found = 0;
    for (const OptionValue& v : kOptionValues) {
        if (std::string_view(v.name) != c.name) continue;
        EXPECT_EQ(options.*v.field, c.loaded);
        ++found;
    }
    EXPECT_EQ(found, 1) << c.name;
}

// From the cases: grid sizes load within 10..200, offsets within 1..100, the port within 0..9 and
// the pattern within 0..5. Flags stored as 5 or -1 load as 1. FieldIntervalDelay and WQFPlayMIX
// pass any value through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Ranges, OptionsClamp,
    ::testing::Values(ClampCase{"GridWidth", 0, 10}, ClampCase{"GridWidth", -40, 10},
                      ClampCase{"GridWidth", 500, 200}, ClampCase{"GridHeight", 9, 10},
                      ClampCase{"GridHeight", 200, 200}, ClampCase{"OffsetX", 0, 1},
                      ClampCase{"OffsetY", 101, 100}, ClampCase{"RemoteControllerPort", 3, 3},
                      ClampCase{"RemoteControllerPort", 10, 9},
                      ClampCase{"RemoteControllerPort", -1, 0},
                      ClampCase{"BackgroundPattern", 6, 5}, ClampCase{"BackgroundPattern", -2, 0},
                      ClampCase{"SoftenFont", 5, 1}, ClampCase{"AutoBackup", -1, 1},
                      ClampCase{"StartWithGrid", 0, 0}, ClampCase{"FieldIntervalDelay", 1234, 1234},
                      ClampCase{"WQFPlayMIX", -3, -3}));

TEST_F(OptionsTest, DefaultsLeaveStartWithGridAndAssignmentSkipsReserved) {
    COptions options;
    options.StartWithGrid = 1;
    options.GridWidth = 99;
    // SetDefaults resets GridWidth to 40 but leaves StartWithGrid as it was.
    options.SetDefaults();
    EXPECT_EQ(options.StartWithGrid, 1);
    EXPECT_EQ(options.GridWidth, 40);

    COptions source;
    source.Reserved[3] = 42;
    source.OffsetY = 55;
    source.UseMarginforTextImport = 1;
    COptions copy;
    // Assignment copies the options but not Reserved, which stays zero in the target.
    copy = source;
    EXPECT_EQ(copy.OffsetY, 55);
    EXPECT_EQ(copy.UseMarginforTextImport, 1);
    EXPECT_EQ(copy.Reserved[3], 0);
    // Copy construction also carries the options across.
    const COptions constructed(source);
    EXPECT_EQ(constructed.OffsetY, 55);
}

}  // namespace
