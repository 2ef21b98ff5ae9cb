// Documents of the sibling format (*.mdf) are converted into a temporary document of our
// own format (version 7), which the document then inserts like any other and deletes.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

// The message of a damaged file, spelled as the operators know it.
inline constexpr std::string_view kDravonInvalidFormat = "Invaild Format";
inline constexpr const char* kDravonTempName = "CVTMDF.TMP";

// A file that is not a well-formed sibling document.
class DravonInvalidFormat : public std::runtime_error {
public:
    DravonInvalidFormat() : std::runtime_error(std::string(kDravonInvalidFormat)) {}
};

// The temporary document in the instance's temporary folder, or an empty path when nothing
// was converted (a damaged file is reported to the operator). Other file errors pass on;
// no temporary file is left behind on any failure.
std::filesystem::path ImportDravonDocument(const std::filesystem::path& mdf);

// Converts every page of the input into the output document; false when the input cannot be
// read. Throws DravonInvalidFormat for a damaged input; the output is written whole or not
// at all.
bool ConvertDravonDocument(const std::filesystem::path& input, const std::filesystem::path& output);
