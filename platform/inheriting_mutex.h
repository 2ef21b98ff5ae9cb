// A mutex with priority inheritance: while a real-time thread waits for it, its owner runs
// at that thread's priority, so that an ordinary thread holding it cannot be kept off the
// processor by a busy machine while the real-time one waits.
#pragma once

#include <pthread.h>

namespace platform {

class InheritingMutex {
public:
    InheritingMutex();
    ~InheritingMutex();
    InheritingMutex(const InheritingMutex&) = delete;
    InheritingMutex& operator=(const InheritingMutex&) = delete;

    void lock();
    void unlock();
    bool try_lock();

private:
    pthread_mutex_t m_mutex;
};

}  // namespace platform
