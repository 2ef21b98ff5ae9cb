// How attribute records report a corrupt stream: the readers catch the framework's archive
// exception and give their own message.
#pragma once

#include "platform/fw_archive.h"

[[noreturn]] inline void ThrowCorruptAttr() {
    throw platform::ArchiveException(platform::ArchiveException::generic);
}

[[noreturn]] inline void ThrowBadAttrIndex() {
    throw platform::ArchiveException(platform::ArchiveException::badIndex);
}
