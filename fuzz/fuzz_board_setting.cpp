// Arbitrary text as the TOVIK_BOARDS setting: every board it yields is one the simulated
// driver can make, with a standard and a type that go together.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/drivers/sim_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace drv = platform::drivers;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const drv::SimDriverConfig config = drv::ParseBoardSetting(text);
    if (config.boards.size() > size / 2 + 1) std::abort();
    for (const drv::SimBoardEntry& board : config.boards) {
        if (board.standard < 0 || board.standard > 2) std::abort();
        if (board.family != drv::BoardFamily::Overlay) continue;
        const int type = board.overlay.typeByte;
        if (type != 0 && type != 16 && type != 48) std::abort();
        if (type == 16 && board.standard != 2) std::abort();
        if (type == 0 && board.standard == 2) std::abort();
        if (board.overlay.standard != board.standard) std::abort();
    }
    return 0;
}
