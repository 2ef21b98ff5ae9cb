/*
 * Runs the shared picture fuzz driver with the BMP info reader and decoder.
 */
#include "fuzz/picture_fuzz.h"
#include "render/bmp_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return picture_fuzz::Run(data, size, ReadBmpInfo, DecodeBmp);
}
