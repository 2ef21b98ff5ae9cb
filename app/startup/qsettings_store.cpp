/*
 * Adapts QSettings to the program's settings-store interface, using names as UTF-8 keys. It uses
 * that adapter to load and save g_options and to write or remove the per-instance value. Each load
 * or save helper opens QSettings on the program's organization and application scope.
 */
#include "app/startup/qsettings_store.h"

#include "devices/options.h"
#include "devices/working_folders.h"

namespace {

QString Key(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

std::optional<int32_t> CQSettingsStore::ReadInt(std::string_view name) {
    const QVariant value = m_settings.value(Key(name));
    if (!value.isValid()) return std::nullopt;
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    // A 32-bit value written as unsigned reads back as the same bits.
    if (!ok || number < INT32_MIN || number > UINT32_MAX) return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(number));
}

std::optional<std::string> CQSettingsStore::ReadString(std::string_view name) {
    const QVariant value = m_settings.value(Key(name));
    // A string list is reported as absent rather than converted.
    if (!value.isValid() || value.typeId() == QMetaType::QStringList) return std::nullopt;
    return value.toString().toStdString();
}

void CQSettingsStore::WriteInt(std::string_view name, int32_t value) {
    m_settings.setValue(Key(name), value);
}

void CQSettingsStore::WriteString(std::string_view name, std::string_view value) {
    m_settings.setValue(Key(name), Key(value));
}

void LoadOptions() {
    QSettings settings(kSettingsOrganization, kSettingsApplication);
    CQSettingsStore store(settings);
    g_options.Load(store);
}

void SaveOptions() {
    QSettings settings(kSettingsOrganization, kSettingsApplication);
    CQSettingsStore store(settings);
    g_options.Save(store);
}

void WriteInstanceValue(QSettings& settings, qint64 value) {
    if (g_instanceValueName.empty()) return;
    const QString name = QString::fromStdString(g_instanceValueName);
    // The name is nested under a group of the same name, so a name X gives the key X/X.
    settings.setValue(name + '/' + name, value);
}

void RemoveInstanceValue(QSettings& settings) {
    if (g_instanceValueName.empty()) return;
    const QString name = QString::fromStdString(g_instanceValueName);
    settings.remove(name + '/' + name);
}
