// A DigiSuite driver in memory: registry values, devices that open or not, a log of every
// request with its bytes, a field counter and field events raised by hand.
#pragma once

#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "devices/digimix_device.h"

// Answers registry reads from keys and opens devices by path unless they are listed missing. Every
// request is logged with its input bytes, and mapping and field-counter outputs are filled from
// the public fields. Overlapped requests are signalled at once for the first field. For later
// fields the signal is stored until Field is called, and a stop request drops it.
class FakeDigiSuiteDriver : public IDigiSuiteDriver {
public:
    struct Request {
        std::string device;
        uint32_t code;
        std::vector<uint8_t> in;
    };
    using Value = std::variant<std::string, uint32_t>;

    // Registry.
    std::map<std::string, std::map<std::string, Value>> keys;
    // Device paths that do not open; requests refused.
    std::set<std::string> missingDevices;
    // Requests with these codes are logged and then answered false, both plain and overlapped.
    std::set<uint32_t> refused;
    // When false, the first-field request is still accepted, but its signal is never called.
    bool sendFirstField = true;
    CDigiMix::MappingRecord mapping;
    uint32_t fieldCounter = 0;

    // closed gets an entry per CloseDevice. Tests compare it to opened, which holds only when
    // devices close in the order they opened.
    std::vector<std::string> opened, closed;
    std::vector<Request> requests;

    void Set(const std::string& key, const std::string& name, Value v) { keys[key][name] = v; }
    // A board key with every value.
    void AddBoard(const std::string& key, const std::string& name, uint32_t backplane,
                  uint32_t connector, const std::string& effects, const std::string& graphics) {
        Set(key, "Name", name);
        Set(key, "BACKPLANE", backplane);
        Set(key, "CONNECTOR", connector);
        Set(key, "VideoEffectsDevice", effects);
        Set(key, "GraphicDevice", graphics);
    }
    // One field: the counter moves on and a waiting field request is signalled.
    void Field() {
        // The signal is copied under the lock and called after the lock is released. The signal
        // can issue a new request, which locks again in Log, and calling it while still locked
        // would deadlock on this non-recursive mutex.
        std::function<void()> signal;
        {
            std::lock_guard lock(m_mutex);
            ++fieldCounter;
            signal = m_fieldSignal;
        }
        if (signal) signal();
    }
    // Takes the lock because device threads may log requests while a test reads them; the copy is
    // returned so callers iterate outside the lock.
    std::vector<uint32_t> Codes() const {
        std::lock_guard lock(m_mutex);
        std::vector<uint32_t> codes;
        for (const Request& r : requests) codes.push_back(r.code);
        return codes;
    }
    std::vector<Request> RequestsOf(uint32_t code) const {
        std::lock_guard lock(m_mutex);
        std::vector<Request> out;
        for (const Request& r : requests)
            if (r.code == code) out.push_back(r);
        return out;
    }

    bool KeyExists(const std::string& key) override { return keys.count(key) != 0; }
    std::optional<std::string> ReadText(const std::string& key, const std::string& name) override {
        const Value* v = Find(key, name);
        if (!v || !std::holds_alternative<std::string>(*v)) return std::nullopt;
        return std::get<std::string>(*v);
    }
    std::optional<uint32_t> ReadNumber(const std::string& key, const std::string& name) override {
        const Value* v = Find(key, name);
        if (!v || !std::holds_alternative<uint32_t>(*v)) return std::nullopt;
        return std::get<uint32_t>(*v);
    }
    // A handle is an index into m_paths, and each successful open appends, so opening the same
    // path twice gives two handles. Missing paths appear in neither list.
    Handle OpenDevice(const std::string& path, bool) override {
        if (missingDevices.count(path)) return kInvalidHandle;
        opened.push_back(path);
        m_paths.push_back(path);
        return static_cast<Handle>(m_paths.size() - 1);
    }
    // at() throws for a handle this fake never returned.
    void CloseDevice(Handle device) override { closed.push_back(m_paths.at(device)); }
    bool IoControl(Handle device, uint32_t code, const void* in, size_t inSize, void* out,
                   size_t outSize) override {
        // Logging comes before the refusal check, so refused requests still appear in Codes and
        // RequestsOf.
        Log(device, code, in, inSize);
        if (device < 0 || refused.count(code)) return false;
        // Fills the 20-byte output as an 8-byte pointer followed by the 4-byte width, height and
        // stride.
        if (code == CDigiMix::kMapMemory && outSize == 20) {
            const uint64_t pointer = reinterpret_cast<uintptr_t>(mapping.memory);
            auto* bytes = static_cast<uint8_t*>(out);
            std::memcpy(bytes, &pointer, 8);
            std::memcpy(bytes + 8, &mapping.width, 4);
            std::memcpy(bytes + 12, &mapping.height, 4);
            std::memcpy(bytes + 16, &mapping.stride, 4);
        }
        // Answers with the address of fieldCounter, so the device reads the live counter that
        // Field increments.
        if (code == CDigiMix::kFieldCounter && outSize == sizeof(void*)) {
            void* p = &fieldCounter;
            std::memcpy(out, &p, sizeof p);
        }
        if (code == CDigiMix::kStopFields) {
            std::lock_guard lock(m_mutex);
            m_fieldSignal = nullptr;
        }
        return true;
    }
    bool IoControlOverlapped(Handle device, uint32_t code, std::function<void()> signal) override {
        Log(device, code, nullptr, 0);
        if (device < 0 || refused.count(code)) return false;
        // The first field is signalled inside the call, before IoControlOverlapped returns.
        if (code == CDigiMix::kFirstField && sendFirstField) signal();
        if (code == CDigiMix::kNextField) {
            std::lock_guard lock(m_mutex);
            // Each next-field request replaces the stored signal, so only the most recent waiter
            // is woken by Field.
            m_fieldSignal = std::move(signal);
        }
        return true;
    }

private:
    const Value* Find(const std::string& key, const std::string& name) const {
        auto k = keys.find(key);
        if (k == keys.end()) return nullptr;
        auto v = k->second.find(name);
        return v == k->second.end() ? nullptr : &v->second;
    }
    void Log(Handle device, uint32_t code, const void* in, size_t inSize) {
        std::lock_guard lock(m_mutex);
        const auto* bytes = static_cast<const uint8_t*>(in);
        // Out-of-range handles are logged with an empty device path, and a null input is logged
        // with no bytes.
        requests.push_back({device >= 0 && size_t(device) < m_paths.size() ? m_paths[device] : "",
                            code, std::vector<uint8_t>(bytes, bytes + (bytes ? inSize : 0))});
    }

    // mutable so that the const accessors Codes and RequestsOf can lock it.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_paths;
    std::function<void()> m_fieldSignal;
};
