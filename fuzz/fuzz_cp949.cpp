// Arbitrary bytes as code page 949 text and as Johab codes, and as a path stored in a
// document matched case-insensitively against a small folder tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "platform/cp949.h"
#include "platform/paths.h"

namespace {

namespace cp = platform::cp949;
namespace fs = std::filesystem;

// Doc.KVD, 한글.bmp (its name in UTF-8 on disk) and Sub/Pic.TGA.
const fs::path& Tree() {
    static const fs::path root = [] {
        const fs::path r = fuzz_input::ScratchFolder() / "tree";
        fs::create_directories(r / "Sub");
        // Each file gets one byte so that it exists; Sub/Pic.TGA can be opened only because the
        // Sub folder is made just above.
        for (const char* name : {"Doc.KVD", "\xED\x95\x9C\xEA\xB8\x80.bmp", "Sub/Pic.TGA"})
            std::ofstream(r / name) << "x";
        return r;
    }();
    return root;
}

// Checks one string: a UTF-8 round trip, that case mapping keeps the length and compares equal
// ignoring case, and that each character's code maps to Unicode and to Johab and back to a nonzero
// code.
void CheckText(std::string_view text) {
    const std::string utf8 = cp::ToUtf8(text);
    // FromUtf8 may give an empty optional, and only a conversion that succeeded is compared.
    if (const auto back = cp::FromUtf8(utf8)) {
        // What came back holds the same characters.
        if (cp::ToUtf8(*back) != utf8) std::abort();
    }
    const std::string lower = cp::ToLower(text), upper = cp::ToUpper(text);
    // Both mappings must keep the byte count of the input.
    if (lower.size() != text.size() || upper.size() != text.size()) std::abort();
    if (cp::CompareNoCase(text, upper) != 0 || cp::CompareNoCase(lower, text) != 0) std::abort();
    // i moves on by each character's length, so CharLength must give at least 1 and never reach
    // past the end, or the loop would stall or read beyond text.
    for (size_t i = 0; i < text.size();) {
        const size_t n = cp::CharLength(text, i);
        if (n == 0 || i + n > text.size()) std::abort();
        // A two-byte character becomes lead << 8 | trail (bytes B0 A1 give 0xB0A1), and a single
        // byte stays as it is.
        const uint16_t code =
            n == 2 ? static_cast<uint16_t>(uint8_t(text[i]) << 8 | uint8_t(text[i + 1]))
                   : uint8_t(text[i]);
        // Zero from CodeToUnicode or Cp949ToJohab means no mapping, so only codes that map must
        // map back.
        if (const char32_t u = cp::CodeToUnicode(code)) {
            if (cp::UnicodeToCode(u) == 0) std::abort();
        }
        if (const uint16_t johab = cp::Cp949ToJohab(code)) {
            if (cp::JohabToCp949(johab) == 0) std::abort();
        }
        i += n;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input splits into a length-prefixed string a and the remaining bytes b.
    fuzz_input::Input in(data, size);
    const std::string a = in.String();
    const std::string_view b = in.Rest();
    CheckText(a);
    CheckText(b);
    // Comparing ignoring case must be antisymmetric: if a sorts before b then b sorts after a, and
    // equality holds both ways.
    const int ab = cp::CompareNoCase(a, b), ba = cp::CompareNoCase(b, a);
    if ((ab < 0) != (ba > 0) || (ab == 0) != (ba == 0)) std::abort();
    // The remainder is read as big-endian pairs of Johab codes, and an odd last byte is left out;
    // the results are unused and the call need only return.
    for (size_t i = 0; i + 1 < b.size(); i += 2)
        cp::JohabToCp949(static_cast<uint16_t>(uint8_t(b[i]) << 8 | uint8_t(b[i + 1])));
    if (const auto found = platform::ResolveWindowsPath(a, Tree())) {
        std::error_code ec;
        // Any path found must exist in the tree, and the error_code form keeps exists from
        // throwing.
        if (!fs::exists(*found, ec)) std::abort();
    }
    return 0;
}
