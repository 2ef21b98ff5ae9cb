#include "devices/worker_stops.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

struct WorkerStop {
    const void* owner;
    std::function<void()> stopAndJoin;
};

// Never destroyed: a worker held by an object of static storage, or one left when the
// program ends abruptly, unregisters during exit, after statics made later are gone.
std::mutex& RegistryMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::vector<WorkerStop>& Registry() {
    static auto* registry = new std::vector<WorkerStop>;
    return *registry;
}

}  // namespace

void RegisterWorkerStop(const void* owner, std::function<void()> stopAndJoin) {
    std::lock_guard lock(RegistryMutex());
    Registry().push_back({owner, std::move(stopAndJoin)});
}

void UnregisterWorkerStop(const void* owner) {
    std::lock_guard lock(RegistryMutex());
    std::erase_if(Registry(), [owner](const WorkerStop& w) { return w.owner == owner; });
}

void StopAllWorkers() {
    // Stops run outside the lock: a worker may unregister itself while it ends.
    for (;;) {
        WorkerStop last;
        {
            std::lock_guard lock(RegistryMutex());
            if (Registry().empty()) return;
            last = std::move(Registry().back());
            Registry().pop_back();
        }
        if (last.stopAndJoin) last.stopAndJoin();
    }
}
