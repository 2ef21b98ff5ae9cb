/*
 * Supplies the machine's board driver as one that finds no registry key, reads no value and opens
 * no device, so every caller takes its no-board path.
 */
#include "devices/digisuite_driver.h"

namespace {

// No registry and no DigiSuite driver here: nothing is found and nothing opens.
class NoDigiSuiteDriver final : public IDigiSuiteDriver {
public:
    bool KeyExists(const std::string&) override { return false; }
    std::optional<std::string> ReadText(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<uint32_t> ReadNumber(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    // No device ever opens, so callers never hold a handle that CloseDevice or the control calls
    // would need.
    Handle OpenDevice(const std::string&, bool) override { return kInvalidHandle; }
    void CloseDevice(Handle) override {}
    bool IoControl(Handle, uint32_t, const void*, size_t, void*, size_t) override { return false; }
    // The signal callback is dropped without being stored, so it is never called.
    bool IoControlOverlapped(Handle, uint32_t, std::function<void()>) override { return false; }
};

}  // namespace

// Each call gives a new, separately owned driver.
std::unique_ptr<IDigiSuiteDriver> CreateSystemDigiSuiteDriver() {
    return std::make_unique<NoDigiSuiteDriver>();
}
