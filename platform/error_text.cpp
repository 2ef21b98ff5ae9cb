#include "platform/error_text.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/file_exception.h"
#include "platform/fw_archive.h"

namespace platform {

namespace {

std::string DescribeFileError(const FileException& f) {
    // A file past the size limit of the process or of the file system is not a full disk.
    if (f.osError() == EFBIG) return "The file " + f.path() + " is too large.";
    if (f.osError() == ENAMETOOLONG) return "The name " + f.path() + " is too long.";
    if (f.osError() == EROFS) return "The disk of " + f.path() + " is read-only.";
    if (f.osError() == EDQUOT) return "The disk quota for " + f.path() + " is used up.";
    switch (f.cause()) {
        case FileException::diskFull:
            return "There is not enough space on the disk for " + f.path() + ".";
        case FileException::accessDenied:
            return "Access to " + f.path() + " was denied.";
        case FileException::fileNotFound:
            return f.path() + " was not found.";
        default:
            // The system's reason too: a failing disk (EIO) is not a bad name.
            if (f.osError() != 0)
                return "An error occurred while accessing " + f.path() + " (" +
                       std::strerror(f.osError()) + ").";
            return "An error occurred while accessing " + f.path() + ".";
    }
}

}  // namespace

std::string DescribeException(const std::exception& e) {
    if (dynamic_cast<const ArchiveException*>(&e)) return "Unexpected file format.";
    if (const auto* f = dynamic_cast<const FileException*>(&e)) return DescribeFileError(*f);
    if (dynamic_cast<const std::bad_alloc*>(&e)) return "Out of memory.";
    return "An unexpected error occurred.";
}

}  // namespace platform
