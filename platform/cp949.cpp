/*
 * Converts between CP949 bytes, Unicode and Johab through lookup tables that GetTables fills on
 * first use by asking iconv about every two-byte sequence. It also provides DBCS-aware case
 * folding and comparison. CharLength is the single rule for where a character ends, so ToUtf8,
 * FoldCase and CompareNoCase never split a lead byte from its trail byte. ASCII maps to itself in
 * every table and skips the table lookups. A code with no mapping reads back as 0, which callers
 * treat as none.
 */
#include "platform/cp949.h"

#include <iconv.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform::cp949 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Both directions of CP949 and the Johab pairing, built once from iconv.
struct Tables {
    // Indexed directly by lead << 8 | trail, with 0 where iconv gave no character.
    std::vector<char32_t> toUnicode = std::vector<char32_t>(0x10000, 0);  // by code
    // When two codes decode to the same character, the lowest code is kept, because the build
    // walks codes in ascending order and emplace never overwrites.
    std::unordered_map<char32_t, uint16_t> fromUnicode;
    std::vector<uint16_t> johabToCp949 = std::vector<uint16_t>(0x10000, 0);
    std::vector<uint16_t> cp949ToJohab = std::vector<uint16_t>(0x10000, 0);
};

class Converter {
public:
    // If iconv_open fails, the descriptor stays -1 and every Convert returns 0, leaving the tables
    // with ASCII only.
    Converter(const char* from) : m_cd(iconv_open("UTF-32LE", from)) {}
    ~Converter() {
        if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // The single character of a 2-byte sequence, or 0.
    char32_t Convert(uint8_t lead, uint8_t trail) {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) return 0;
        char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        unsigned char out[4] = {};
        char* ip = in;
        char* op = reinterpret_cast<char*>(out);
        size_t il = 2, ol = 4;
        // Resets the conversion state so nothing left from the previous pair affects this one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // Only a conversion that consumes both bytes and fills exactly four output bytes, one
        // UTF-32 unit, counts; anything else gives 0.
        if (iconv(m_cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0 || ol != 0)
            return 0;
        // Assembled little-endian to match the UTF-32LE target, e.g. bytes 00 AC 00 00 give
        // 0xAC00.
        return out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
    }

private:
    iconv_t m_cd;
};

const Tables& GetTables() {
    // Built once in a function-local static, so the first caller pays for the full scan and
    // initialization is thread-safe under C++11 rules.
    static const std::unique_ptr<Tables> tables = [] {
        auto t = std::make_unique<Tables>();
        // ASCII maps to itself in all four tables; the Johab pass below skips ASCII results, so
        // these entries stay identity.
        for (uint16_t c = 0; c < 0x80; ++c) {
            t->toUnicode[c] = c;
            t->fromUnicode[c] = c;
            t->johabToCp949[c] = c;
            t->cp949ToJohab[c] = c;
        }
        Converter cp949("CP949");
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
            for (unsigned trail = 0x41; trail <= 0xFE; ++trail) {
                // Only byte pairs that CharLength would treat as one character are passed to
                // iconv.
                if (!IsTrailByte(static_cast<uint8_t>(trail))) continue;
                const char32_t u =
                    cp949.Convert(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
                if (u == 0) continue;
                const uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
                t->toUnicode[code] = u;
                t->fromUnicode.emplace(u, code);
            }
        }
        Converter johab("JOHAB");
        for (unsigned lead = 0x84; lead <= 0xF9; ++lead) {
            for (unsigned trail = 0x31; trail <= 0xFE; ++trail) {
                const char32_t u =
                    johab.Convert(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
                if (u == 0) continue;
                const auto it = t->fromUnicode.find(u);
                // Johab characters with no CP949 code, or that map to ASCII, get no entry.
                if (it == t->fromUnicode.end() || it->second < 0x80) continue;
                const uint16_t j = static_cast<uint16_t>(lead << 8 | trail);
                t->johabToCp949[j] = it->second;
                // Several Johab codes may share one CP949 code; the first found, the lowest, is
                // kept for the reverse direction.
                if (t->cp949ToJohab[it->second] == 0) t->cp949ToJohab[it->second] = j;
            }
        }
        return t;
    }();
    return *tables;
}

template <class Fold>
std::string FoldCase(std::string_view s, Fold fold) {
    std::string out(s);
    // Steps by whole characters so a trail byte in 0x41-0x7A is never taken for a letter; a
    // two-byte character is copied unchanged.
    for (size_t i = 0; i < out.size();) {
        const size_t len = CharLength(out, i);
        if (len == 1) out[i] = fold(out[i]);
        i += len;
    }
    return out;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// The character at s[i] as a number that orders like the code page, ASCII folded to lower.
unsigned FoldedChar(std::string_view s, size_t i, size_t len) {
    // Two-byte characters come out as lead << 8 | trail, at least 0x8141, so each sorts after
    // every single byte.
    if (len == 2) return static_cast<uint8_t>(s[i]) << 8 | static_cast<uint8_t>(s[i + 1]);
    return static_cast<uint8_t>(AsciiLower(s[i]));
}

}  // namespace

// Example: 0xAC00 is below 0x10000, so the three bytes EA B0 80 are written.
void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | ch >> 6);
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | ch >> 12);
        out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | ch >> 18);
        out += static_cast<char>(0x80 | (ch >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

// Expects i < s.size(). Rejects truncated sequences, bad continuation bytes, overlong forms,
// surrogates and values past U+10FFFF. For example, C0 80 decodes to 0, which is below the 0x80
// minimum, so it returns 0.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& ch) {
    const uint8_t b = static_cast<uint8_t>(s[i]);
    size_t len;
    char32_t min;
    if (b < 0x80) {
        ch = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        len = 2, ch = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3, ch = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4, ch = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() - i < len) return 0;
    for (size_t k = 1; k < len; ++k) {
        const uint8_t c = static_cast<uint8_t>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        ch = ch << 6 | (c & 0x3F);
    }
    if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return 0;
    return len;
}

bool IsLeadByte(uint8_t b) {
    return b >= 0x81 && b <= 0xFE;
}

bool IsTrailByte(uint8_t b) {
    return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x81 && b <= 0xFE);
}

// A lead byte whose next byte is missing or is not a trail byte counts as a one-byte character.
size_t CharLength(std::string_view s, size_t i) {
    if (i >= s.size()) return 0;
    if (IsLeadByte(static_cast<uint8_t>(s[i])) && i + 1 < s.size() &&
        IsTrailByte(static_cast<uint8_t>(s[i + 1])))
        return 2;
    return 1;
}

char32_t CodeToUnicode(uint16_t code) {
    if (code < 0x80) return code;
    return GetTables().toUnicode[code];
}

uint16_t UnicodeToCode(char32_t ch) {
    if (ch < 0x80) return static_cast<uint16_t>(ch);
    const auto& map = GetTables().fromUnicode;
    const auto it = map.find(ch);
    return it == map.end() ? 0 : it->second;
}

uint16_t JohabToCp949(uint16_t johab) {
    return GetTables().johabToCp949[johab];
}
uint16_t Cp949ToJohab(uint16_t code) {
    return GetTables().cp949ToJohab[code];
}

std::string ToUtf8(std::string_view cp949) {
    std::string out;
    // A two-byte character becomes at most three UTF-8 bytes, hence 3/2 of the input size.
    out.reserve(cp949.size() * 3 / 2);
    for (size_t i = 0; i < cp949.size();) {
        const size_t len = CharLength(cp949, i);
        const uint8_t b = static_cast<uint8_t>(cp949[i]);
        // Unpaired bytes of 0x80 and above, and pairs with no mapping, both become U+FFFD; an
        // unmapped pair still consumes both bytes.
        char32_t ch = kReplacement;
        if (len == 2) {
            const char32_t u =
                CodeToUnicode(static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(cp949[i + 1])));
            if (u != 0) ch = u;
        } else if (b < 0x80) {
            ch = b;
        }
        AppendUtf8(out, ch);
        i += len;
    }
    return out;
}

std::optional<std::string> FromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t ch;
        const size_t len = DecodeUtf8(utf8, i, ch);
        // One bad UTF-8 sequence fails the whole string; nothing partial is returned.
        if (len == 0) return std::nullopt;
        const uint16_t code = UnicodeToCode(ch);
        // U+0000 maps to code 0 legitimately, so only a nonzero character with code 0 means
        // unmappable.
        if (code == 0 && ch != 0) return std::nullopt;
        // Two-byte codes are written lead byte first, matching how CharLength reads them back.
        if (code >= 0x100) out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
        i += len;
    }
    return out;
}

std::string ToLower(std::string_view cp949) {
    return FoldCase(cp949, AsciiLower);
}
std::string ToUpper(std::string_view cp949) {
    return FoldCase(cp949, AsciiUpper);
}

int CompareNoCase(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const size_t la = CharLength(a, i), lb = CharLength(b, j);
        const unsigned ca = FoldedChar(a, i, la), cb = FoldedChar(b, j, lb);
        if (ca != cb) return ca < cb ? -1 : 1;
        i += la;
        j += lb;
    }
    // When one string is a prefix of the other, the shorter sorts first.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace platform::cp949
