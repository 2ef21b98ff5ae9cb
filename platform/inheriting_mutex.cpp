/*
 * Wraps a pthread mutex created with the priority-inheritance protocol behind lock, unlock and
 * try_lock, the names std::lock_guard and std::unique_lock call; failing to create or lock it
 * throws std::system_error.
 */
#include "platform/inheriting_mutex.h"

#include <cerrno>
#include <system_error>

namespace platform {

InheritingMutex::InheritingMutex() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
    const int error = pthread_mutex_init(&m_mutex, &attributes);
    // The attributes are destroyed before the error check, so they are released on both paths.
    pthread_mutexattr_destroy(&attributes);
    if (error != 0) throw std::system_error(error, std::generic_category(), "pthread_mutex_init");
}

InheritingMutex::~InheritingMutex() {
    pthread_mutex_destroy(&m_mutex);
}

void InheritingMutex::lock() {
    const int error = pthread_mutex_lock(&m_mutex);
    if (error != 0) throw std::system_error(error, std::generic_category(), "pthread_mutex_lock");
}

void InheritingMutex::unlock() {
    pthread_mutex_unlock(&m_mutex);
}

bool InheritingMutex::try_lock() {
    return pthread_mutex_trylock(&m_mutex) == 0;
}

}  // namespace platform
