/*
 * Builds FileException from a cause, an errno and a path, composing the what() text from the path
 * and the system's error string, and maps errno values onto the cause categories.
 */
#include "platform/file_exception.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// An empty path reads as "file" and an errno of 0 as "file error", and the cause is appended as
// its number.
std::string Describe(FileException::Cause cause, int osError, const std::string& path) {
    std::string text = path.empty() ? std::string("file") : path;
    text += ": ";
    text += osError != 0 ? std::strerror(osError) : "file error";
    text += " (cause " + std::to_string(static_cast<int>(cause)) + ")";
    return text;
}

}  // namespace

FileException::FileException(Cause cause, int osError, std::string path)
    : std::runtime_error(Describe(cause, osError, path)),
      m_cause(cause),
      m_osError(osError),
      m_path(std::move(path)) {}

// 0 maps to none and any value not listed maps to generic. EISDIR counts as accessDenied, so a
// folder refused by File::Open reads as access denied, while the ENXIO given for a pipe or a
// device falls to generic.
FileException::Cause FileException::CauseFromErrno(int err) {
    switch (err) {
        case 0:
            return none;
        case ENOENT:
            return fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
        case EINVAL:
            return badPath;
        case EMFILE:
        case ENFILE:
            return tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return accessDenied;
        case EBADF:
            return invalidFile;
        case EBUSY:
        case ETXTBSY:
            return sharingViolation;
        case EAGAIN:
        case EDEADLK:
        case ENOLCK:
            return lockViolation;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return diskFull;
        case ESPIPE:
        case EOVERFLOW:
            return badSeek;
        case EIO:
            return hardIO;
        default:
            return generic;
    }
}

}  // namespace platform
