// The program's private clipboard formats. Each is the product name and one word, carried
// as the MIME type that Qt uses for a registered format name, so that every instance (and
// every platform) names it the same way.
#pragma once

#include <string>
#include <string_view>

inline constexpr int kClipboardFormatCount = 6;
// In registration order.
inline constexpr const char* kClipboardFormatNames[kClipboardFormatCount] = {
    "Miravelltone Tovik COLORSET", "Miravelltone Tovik CharAttr", "Miravelltone Tovik ShapeAttr",
    "Miravelltone Tovik Objects",  "Miravelltone Tovik Pages",    "Miravelltone Tovik Chars",
};

// MIME types of the six formats; empty until registered.
extern std::string cfColorSet;   // one fill record
extern std::string cfCharAttr;   // registered only
extern std::string cfShapeAttr;  // registered only
extern std::string cfObjects;    // selected page objects
extern std::string cfPages;      // registered only
extern std::string cfChars;      // selected character cells

std::string ClipboardMimeType(std::string_view formatName);

// Fills the six formats in order; Unregister empties them.
void RegisterClipboardFormats();
void UnregisterClipboardFormats();
