// Arbitrary bytes as the capture board's parameter file: what is accepted must be in range
// and write back to the same first 149 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "boardlib/qx710_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<QX710ParameterFile> f = ParseParameterFile(std::span(data, size));
    if (!f) return 0;
    if (f->input.input < 0 || f->input.input > 3 || f->output.vsyncLine < 1 || f->output.vsyncLine > 525)
        std::abort();
    std::vector<uint8_t> again = FormatParameterFile(f->input, f->output);
    // The output block's standard is taken from the input block, so compare around it.
    if (std::memcmp(again.data(), data, 13 + 36) != 0 ||
        std::memcmp(again.data() + 13 + 36 + 8, data + 13 + 36 + 8, 100 - 8) != 0)
        std::abort();
    uint8_t record[kQX710SettingsRecordSize];
    FillSettingsRecord(f->input, f->output, record);
    return 0;
}
