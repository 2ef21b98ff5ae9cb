// The styled page both text renderers draw in the comparison: 720 x 486, eight lines and
// 166 characters of Latin and Hangul in NanumGothic at 42 pixels, a soft border of 4 and
// a shadow offset by 6 and blurred by 3.
#pragma once

#include <string>
#include <vector>

namespace bench {

inline const char* StyledPageFontPath() {
    return "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
}

inline const std::vector<std::string>& StyledPageLines() {
    static const std::vector<std::string> lines = {
        "Tovik 뉴스 속보 Breaking News", "서울 Seoul 맑음 Sunny 23도",
        "KOSPI 2,650 상승 +1.2%",      "부산 Busan 흐림 Cloudy 19도",
        "Live 생방송 중계 On Air",       "대한민국 Korea 4:2 Japan",
        "Weather 날씨 정보 Update",      "Tovik 한글 자막 Titles 끝"};
    return lines;
}

constexpr int kStyledPageWidth = 720;
constexpr int kStyledPageHeight = 486;
constexpr int kStyledPageLeft = 12;
constexpr int kStyledPageTop = 52;  // the first baseline
constexpr int kStyledPageHeightPx = 42;
constexpr int kStyledPageBorder = 4;
constexpr int kStyledPageShadow = 6;
constexpr int kStyledPageBlur = 3;

}  // namespace bench
