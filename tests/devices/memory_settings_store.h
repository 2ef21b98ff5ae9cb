// A settings store in memory, to drive the settings without QSettings.
#pragma once

#include <map>
#include <string>

#include "devices/settings_store.h"

// Keeps settings in two plain maps, so a test can seed values before a load and inspect exactly
// what a save wrote. A name absent from its map reads back as nullopt.
class MemorySettingsStore : public CSettingsStore {
public:
    // std::less<> makes the comparator transparent, so find can take the string_view name without
    // building a std::string.
    std::map<std::string, int32_t, std::less<>> ints;
    std::map<std::string, std::string, std::less<>> strings;

    std::optional<int32_t> ReadInt(std::string_view name) override {
        auto it = ints.find(name);
        return it == ints.end() ? std::nullopt : std::optional<int32_t>(it->second);
    }
    std::optional<std::string> ReadString(std::string_view name) override {
        auto it = strings.find(name);
        return it == strings.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // operator[] inserts or overwrites, so repeated writes of one name keep a single entry.
    void WriteInt(std::string_view name, int32_t value) override {
        ints[std::string(name)] = value;
    }
    void WriteString(std::string_view name, std::string_view value) override {
        strings[std::string(name)] = std::string(value);
    }
};
