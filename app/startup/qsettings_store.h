// The settings in QSettings: the program's key "\Software\Orvane\MiravelltoneTovik\" is
// the root of QSettings("Orvane", "MiravelltoneTovik").
#pragma once

#include <QSettings>

#include "devices/settings_store.h"

class CQSettingsStore : public CSettingsStore {
public:
    explicit CQSettingsStore(QSettings& settings) : m_settings(settings) {}

    std::optional<int32_t> ReadInt(std::string_view name) override;
    std::optional<std::string> ReadString(std::string_view name) override;
    void WriteInt(std::string_view name, int32_t value) override;
    void WriteString(std::string_view name, std::string_view value) override;

private:
    QSettings& m_settings;
};

// The program's own settings scope and the framework profile (recent files, bar states).
inline constexpr const char* kSettingsOrganization = "Orvane";
inline constexpr const char* kSettingsApplication = "MiravelltoneTovik";
inline constexpr const char* kProfileOrganization = "Local AppWizard-Generated Applications";

// g_options from and to the program's settings.
void LoadOptions();
void SaveOptions();

// The instance's value under its per-board key (multi-instance mode with a chosen board);
// nothing is written or removed while the instance has no per-board names.
void WriteInstanceValue(QSettings& settings, qint64 value);
void RemoveInstanceValue(QSettings& settings);
