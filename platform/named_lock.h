// Named mutexes between processes: a lock file with flock in the runtime folder. Like a
// Windows mutex it is re-entrant for its owner: within one process the same name is
// counted, and the file lock is dropped when the count returns to 0. A crashed process
// frees its locks.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

class NamedLock {
public:
    explicit NamedLock(std::string name);
    ~NamedLock();  // releases what this object holds
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    bool TryLock();  // false when another process holds it
    void Lock();     // blocks until held
    void Unlock();   // one level of this object's holds
    bool IsHeld() const { return m_depth > 0; }
    const std::string& Name() const { return m_name; }

    // True when some process other than this one holds the name (does not take it).
    static bool IsHeldElsewhere(const std::string& name);
    // The lock file of a name: RuntimeDir() / the name with unsafe bytes as %XX, ".lock";
    // where that would be longer than 200 bytes, "#" and a digest of the name instead.
    static std::filesystem::path LockFilePath(const std::string& name);

private:
    std::string m_name;
    int m_depth = 0;
};

}  // namespace platform
