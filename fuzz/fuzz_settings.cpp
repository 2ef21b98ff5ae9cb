// Arbitrary values as the stored settings: every number the options load lies in the range
// the Options dialog allows, whatever was stored or missing, and what is saved loads back
// the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "devices/options.h"
#include "devices/settings_store.h"
#include "devices/working_folders.h"
#include "fuzz/fuzz_input.h"

namespace {

// Each read takes its answer off the input: missing, or a value.
class FuzzedStore : public CSettingsStore {
public:
    // Every read takes from the shared Input in turn, so the order of the calls Load makes decides
    // how the bytes are split among options.
    explicit FuzzedStore(fuzz_input::Input& in) : m_in(in) {}
    // A flag byte with its low bit set means missing; otherwise four little-endian bytes follow.
    // Once the input runs out, Byte and Int give 0, so each later read is present and zero.
    std::optional<int32_t> ReadInt(std::string_view) override {
        if (m_in.Byte() & 1) return std::nullopt;
        return m_in.Int();
    }
    // Same flag byte, then a length-prefixed string; past the end this is a present string of zero
    // length.
    std::optional<std::string> ReadString(std::string_view) override {
        if (m_in.Byte() & 1) return std::nullopt;
        return m_in.String();
    }
    // Writes are dropped here, since only loading is checked against this store.
    void WriteInt(std::string_view, int32_t) override {}
    void WriteString(std::string_view, std::string_view) override {}

private:
    fuzz_input::Input& m_in;
};

// Keeps what Save writes, by name, so that Load reads it back; a name never written reads as
// missing.
class MapStore : public CSettingsStore {
public:
    std::optional<int32_t> ReadInt(std::string_view name) override {
        const auto it = ints.find(std::string(name));
        return it == ints.end() ? std::nullopt : std::optional<int32_t>(it->second);
    }
    std::optional<std::string> ReadString(std::string_view name) override {
        const auto it = strings.find(std::string(name));
        return it == strings.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void WriteInt(std::string_view name, int32_t value) override {
        ints[std::string(name)] = value;
    }
    void WriteString(std::string_view name, std::string_view value) override {
        strings[std::string(name)] = std::string(value);
    }
    std::map<std::string, int32_t> ints;
    std::map<std::string, std::string> strings;
};

// Each kOptionValues entry pairs a member pointer into COptions with its minimum and maximum, and
// any value outside them aborts.
void CheckRanges(const COptions& options) {
    for (const OptionValue& v : kOptionValues) {
        const int32_t value = options.*(v.field);
        if (value < v.minValue || value > v.maxValue) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_input::Input in(data, size);
    FuzzedStore fuzzed(in);
    COptions options;
    options.Load(fuzzed);
    CheckRanges(options);

    // Save into a fresh map, then Load a fresh COptions from it: every listed field must come back
    // equal, so Save must write each value under the name Load reads.
    MapStore saved;
    options.Save(saved);
    COptions again;
    again.Load(saved);
    CheckRanges(again);
    for (const OptionValue& v : kOptionValues)
        if (again.*(v.field) != options.*(v.field)) std::abort();
    return 0;
}
