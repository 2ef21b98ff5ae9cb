// File names of a given length in bytes made of Hangul syllables (three bytes each in UTF-8),
// for tests of names up to the file system's limit of 255 bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// `bytes` bytes in all: syllables, a few ASCII letters to make up the length, then `ending`.
inline std::string HangulName(size_t bytes, std::string_view ending = {}) {
    const std::string_view syllables[] = {"가", "나", "다", "라", "마", "바", "사"};
    std::string name;
    const size_t body = bytes - ending.size();
    for (size_t i = 0; name.size() + 3 <= body; ++i) name += syllables[i % 7];
    name.append(body - name.size(), 'a');
    name += ending;
    return name;
}

// From the shortest to the longest name: around the old limit of about 231 bytes too.
inline std::vector<size_t> NameLengthsUpToTheLimit() {
    return {5, 30, 100, 200, 230, 231, 232, 240, 250, 254, 255};
}
