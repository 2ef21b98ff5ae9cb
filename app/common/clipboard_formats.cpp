/*
 * Holds the six clipboard MIME type strings and fills or empties them as a group. It walks one
 * pointer table whose index pairs each string with the name at the same index in
 * kClipboardFormatNames.
 */
#include "app/common/clipboard_formats.h"

std::string cfColorSet;
std::string cfCharAttr;
std::string cfShapeAttr;
std::string cfObjects;
std::string cfPages;
std::string cfChars;

namespace {

// Register pairs by index, so this order must follow kClipboardFormatNames; swapping two entries
// would swap the two globals' MIME types.
std::string* const kFormats[kClipboardFormatCount] = {&cfColorSet, &cfCharAttr, &cfShapeAttr,
                                                      &cfObjects,  &cfPages,    &cfChars};

}  // namespace

std::string ClipboardMimeType(std::string_view formatName) {
    return "application/x-qt-windows-mime;value=\"" + std::string(formatName) + "\"";
}

void RegisterClipboardFormats() {
    for (int i = 0; i < kClipboardFormatCount; ++i)
        *kFormats[i] = ClipboardMimeType(kClipboardFormatNames[i]);
}

void UnregisterClipboardFormats() {
    for (std::string* format : kFormats) format->clear();
}
