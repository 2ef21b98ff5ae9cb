// Result codes, capability bits and the register map of the capture board.
#pragma once

#include <cstdint>

// Result codes of the board library's exports (0 is success).
constexpr int32_t QX710_ERR_NOT_OPENED = static_cast<int32_t>(0x80000001u);
constexpr int32_t QX710_ERR_NO_BOARD = static_cast<int32_t>(0x80000002u);
constexpr int32_t QX710_ERR_NO_MEMORY = static_cast<int32_t>(0x80000003u);
constexpr int32_t QX710_ERR_REFUSED = static_cast<int32_t>(0x80000004u);
constexpr int32_t QX710_ERR_NOT_CONFIGURING = static_cast<int32_t>(0x80000005u);
constexpr int32_t QX710_ERR_BUSY = static_cast<int32_t>(0x80000006u);
// A wait for the board ran out of time.
constexpr int32_t QX710_ERR_TIMEOUT = static_cast<int32_t>(0x80000007u);

namespace qx710 {

// Capability bits of a board.
constexpr int kCapPreview = 0x01;     // preview output; edit-as-program is not offered
constexpr int kCapBase = 0x02;        // every board
constexpr int kCapPreviewPair = 0x04;  // preview encoders (chips 4, 5) and timing register
constexpr int kCapDma = 0x08;
constexpr int kCapMixControl = 0x10;  // mixer control bits of register 132
constexpr int kCapStandard = 0x20;    // the video standard can be switched
constexpr int kCapExtended = 0x40;

// Register offsets (bytes).
constexpr uint32_t kRegStandard = 4;  // bit 31 PAL, bit 29 capture path, bits 26-28 routing
constexpr uint32_t kRegInputType = 8;
constexpr uint32_t kRegMix[2] = {16, 20};
constexpr uint32_t kRegFadeKey = 24;
constexpr uint32_t kRegDualKey = 28;
constexpr uint32_t kRegSync[2] = {32, 36};
constexpr uint32_t kRegIicCommand = 48;
constexpr uint32_t kRegKeyEnable = 64;
constexpr uint32_t kRegReg72 = 72;
constexpr uint32_t kRegScroll = 76;
constexpr uint32_t kRegMixControl = 132;
constexpr uint32_t kRegFrameDma = 140;
constexpr uint32_t kRegKeyPhase = 144;
constexpr uint32_t kRegOpenFlag = 160;
constexpr uint32_t kReg244 = 244;
constexpr uint32_t kRegVSync = 252;
constexpr uint32_t kRegDmaAddress[2] = {256, 304};
constexpr uint32_t kRegWindowPos[2] = {260, 308};
constexpr uint32_t kRegWindowSize[2] = {264, 312};
constexpr uint32_t kRegCaptureAddress = 352;
constexpr uint32_t kRegCaptureSize = 356;
constexpr uint32_t kRegDisplayStart[2] = {384, 388};
constexpr uint32_t kRegVideoSecond = 396;
constexpr uint32_t kRegControlBlock = 400;
constexpr uint32_t kRegCaptureMode = 404;
constexpr uint32_t kRegBoardId = 412;
constexpr uint32_t kRegIicResult = 416;
constexpr uint32_t kRegControl = 512;

constexpr uint32_t kControlRun = 1u << 31;
constexpr uint32_t kControlAnyDma = 1u << 30;
constexpr uint32_t kControlCapture = 1u << 29;
constexpr uint32_t kControlPageDma[2] = {1u << 11, 1u << 10};

// Page memory layouts.
constexpr int kDmaPitch = 1024;
constexpr int kVideoPitch = 2048;
constexpr int kPageLines = 2048;

constexpr int kEventTimeoutMs = 500;
constexpr int kMaxBoards = 4;

}  // namespace qx710
