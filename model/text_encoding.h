// Text files arrive in code page 949 (the program's own), or in UTF-8 or UTF-16 from newer
// editors. The model keeps CP949 bytes, so other encodings are converted once on reading.
#pragma once

#include <string>
#include <string_view>

enum class TextEncoding { cp949, utf8, utf8Bom, utf16le, utf16be };

// UTF-16 by its byte-order mark, UTF-8 by its mark or when every byte sequence is valid
// UTF-8 and at least one character is beyond ASCII; anything else is CP949.
TextEncoding DetectTextEncoding(std::string_view bytes);

// The text as CP949 bytes without a byte-order mark. Characters that CP949 cannot hold
// become '?', and broken UTF-16 pairs too.
std::string TextToCp949(std::string_view bytes, TextEncoding encoding);
inline std::string TextToCp949(std::string_view bytes) {
    return TextToCp949(bytes, DetectTextEncoding(bytes));
}

// The text as UTF-8 for showing (a CP949 byte without a character becomes U+FFFD).
std::string TextToUtf8(std::string_view bytes);
