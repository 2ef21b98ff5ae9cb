// The control panel's view of a capture board: opened and driven through the board
// library's exports, with a mirror of the library's settings record and one configuration
// code per setter. Also keeps the panel's own 0 IRE choice.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// Where the panel keeps its 0 IRE choice (the current user's settings).
class CZeroIreStore {
public:
    virtual ~CZeroIreStore() = default;
    virtual std::optional<int> Read() = 0;
    virtual bool Write(int value) = 0;
};

class CTrimova3Board {
public:
    explicit CTrimova3Board(CZeroIreStore* store = nullptr);
    virtual ~CTrimova3Board();
    CTrimova3Board(const CTrimova3Board&) = delete;
    CTrimova3Board& operator=(const CTrimova3Board&) = delete;

    int Open(int index, int* error);
    int SetPointer(void* pointer, int unused);
    int Close();
    bool IsOpened() const { return m_opened; }
    bool IsDmaMaster() const { return m_master; }
    int Pitch() const { return m_pitch; }
    int Index() const { return m_index; }
    void GetDisplaySize(int* w, int* h) const;
    bool IsPAL() const { return Standard() == 1; }

    // Settings mirror: refreshed from the library (configuration code 0).
    bool RefreshMirror();
    const uint8_t* Mirror() const { return m_record; }
    int Standard() const { return I32(4); }
    int Input() const { return I32(0); }
    int GenlockSource() const { return I32(32); }
    int GenlockSelect() const { return I32(36); }
    int VSync() const { return I16(40); }
    int HSync() const { return KeyerPair() ? I16(66) : I16(42); }
    int Subcarrier() const { return m_record[44]; }
    int KeyDelay() const { return KeyerPair() ? I16(68) : I16(46); }
    int OutSVideo() const { return I32(48); }
    int OutputMode() const { return I32(56) ? 3 : 0; }
    int DigitalKeyer() const { return I32(60); }
    int KeyPhase() const { return static_cast<int8_t>(m_record[64]); }
    int Brightness() const;
    int Contrast() const;
    int Saturation() const;
    int Hue() const;
    bool ZeroIre() const { return m_zeroIre; }
    int SavedZeroIre() const { return m_savedZeroIre; }

    void SetStandard(int s);
    void SetInput(int i);
    void SetOutputMode(int m);
    void SetGenlockSelect(int input);
    void SetGenlockSource(int s);
    void SetHSync(int v);
    void SetSubcarrier(int v);
    void SetKeyDelay(int v);
    void SetKeyDelayDigital(int v);
    void SetKeyPhase(int v);
    void SetVSync(int v);
    void SetDigitalKeyer(int on);
    void SetBrightness(int v);
    void SetContrast(int v);
    void SetSaturation(int v);
    void SetHue(int v);
    void SetOutSVideo(int on);
    void ResetDefaults();
    void DefaultLevels();
    void Set0IRE(int on);
    void Read0IRE();
    bool Store0IRE();  // writes the flag to the user's settings; false when it could not

private:
    int32_t I32(size_t at) const;
    int16_t I16(size_t at) const;
    void Put32(size_t at, int32_t v);
    void Put16(size_t at, int16_t v);
    bool KeyerPair() const { return Input() == 3 && DigitalKeyer(); }
    // Offsets of the current input's level bytes (contrast, brightness, saturation, hue).
    std::optional<std::array<size_t, 4>> LevelOffsets() const;
    void Send(int code, intptr_t value);
    void ReadMaster();

    CZeroIreStore* m_store;
    uint8_t m_record[70] = {};
    int m_index = 0;
    bool m_zeroIre = false;
    int m_savedZeroIre = 0;
    int m_pitch = 1024;
    void* m_pointer = nullptr;
    bool m_locked = false;
    bool m_master = false;
    bool m_opened = false;
};
