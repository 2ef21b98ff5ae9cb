// Threads that write into devices, windows or buffers register how to stop and join them,
// so that shut-down ends every one of them before any of those things is destroyed.
#pragma once

#include <functional>

// Registers `stopAndJoin` for `owner`; it must return only once the thread has ended.
void RegisterWorkerStop(const void* owner, std::function<void()> stopAndJoin);
// Forgets the registration of `owner` (its thread ended on its own).
void UnregisterWorkerStop(const void* owner);
// Stops and joins every registered thread, the most recently registered first.
void StopAllWorkers();

// Registration for the lifetime of a worker object.
class CWorkerStopRegistration {
public:
    CWorkerStopRegistration(const void* owner, std::function<void()> stopAndJoin) : m_owner(owner) {
        RegisterWorkerStop(owner, std::move(stopAndJoin));
    }
    ~CWorkerStopRegistration() { UnregisterWorkerStop(m_owner); }
    CWorkerStopRegistration(const CWorkerStopRegistration&) = delete;
    CWorkerStopRegistration& operator=(const CWorkerStopRegistration&) = delete;

private:
    const void* m_owner;
};
