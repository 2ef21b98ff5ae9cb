// The capture board's IIC engine (one byte per command through registers 48 and 416) and
// the cached register images of its seven chips.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform::drivers {
class RegisterPort;
}

// Chip indices as the exports name them.
enum QX710Chip { kChipSync = 0, kChipDecoder = 1, kChipProgramA = 2, kChipProgramB = 3,
                 kChipPreviewA = 4, kChipPreviewB = 5, kChipEeprom = 6, kChipCount = 7 };

class CIicBus {
public:
    CIicBus(platform::drivers::RegisterPort& port, bool engineMode) : m_port(port), m_engine(engineMode) {}
    static constexpr int kWrite = 1;
    static constexpr int kRead = 2;
    // Builds the command word, stores it, waits 1 ms; a read returns register 416.
    int EngineCommand(int chip, int op, uint8_t subAddress, uint8_t data);
    static uint32_t CommandWord(int chip, int op, uint8_t subAddress, uint8_t data);
    int Write(int chip, uint8_t subAddress, const uint8_t* bytes, int length);
    void Read(int chip, uint8_t subAddress, uint8_t* buffer, int length);
    bool EngineMode() const { return m_engine; }
    void Pause(int milliseconds);

private:
    platform::drivers::RegisterPort& m_port;
    bool m_engine;
};

class CIicDevice {
public:
    CIicDevice(CIicBus& bus, int chip);
    int Chip() const { return m_chip; }
    size_t Size() const { return m_image.size(); }
    uint8_t Image(size_t reg) const { return reg < m_image.size() ? m_image[reg] : 0; }

    void Load(std::span<const uint8_t> table);  // the cache only; nothing is sent
    // Registers past the image are refused (false) and nothing is sent.
    bool SetReg(int reg, uint8_t value);
    bool SetRegMask(int reg, uint8_t clearMask, uint8_t setBits);
    // One engine read into the image; 0 for a register past the image.
    uint8_t ReadReg(int reg);

    // Decoder (chip 1).
    void SetDecoderInput(int input);
    void SetBrightness(uint8_t v, bool yuv) { SetReg(yuv ? 42 : 10, v); }
    void SetContrast(uint8_t v, bool yuv) { SetReg(yuv ? 43 : 11, v); }
    void SetSaturation(uint8_t v, bool yuv) { SetReg(yuv ? 44 : 12, v); }
    void SetHue(uint8_t v) { SetReg(13, v); }
    void SetReg8Mode(bool pal, bool hpllVtr);
    void SetScaler(bool reduced);
    void SetReg132High(int a, int b);
    // Sync device (chip 0).
    void SetReg8Bit6(int v);
    void SetReg8Bits34(bool on);
    void PulseReg14(int source);
    void SetReg2Mode(int mode);
    // Encoders (chips 2-5).
    void SetEncoderStandard(int standard, int complement);
    void SetReg90(uint8_t v) { SetReg(90, v); }
    void SetEncoderOutput(bool internalSource);
    void SetEncoderFormat(bool yuvRgb, bool cvbsSvideo);

private:
    CIicBus& m_bus;
    int m_chip;
    std::vector<uint8_t> m_image;
};

// Default images for one standard: decoder 240, sync 99, encoder A 128, encoder B 128 bytes.
struct QX710ChipTables {
    std::span<const uint8_t> decoder, sync, encoderA, encoderB;
};
QX710ChipTables DefaultChipTables(bool pal);
