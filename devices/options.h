// The operator's preferences: numbers read directly by the editor, the renderer and the
// playout, plus the six folder settings whose content lives in the folder globals.
#pragma once

#include <cstdint>

#include "devices/settings_store.h"

class COptions {
public:
    COptions() { SetDefaults(); }
    COptions(const COptions& other) { *this = other; }
    virtual ~COptions() = default;

    // Copies every persisted number (not the reserved fields).
    COptions& operator=(const COptions& other);

    // The defaults of every persisted number except StartWithGrid.
    void SetDefaults();
    // Defaults, then every number (the current value where one is missing or unreadable),
    // brought into the ranges the Options dialog allows; then the six folders; then the
    // copies kept in the runtime state record.
    void Load(CSettingsStore& store);
    // The persisted numbers and the six folders.
    void Save(CSettingsStore& store) const;
    // Brings every persisted number into the range the Options dialog allows.
    void Clamp();

    int32_t SoftenFont = 0;
    int32_t SafeArea = 0;
    int32_t VerticalCenter = 0;
    int32_t HorizontalCenter = 0;
    int32_t StartWithGuides = 0;
    int32_t StartWithGrid = 0;
    int32_t GridWidth = 0;
    int32_t GridHeight = 0;
    int32_t BackgroundPattern = 0;
    int32_t RemoteControllerPort = 0;
    int32_t Reserved[8] = {};  // never loaded, saved or set
    int32_t WQFPlayMIX = 0;
    int32_t FieldIntervalDelay = 0;
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    int32_t AutoBackup = 0;
    int32_t UpdateAllPages = 0;
    int32_t UseMarginforTextImport = 0;
};

// One persisted number: its value name, field, default and allowed range.
struct OptionValue {
    const char* name;
    int32_t COptions::*field;
    bool hasDefault;  // StartWithGrid keeps its value in SetDefaults
    int32_t defaultValue;
    int32_t minValue;
    int32_t maxValue;
};

// The persisted numbers in the order they are read and written.
inline constexpr int kOptionValueCount = 17;
extern const OptionValue kOptionValues[kOptionValueCount];

// The six folder value names, in the order they are read and written.
inline constexpr int kFolderValueCount = 6;
extern const char* const kFolderValueNames[kFolderValueCount];

extern COptions g_options;
