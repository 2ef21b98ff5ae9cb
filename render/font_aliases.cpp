#include "render/font_aliases.h"

#include <map>
#include <utility>

#include "platform/cp949.h"
#include "render/font_list.h"

namespace {

struct Alias {
    const char* windowsFace;  // UTF-8
    const char* standIn;      // UTF-8; empty: the default face (fontconfig's match for Arial)
};

constexpr Alias kAliases[] = {
    {"Arial", ""},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"굴림", "나눔고딕"},
    {"굴림체", "나눔고딕"},
    {"돋움", "나눔고딕"},
    {"돋움체", "나눔고딕"},
    {"새굴림", "나눔고딕"},
    {"맑은 고딕", "나눔고딕"},
    {"바탕", "나눔명조"},
    {"바탕체", "나눔명조"},
    {"궁서", "나눔명조"},
    {"궁서체", "나눔명조"},
};

std::map<uint32_t, std::string> BuildAliasMap() {
    std::map<uint32_t, std::string> map;
    for (const Alias& alias : kAliases) {
        auto face = platform::cp949::FromUtf8(alias.windowsFace);
        auto standIn = platform::cp949::FromUtf8(alias.standIn);
        // A pair is dropped when either name fails to convert to CP949. When two faces share an
        // id, emplace keeps the first.
        if (face && standIn) map.emplace(FontIdOf(*face), std::move(*standIn));
    }
    return map;
}

}  // namespace

const std::string* FontAliasTarget(uint32_t fontId) {
    // Built on the first call and shared by every later call.
    static const std::map<uint32_t, std::string> aliases = BuildAliasMap();
    const auto it = aliases.find(fontId);
    return it == aliases.end() ? nullptr : &it->second;
}
