// The overlay board: discovery, open and identification, the IIC bus with the settings
// EEPROM and video-mode setup, output control, the blitter and the host-data transfer.
// Operations answer 1 or 0; the open reports a code 0 to 6.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/drivers/driver_api.h"
#include "platform/drivers/register_port.h"

using HANDLE = platform::drivers::Handle;
inline const HANDLE INVALID_HANDLE_VALUE = platform::drivers::kInvalidHandle;

// Board types (the variant byte at register 814).
enum TrimovaType {
    TRIMOVA_ANALOG = 0,
    TRIMOVA_HD = 16,
    TRIMOVA_DIGITAL = 32,
    TRIMOVA_PREVIEW = 48,
    TRIMOVA_TCG80 = 80,
    TRIMOVA_TCG81 = 81,
};

// The two IIC buses: line byte offsets in the register block.
constexpr int TRIMOVA_MAIN_BUS = 642;
constexpr int TRIMOVA_SECOND_BUS = 640;

// Open error codes.
enum TrimovaOpenError {
    TRIMOVA_ERR_INDEX = 0,
    TRIMOVA_ERR_NO_DEVICE = 1,
    TRIMOVA_ERR_VERSION = 2,
    TRIMOVA_ERR_EVENT = 3,
    TRIMOVA_ERR_MAP = 4,
    TRIMOVA_ERR_IDENTIFY = 5,
    TRIMOVA_ERR_PCI = 6,
};

// The module's lock around every blit of every board object (one per deliverable).
class CBoardLock {
public:
    void Lock() { m_mutex.lock(); }
    bool Lock(unsigned /*timeoutMs*/) {
        m_mutex.lock();
        return true;
    }
    void Unlock() { m_mutex.unlock(); }

private:
    std::mutex m_mutex;
};
extern CBoardLock BoardLock;

int TrimovaGetBoardCount();
int IsWindowsNT();
int CountDeviceInterfaces(const platform::drivers::Guid& guid, int* error);
HANDLE OpenDeviceInterface(const platform::drivers::Guid& guid, int index, int* error);
int CreateRing0Event(HANDLE* event, HANDLE* ring0Event, int manualReset, int initialState);

class CTrimovaBoard {
public:
    CTrimovaBoard();
    // Does not close the device: callers call Close.
    virtual ~CTrimovaBoard();
    CTrimovaBoard(const CTrimovaBoard&) = delete;
    CTrimovaBoard& operator=(const CTrimovaBoard&) = delete;

    // Discovery and open.
    int Open(int index, int* error);
    int Attach(uint32_t* frameMemory, uint8_t* registers);
    int IdentifyBoard();
    int ReadRevision();
    int Close();
    bool IsOpen() const { return m_hDevice != INVALID_HANDLE_VALUE; }

    // IIC primitives on the bus chosen by the line offset. IicWriteByte and IicAckClock
    // answer 1 when the slave acknowledged.
    void IicStart();
    void IicStop();
    void IicSendOne();
    void IicSendZero();
    int IicAckClock();
    int IicReadBit();
    void IicSendBits(int byte);
    int IicReadBits();
    int IicWriteByte(int byte);
    int IicReadByte();
    void IicNack();
    void WaitMicroseconds(int n);

    // Chip writers; 1 when every byte was acknowledged.
    int EepromRead(int address);  // 0xFF when the EEPROM does not answer
    int EepromWrite(int address, int value);
    int IicWriteB0(int page, int reg, int value);
    int IicWrite4E(int reg, int value);
    int IicWrite4EIndirect(int index, int value);
    int IicWrite4C(int reg, int value);
    int IicWrite88(int reg, int value);
    int IicWrite88Tcg81(int reg, int value);
    int IicWrite4A(int reg, int value);
    int IicWrite42(int reg, int value);
    int WriteB0Page2Reg7(int value);
    int ReadBoardReg(int index);
    void WriteBoardReg(int index, int value);
    void SetModeByte(int value);
    void ClearControl124();
    void SetControl124();
    // True when an IIC transfer since the last call was not acknowledged.
    bool TakeIicFailure();

    // Board level.
    int GetVideoStandard();
    void GetDisplaySize(int* w, int* h);
    int SetVideoMode(int standard);
    int InitBoard();
    int RestoreDefaults();
    int ProgramDigitalEncoder();
    int GetRevision() const { return m_nRevision; }
    void SaveSyncState();

    // Settings: get reads the EEPROM, set writes the chip and the EEPROM.
    int GetInputMode();
    int SetInputMode(int mode);
    int GetOutputMode();
    int SetOutputMode(int mode);
    int GetGenlockMode();
    int SetGenlockMode(int mode);
    int GetKeyMode();
    int SetKeyMode(int code);
    int GetFlickerFilter();
    int SetFlickerFilter(int type);
    int GetVideoGain();
    int SetVideoGain(int gain);
    int GetHPhase();
    int SetHPhase(int v);
    int GetScPhase();
    int SetScPhase(int v);
    int GetKeyDelay();
    int SetKeyDelay(int v);
    void GetKeyColor(int* r, int* g, int* b);
    int SetKeyColor(int r, int g, int b);
    int GetFlatKeyValue();
    int SetFlatKeyValue(int v);
    int GetKeyModeLow();
    int SetKeyModeLow(int v);
    int GetDigitalColor();
    int SetDigitalColor(int v);
    int GetDigitalClock();
    int SetDigitalClock(int v);
    int GetDigitalDelay();
    int SetDigitalDelay(int v);
    int GetDigitalKeyDelay();
    int SetDigitalKeyDelay(int v);
    int GetRefreshRate();
    int SetRefreshRate(int code);
    int GetHDelay();
    int SetHDelay(int v);
    int GetVDelay();
    int SetVDelay(int v);
    int GetPreviewOutput();
    int SetPreviewOutput(int v);
    int GetDigitalOutput1();
    int SetDigitalOutput1(int v);
    int GetDigitalOutput2();
    int SetDigitalOutput2(int v);
    int Write4EReg4(int v);
    int Write4EReg5Flag(int flag);
    int Write4EReg13(int v);

    // Output control, blitter and host-data transfer.
    int StartOutput(int mode);
    void StopOutput();
    int IsRunning() const { return m_bRunning.load(); }
    int WaitVSync();
    void ResetVSyncEvent();
    uint32_t ReadStatus();
    int SetScrollStep(int step);
    int SetScrollSpeed(int a, int b);
    int GetScrollPosition();
    void SetDisplayStart(int x, int y);
    int IsBlitterIdle();
    int IsDmaIdle();
    // Waits (spinning) until the blitter has finished; 0 when it stays busy past the bound.
    int WaitBlitterIdle() { return WaitIdle(1) ? 1 : 0; }
    // 0 when the engine stays busy past the bound (nothing is written then).
    int CopyRect(int dstX, int dstY, int width, int height, int srcX, int srcY);
    int DmaBlit(int dstX, int dstY, int srcX, int srcY, int width, int height, int srcStride,
                const uint32_t* src);

    uint32_t* m_pFrameMemory = nullptr;
    uint8_t* m_pRegisters = nullptr;
    uint32_t* m_pStatusWord = nullptr;
    int m_nBoardType = 0;
    int m_bNT = 1;
    int m_bHD = 0;
    HANDLE m_hDevice = INVALID_HANDLE_VALUE;
    HANDLE m_hVSyncEvent = 0;
    std::atomic<int> m_bRunning{0};
    int m_bExtended = 0;
    int m_nRevision = 0;
    int m_nIicDelay = 10;
    int m_nIicLine = 642;
    int m_nLastOutputMode = 2;
    int m_nSavedKeyMode = 0;
    int m_nSavedFlatKey = 0;

private:
    int OpenNT(int index, int* error);
    int Open9x(int* error);
    void AdoptRegisters(uint8_t* registers);
    void AfterIdentify();
    void Line(int value);
    int LineIn();
    int Transfer(std::initializer_list<int> bytes) {
        return TransferBytes(bytes.begin(), bytes.size());
    }
    int TransferBytes(const int* bytes, size_t count);
    int LoadGainTable(int gain);
    int LockProbe();
    int WriteEncoderTable(const uint8_t* table);
    int Write4EOnBus(int line, int reg, int value);
    bool WaitIdle(int statusBit);
    int WriteDigitalOutputBits(int shift, int v);
    // An HD board's delay: 11 bits, low byte and high bits in consecutive IIC registers and
    // EEPROM bytes, 1 to `max`.
    int ReadHdDelay(int eeprom, int max);
    int WriteHdDelay(int reg, int eeprom, int max, int v);
    int InputIsFirstPair();

    platform::drivers::RegisterPort* m_port = nullptr;
    std::unique_ptr<platform::drivers::RawRegisterPort> m_rawPort;
    bool m_bIicFailed = false;
};
