// Items and files shared by the catalogue tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_ob.h"
#include "platform/atomic_file.h"
#include "platform/file.h"

namespace catalogue_test {

// Builds a byte vector from int literals. Each value is converted to uint8_t, so anything outside
// 0..255 wraps.
inline std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
    return {v.begin(), v.end()};
}

// An item with a square icon (red, green, blue and white pixels in turn) and one block of
// 272 fill bytes.
inline std::shared_ptr<catalogue::CCatalogueOb> MakeItem(const std::string& name, uint8_t fill,
                                                         int iconSide = 2) {
    auto item = std::make_shared<catalogue::CCatalogueOb>();
    item->SetName(name);
    static constexpr uint32_t kColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    catalogue::RawBitmap colour{iconSide, iconSide, {}};
    // The four colours repeat in row order, so a side of 3 gives nine pixels: red, green, blue,
    // white, red, and so on.
    for (int i = 0; i < iconSide * iconSide; ++i) colour.pixels.push_back(kColours[i % 4]);
    item->SetIconFromBitmaps(colour, nullptr);
    item->AddFormat(0xC123, "Miravelltone Tovik COLORSET", std::vector<uint8_t>(272, fill));
    return item;
}

inline std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
    return platform::File::ReadAll(p);
}

class TempDir {
public:
    TempDir() {
        // mkdtemp rewrites the trailing XXXXXX of this buffer in place, so it must be a writable
        // array.
        char tmpl[] = "/tmp/catalogue_test_XXXXXX";
        m_path = mkdtemp(tmpl);
    }
    ~TempDir() {
        std::error_code ec;
        // Owner permissions are added back first so that remove_all can enter the directory even
        // if a test took them away. The error_code overloads keep the destructor from throwing.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

}  // namespace catalogue_test
