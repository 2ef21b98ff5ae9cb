// Where settings persist: named 32-bit numbers and strings under the program's key. The
// program keeps them in QSettings (app/); tests use an in-memory store.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CSettingsStore {
public:
    virtual ~CSettingsStore() = default;
    // Nothing when the value is missing or cannot be read as its type.
    virtual std::optional<int32_t> ReadInt(std::string_view name) = 0;
    virtual std::optional<std::string> ReadString(std::string_view name) = 0;
    virtual void WriteInt(std::string_view name, int32_t value) = 0;
    virtual void WriteString(std::string_view name, std::string_view value) = 0;
};
