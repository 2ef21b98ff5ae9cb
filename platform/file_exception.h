// File errors, numbered like the framework's file exception causes.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class FileException : public std::runtime_error {
public:
    enum Cause {
        none = 0,
        generic = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };
    FileException(Cause cause, int osError, std::string path);
    Cause cause() const { return m_cause; }
    int osError() const { return m_osError; }
    const std::string& path() const { return m_path; }
    // Maps an errno value to the cause above.
    static Cause CauseFromErrno(int err);

private:
    Cause m_cause;
    int m_osError;
    std::string m_path;
};

}  // namespace platform
