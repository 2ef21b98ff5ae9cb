// What the DigiSuite output device needs of the machine: the registry keys the board's
// installation writes under HKEY_LOCAL_MACHINE and the board driver's devices with their
// I/O control requests. No DigiSuite driver exists on Linux: the system driver finds no keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class IDigiSuiteDriver {
public:
    using Handle = intptr_t;
    static constexpr Handle kInvalidHandle = -1;

    virtual ~IDigiSuiteDriver() = default;

    virtual bool KeyExists(const std::string& key) = 0;
    virtual std::optional<std::string> ReadText(const std::string& key, const std::string& name) = 0;
    virtual std::optional<uint32_t> ReadNumber(const std::string& key, const std::string& name) = 0;

    // A device by its path ("\\.\Name"); kInvalidHandle when it does not open.
    virtual Handle OpenDevice(const std::string& path, bool overlapped) = 0;
    virtual void CloseDevice(Handle device) = 0;
    // A request that completes before it returns; false when the driver refused it.
    virtual bool IoControl(Handle device, uint32_t code, const void* in, size_t inSize, void* out,
                           size_t outSize) = 0;
    // An overlapped request: the driver calls `signal` whenever the request's event is due
    // (the field requests: at every field until the stop request).
    virtual bool IoControlOverlapped(Handle device, uint32_t code, std::function<void()> signal) = 0;
};

// The machine's own driver: on Linux there are no DigiSuite keys, so no board is found.
std::unique_ptr<IDigiSuiteDriver> CreateSystemDigiSuiteDriver();
