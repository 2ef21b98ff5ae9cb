/*
 * Drives the preferences from one table. Each entry pairs a settings value name with the COptions
 * field it fills through a member pointer, its default and its allowed range. Copying, defaulting,
 * clamping, loading and saving all walk the same seventeen entries. The folder settings pair each
 * value name with a folder global by index, and Load ends by copying four loaded numbers into the
 * runtime state record.
 */
#include "devices/options.h"

#include <algorithm>

#include "devices/runtime_state.h"
#include "devices/working_folders.h"

COptions g_options;

// Ranges are those the Options dialog allows; switches are 0 or 1. The two animation values
// have no control and no range.
const OptionValue kOptionValues[kOptionValueCount] = {
    {"SoftenFont", &COptions::SoftenFont, true, 1, 0, 1},
    {"SafeArea", &COptions::SafeArea, true, 1, 0, 1},
    {"VerticalCenter", &COptions::VerticalCenter, true, 1, 0, 1},
    {"HorizontalCenter", &COptions::HorizontalCenter, true, 1, 0, 1},
    {"StartWithGuides", &COptions::StartWithGuides, true, 0, 0, 1},
    {"StartWithGrid", &COptions::StartWithGrid, false, 0, 0, 1},
    {"GridWidth", &COptions::GridWidth, true, 40, 10, 200},
    {"GridHeight", &COptions::GridHeight, true, 40, 10, 200},
    {"BackgroundPattern", &COptions::BackgroundPattern, true, 2, 0, 5},
    {"RemoteControllerPort", &COptions::RemoteControllerPort, true, 0, 0, 9},
    {"WQFPlayMIX", &COptions::WQFPlayMIX, true, 0, INT32_MIN, INT32_MAX},
    {"FieldIntervalDelay", &COptions::FieldIntervalDelay, true, 0, INT32_MIN, INT32_MAX},
    {"OffsetX", &COptions::OffsetX, true, 10, 1, 100},
    {"OffsetY", &COptions::OffsetY, true, 10, 1, 100},
    {"AutoBackup", &COptions::AutoBackup, true, 1, 0, 1},
    {"UpdateAllPages", &COptions::UpdateAllPages, true, 1, 0, 1},
    {"UseMarginforTextImport", &COptions::UseMarginforTextImport, true, 0, 0, 1},
};

// Index i here pairs with kFolderGlobals[i], so the two arrays must stay in the same order.
const char* const kFolderValueNames[kFolderValueCount] = {
    "DocumentDirectory", "ImageDirectory",      "BackImageDirectory",
    "TextureDirectory",  "TextImportDirectory", "OpenFolderDirectory",
};

namespace {

std::filesystem::path* const kFolderGlobals[kFolderValueCount] = {
    &g_documentDir, &g_imageDir, &g_backImageDir, &g_textureDir, &g_textImportDir, &g_openFolderDir,
};

// A range of exactly 0 to 1 marks a switch. SafeArea is one; RemoteControllerPort (0 to 9) is not.
bool IsSwitch(const OptionValue& v) {
    return v.minValue == 0 && v.maxValue == 1;
}

}  // namespace

COptions& COptions::operator=(const COptions& other) {
    // Only table fields are copied, so Reserved keeps its own contents, including in the copy
    // constructor.
    for (const OptionValue& v : kOptionValues) this->*v.field = other.*v.field;
    return *this;
}

void COptions::SetDefaults() {
    // StartWithGrid has no default and keeps whatever it held; in a newly built COptions that is
    // 0.
    for (const OptionValue& v : kOptionValues)
        if (v.hasDefault) this->*v.field = v.defaultValue;
}

// For example, GridWidth 5 becomes 10 and 300 becomes 200. WQFPlayMIX and FieldIntervalDelay span
// the whole int32 range, so they are never changed.
void COptions::Clamp() {
    for (const OptionValue& v : kOptionValues) {
        int32_t& value = this->*v.field;
        // A hand-edited switch of 5 or -1 means "on", as the check box shows it.
        value = IsSwitch(v) ? (value != 0) : std::clamp(value, v.minValue, v.maxValue);
    }
}

void COptions::Load(CSettingsStore& store) {
    SetDefaults();
    for (const OptionValue& v : kOptionValues)
        this->*v.field = store.ReadInt(v.name).value_or(this->*v.field);
    // Clamp runs after every read, so every field leaves Load within its range.
    Clamp();
    for (int i = 0; i < kFolderValueCount; ++i) {
        // OpenFolderDirectory defaults to the document folder as just loaded.
        if (kFolderGlobals[i] == &g_openFolderDir) g_openFolderDir = g_documentDir;
        // A folder with no stored value keeps its current global. OpenFolderDirectory's reset
        // copies the document folder already read, because DocumentDirectory comes first in the
        // table.
        if (auto text = store.ReadString(kFolderValueNames[i]))
            *kFolderGlobals[i] = std::filesystem::path(*text);
    }
    // These copies are taken here only, from the clamped values.
    g_sysState.nAnimPlayMix = WQFPlayMIX;
    g_sysState.nFieldIntervalDelay = FieldIntervalDelay;
    g_sysState.bShowGuides = StartWithGuides;
    g_sysState.bShowGrid = StartWithGrid;
}

void COptions::Save(CSettingsStore& store) const {
    // Every table entry is written, StartWithGrid and the unbounded animation values included;
    // Reserved is not.
    for (const OptionValue& v : kOptionValues) store.WriteInt(v.name, this->*v.field);
    for (int i = 0; i < kFolderValueCount; ++i)
        store.WriteString(kFolderValueNames[i], kFolderGlobals[i]->string());
}
