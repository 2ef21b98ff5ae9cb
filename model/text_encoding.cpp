/*
 * Decides which encoding a text file's bytes are in, then converts them to CP949, the model's
 * encoding, or to UTF-8 for showing. DetectTextEncoding chooses by byte-order mark first, then by
 * whether the bytes parse as UTF-8. TextToCp949 strips the mark and feeds UTF-8 or UTF-16 through
 * a decoder that hands each character to AppendCp949. TextToUtf8 reuses both, so UTF-16 text
 * reaches UTF-8 by way of CP949.
 */
#include "model/text_encoding.h"

#include <cstdint>

#include "platform/cp949.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Appends one character as CP949 bytes, '?' when it has no code there.
void AppendCp949(std::string& out, char32_t ch) {
    // ASCII passes as one byte. Other characters are looked up, where 0 means no CP949 code, and a
    // code above 0xFF goes out lead byte first, so 0xB0A1 becomes 0xB0 then 0xA1.
    if (ch < 0x80) {
        out += static_cast<char>(ch);
        return;
    }
    const uint16_t code = platform::cp949::UnicodeToCode(ch);
    if (code == 0) {
        out += '?';
    } else if (code > 0xFF) {
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    } else {
        out += static_cast<char>(code);
    }
}

std::string Utf8ToCp949(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t ch = 0;
        const size_t n = platform::cp949::DecodeUtf8(s, i, ch);
        // An invalid sequence costs one '?' per byte, and decoding resumes at the next byte.
        if (n == 0) {
            out += '?';
            ++i;
            continue;
        }
        AppendCp949(out, ch);
        i += n;
    }
    return out;
}

std::string Utf16ToCp949(std::string_view s, bool bigEndian) {
    std::string out;
    out.reserve(s.size() / 2);
    auto unit = [&](size_t i) -> char32_t {
        const auto a = static_cast<uint8_t>(s[i]), b = static_cast<uint8_t>(s[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    // Stepping two bytes at a time while a whole unit remains drops an odd last byte.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        const char32_t u = unit(i);
        // A high surrogate needs a following unit; with a low one they combine, so D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Lone halves become '?'.
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < s.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendCp949(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendCp949(out, u >= 0xD800 && u < 0xE000 ? U'?' : u);
    }
    return out;
}

}  // namespace

TextEncoding DetectTextEncoding(std::string_view bytes) {
    if (StartsWith(bytes, kUtf8Bom)) return TextEncoding::utf8Bom;
    if (StartsWith(bytes, kUtf16LeBom)) return TextEncoding::utf16le;
    if (StartsWith(bytes, kUtf16BeBom)) return TextEncoding::utf16be;
    // Pure ASCII and empty input count as CP949, and the first invalid UTF-8 sequence settles on
    // CP949 at once without scanning further.
    bool beyondAscii = false;
    for (size_t i = 0; i < bytes.size();) {
        if (static_cast<uint8_t>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t ch = 0;
        const size_t n = platform::cp949::DecodeUtf8(bytes, i, ch);
        if (n == 0) return TextEncoding::cp949;
        beyondAscii = true;
        i += n;
    }
    return beyondAscii ? TextEncoding::utf8 : TextEncoding::cp949;
}

std::string TextToCp949(std::string_view bytes, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::utf8Bom:
            return Utf8ToCp949(bytes.substr(kUtf8Bom.size()));
        case TextEncoding::utf8:
            return Utf8ToCp949(bytes);
        case TextEncoding::utf16le:
            return Utf16ToCp949(bytes.substr(kUtf16LeBom.size()), false);
        case TextEncoding::utf16be:
            return Utf16ToCp949(bytes.substr(kUtf16BeBom.size()), true);
        case TextEncoding::cp949:
            break;
    }
    return std::string(bytes);
}

std::string TextToUtf8(std::string_view bytes) {
    const TextEncoding encoding = DetectTextEncoding(bytes);
    if (encoding == TextEncoding::utf8) return std::string(bytes);
    if (encoding == TextEncoding::utf8Bom) return std::string(bytes.substr(kUtf8Bom.size()));
    if (encoding == TextEncoding::cp949) return platform::cp949::ToUtf8(bytes);
    // UTF-16 goes through CP949 first, so characters CP949 lacks arrive here as '?' as well.
    return platform::cp949::ToUtf8(TextToCp949(bytes, encoding));
}
