// The shared library through its exports: the exact export list, result codes, the board
// table across processes, and the one-shot DMA exports on the simulated board.
#include <dlfcn.h>
#include <stdio.h>

#include <array>
#include <set>
#include <sstream>

#include "boardlib/QX710Lib.h"
#include "capture_fixture.h"
#include "qx710_export_names.h"

namespace {

// Returns everything the command wrote to standard output; an empty string covers both no output
// and a failed popen.
std::string Shell(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    ::pclose(p);
    return out;
}

// The library loaded afresh for one test.
class Library {
public:
    // RTLD_LOCAL keeps the library's symbols out of the global namespace, so exports are reached
    // only through Get.
    Library() : m_handle(::dlopen(QX710LIB_PATH, RTLD_NOW | RTLD_LOCAL)) {}
    ~Library() {
        if (m_handle) ::dlclose(m_handle);
    }
    explicit operator bool() const { return m_handle != nullptr; }
    template <typename Fn>
    Fn* Get(const char* name) const {
        return reinterpret_cast<Fn*>(::dlsym(m_handle, name));
    }

private:
    void* m_handle;
};

// An export of the loaded library, typed by its declaration.
#define EXPORT(name) m_lib.Get<decltype(::name)>(#name)
// Declares a local named like the export, which shadows the header declaration inside the test.
#define API(name) auto name = EXPORT(name)

TEST(ExportListTest, TheLibraryExportsExactlyItsFunctions) {
    // Each line of nm reads as address, kind and name, and lines without three fields are skipped.
    // The set must equal kQx710Exports exactly, so an extra or a missing export fails.
    std::string listing = Shell(std::string("nm -D --defined-only ") + QX710LIB_PATH);
    std::set<std::string> names;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string address, kind, name;
        if (fields >> address >> kind >> name) names.insert(name);
    }
    EXPECT_EQ(names, std::set<std::string>(std::begin(kQx710Exports), std::end(kQx710Exports)));
}

class ExportsTest : public CaptureTest {
protected:
    void SetUp() override {
        CaptureTest::SetUp();
        // Stops early if the library did not load or lacks open and close, which every test calls.
        ASSERT_TRUE(m_lib) << dlerror();
        ASSERT_TRUE(QX710_Open && QX710_Close);
    }
    // Runs the probe as a second process, with its own board list given in TOVIK_BOARDS, and
    // returns what it printed.
    std::string Probe(const std::string& args, const std::string& boards = "qx710:ntsc") {
        return Shell("TOVIK_BOARDS=" + boards + " " + QX710_PROBE_PATH + " " + QX710LIB_PATH + " " +
                     args);
    }
    // One simulated board of this set-up, the driver told of it.
    void OneBoard(const drv::SimCaptureConfig& config = Board()) {
        AddBoard(config);
        Apply();
    }
    // Declared before the two pointers below so that it is built first; their initializers call
    // Get on it.
    Library m_lib;
    // Every test opens and closes: these two under their own names shadow the declarations.
    decltype(::QX710_Open)* const QX710_Open = EXPORT(QX710_Open);
    decltype(::QX710_Close)* const QX710_Close = EXPORT(QX710_Close);
};

TEST_F(ExportsTest, ResultCodesOfTheBoardTable) {
    AddBoard(Board());
    AddBoard(Board(0x0C00));
    Apply();
    API(QX710_SelectBoard);
    API(QX710_GetBoardID);
    API(QX710_GetBoardCount);
    EXPECT_EQ(QX710_GetBoardCount(), 2);
    // Indexes 4 and -1 are refused, but 2 is not; it fails to open instead, since only two boards
    // exist.
    EXPECT_EQ(QX710_Open(4, 1), QX710_ERR_CODE_REFUSED);
    EXPECT_EQ(QX710_Open(-1, 1), QX710_ERR_CODE_REFUSED);
    EXPECT_EQ(QX710_Open(2, 1), QX710_ERR_CODE_NOT_OPENED);  // no third board
    EXPECT_EQ(QX710_GetBoardID(), QX710_ERR_CODE_NO_BOARD);
    EXPECT_EQ(QX710_Open(0, 1), 0);
    // Opening a board that this process already holds reports busy.
    EXPECT_EQ(QX710_Open(0, 1), QX710_ERR_CODE_BUSY);
    EXPECT_EQ(QX710_GetBoardID(), 0x1103);  // the first open board becomes current
    // A second open does not change the current board; only SelectBoard does.
    EXPECT_EQ(QX710_Open(1, 1), 0);
    EXPECT_EQ(QX710_GetBoardID(), 0x1103);
    EXPECT_EQ(QX710_SelectBoard(1), 0);
    EXPECT_EQ(QX710_GetBoardID(), 0x0C00);
    // A bad index is refused, and the current board stays as it was.
    EXPECT_EQ(QX710_SelectBoard(7), QX710_ERR_CODE_REFUSED);
    EXPECT_EQ(QX710_GetBoardID(), 0x0C00);
    // Close of index 3 reports no board, while index 9 is refused.
    EXPECT_EQ(QX710_Close(3), QX710_ERR_CODE_NO_BOARD);
    EXPECT_EQ(QX710_Close(9), QX710_ERR_CODE_REFUSED);
    // Closing the current board leaves no current board, and selecting a board that is not open
    // succeeds but still leaves none.
    EXPECT_EQ(QX710_Close(1), 0);
    EXPECT_EQ(QX710_GetBoardID(), QX710_ERR_CODE_NO_BOARD);
    EXPECT_EQ(QX710_SelectBoard(1), 0);  // not open: no current board
    EXPECT_EQ(QX710_GetBoardID(), QX710_ERR_CODE_NO_BOARD);
    EXPECT_EQ(QX710_SelectBoard(0), 0);
    EXPECT_EQ(QX710_GetBoardID(), 0x1103);
    EXPECT_EQ(QX710_Close(0), 0);
}

TEST_F(ExportsTest, EveryCurrentBoardExportAnswersNoBoardAfterTheCloseOfTheCurrentBoard) {
    OneBoard();
    ASSERT_EQ(QX710_Open(0, 1), 0);
    ASSERT_EQ(QX710_Close(0), 0);
    // The zeroed buffers only give the calls valid pointers; every call must answer NO_BOARD.
    uint32_t pixels[4] = {};
    int32_t a = 0, b = 0;
    const int32_t none = QX710_ERR_CODE_NO_BOARD;
    EXPECT_EQ(EXPORT(QX710_BitBlt)(0, 0, 1, 1, pixels, 0, 0, 1), none);
    EXPECT_EQ(EXPORT(QX710_ConfigurationControl)(1, 0), none);
    EXPECT_EQ(EXPORT(QX710_ConfigurationDialog)(), none);
    EXPECT_EQ(EXPORT(QX710_DMABitBlt)(0, 0, 1, 1, pixels, 0, 0, 1), none);
    EXPECT_EQ(EXPORT(QX710_DMAFillRect)(0, 0, 1, 1, 0), none);
    EXPECT_EQ(EXPORT(QX710_FillRect)(0, 0, 1, 1, 0), none);
    EXPECT_EQ(EXPORT(QX710_GetCaptureImage)(pixels), none);
    EXPECT_EQ(EXPORT(QX710_GetDisplaySize)(&a, &b), none);
    EXPECT_EQ(EXPORT(QX710_GetDisplayStart)(&a, &b), none);
    EXPECT_EQ(EXPORT(QX710_GetDMAMemory)(), none);
    EXPECT_EQ(EXPORT(QX710_GetVideoMemory)(), none);
    EXPECT_EQ(EXPORT(QX710_IIC_Read)(0, 0), none);
    EXPECT_EQ(EXPORT(QX710_IIC_Set)(0, 0, 0), none);
    EXPECT_EQ(EXPORT(QX710_IIC_SetMask)(0, 0, 0, 0), none);
    EXPECT_EQ(EXPORT(QX710_SetDisplayStart)(0, 0), none);
    EXPECT_EQ(EXPORT(QX710_StartDMATransfer)(0, 0, 1, 1), none);
    // The remaining exports are grouped by signature and fetched by name with the matching
    // function type.
    for (const char* name :
         {"QX710_EndCapture", "QX710_EndDMATransfer", "QX710_EnterConfigurationMode",
          "QX710_GetBoardID", "QX710_GetCurrentField", "QX710_Reset", "QX710_StartCapture",
          "QX710_WaitForDMA", "QX710_WaitForVSync"})
        EXPECT_EQ(m_lib.Get<int32_t()>(name)(), none) << name;
    for (const char* name : {"QX710_LeaveConfigurationMode", "QX710_SetDMAFrameMode",
                             "QX710_SetFadeLevel", "QX710_SetMixMode"})
        EXPECT_EQ(m_lib.Get<int32_t(int32_t)>(name)(0), none) << name;
}

TEST_F(ExportsTest, ConfigurationCodesNeedConfigurationMode) {
    OneBoard();
    API(QX710_ConfigurationControl);
    API(QX710_EnterConfigurationMode);
    API(QX710_LeaveConfigurationMode);
    API(QX710_IIC_Set);
    API(QX710_IIC_Read);
    ASSERT_EQ(QX710_Open(0, 1), 0);
    // Refused with NOT_CONFIGURING until EnterConfigurationMode.
    EXPECT_EQ(QX710_ConfigurationControl(1, 1), QX710_ERR_CODE_NOT_CONFIGURING);
    EXPECT_EQ(QX710_EnterConfigurationMode(), 0);
    EXPECT_EQ(QX710_ConfigurationControl(1, 1), 0);
    EXPECT_EQ(QX710_ConfigurationControl(1, 9), 0);   // names no input: nothing
    EXPECT_EQ(QX710_ConfigurationControl(55, 0), 0);  // unknown code: nothing
    EXPECT_EQ(QX710_ConfigurationControl(11, 0), QX710_ERR_CODE_REFUSED);  // vsync 1..525
    EXPECT_EQ(QX710_LeaveConfigurationMode(1), 0);
    // Chip 7 has no device, yet the IIC exports answer 0 for it rather than an error, while
    // register 120 of chip 0 is refused.
    EXPECT_EQ(QX710_IIC_Set(7, 0, 0), 0);
    EXPECT_EQ(QX710_IIC_Read(7, 0), 0);
    EXPECT_EQ(QX710_IIC_Set(0, 120, 1), QX710_ERR_CODE_REFUSED);
    EXPECT_EQ(QX710_IIC_Set(6, 200, 0x42), 0);
    EXPECT_EQ(QX710_IIC_Read(6, 200), 0x42);
    EXPECT_EQ(QX710_Close(0), 0);
}

TEST_F(ExportsTest, DmaExportsPlaceTheirRectangleOnTheOutput) {
    OneBoard();
    API(QX710_DMABitBlt);
    API(QX710_DMAFillRect);
    API(QX710_GetDMAMemory);
    API(QX710_WaitForVSync);
    API(QX710_WaitForDMA);
    API(QX710_GetCurrentField);
    API(QX710_SetFadeLevel);
    ASSERT_EQ(QX710_Open(0, 1), 0);
    auto sim = drv::SimCaptureBoardAt(0);
    std::vector<uint32_t> src(8 * 8, 0xFF445566u);
    // The 8x8 block lands at (300, 40) on page 0, and its first pixel also appears at the start of
    // DMA memory.
    EXPECT_EQ(QX710_DMABitBlt(300, 40, 8, 8, src.data(), 0, 0, 8), 0);
    auto* memory = reinterpret_cast<uint32_t*>(QX710_GetDMAMemory());
    EXPECT_EQ(memory[0], 0xFF445566u);
    EXPECT_EQ(sim->Snapshot(0).At(300, 40), 0xFF445566u);
    EXPECT_EQ(sim->Snapshot(0).At(307, 47), 0xFF445566u);
    EXPECT_EQ(QX710_DMAFillRect(10, 10, 4, 4, 0xFF0000FFu), 0);
    EXPECT_EQ(sim->Snapshot(0).At(13, 13), 0xFF0000FFu);
    EXPECT_EQ(QX710_WaitForVSync(), 0);
    EXPECT_EQ(QX710_WaitForDMA(), 0);
    int32_t field = QX710_GetCurrentField();
    EXPECT_TRUE(field == 0 || field == 1);
    EXPECT_EQ(QX710_SetFadeLevel(255), 0);
    // Offset 16 holds the nine-bit fade field, so level 255 reads back as 511.
    EXPECT_EQ(sim->Read32(16) & 0x1FF, 511u);
    EXPECT_EQ(QX710_Close(0), 0);
}

TEST_F(ExportsTest, WaitsAndCaptureReportTheirTimeOuts) {
    drv::SimCaptureConfig c = Board();
    // With manual vsync the field clock does not run, so each wait below ends in a time-out.
    c.manualVSync = true;
    OneBoard(c);
    API(QX710_WaitForVSync);
    API(QX710_WaitForDMA);
    API(QX710_GetCaptureImage);
    API(QX710_StartCapture);
    ASSERT_EQ(QX710_Open(0, 1), 0);
    EXPECT_EQ(QX710_WaitForVSync(), QX710_ERR_CODE_TIMEOUT);
    EXPECT_EQ(QX710_WaitForDMA(), QX710_ERR_CODE_TIMEOUT);
    EXPECT_EQ(QX710_StartCapture(), 0);
    std::vector<uint32_t> buffer(486 * 352, 1);
    EXPECT_EQ(QX710_GetCaptureImage(buffer.data()), QX710_ERR_CODE_TIMEOUT);
    // A timed-out capture must leave the caller's buffer as it was.
    EXPECT_EQ(buffer[0], 1u);
    EXPECT_EQ(QX710_Close(0), 0);
}

TEST_F(ExportsTest, ABoardHeldByAnotherProcessIsBusy) {
    OneBoard();
    ASSERT_EQ(QX710_Open(0, 1), 0);
    // While this process holds board 0, the probe's open reports busy; after the close, its open
    // succeeds.
    EXPECT_EQ(Probe("open 0"), std::to_string(QX710_ERR_CODE_BUSY) + "\n");
    EXPECT_EQ(QX710_Close(0), 0);
    EXPECT_EQ(Probe("open 0"), "0\n");
}

TEST_F(ExportsTest, ABoardOfAProcessThatDiedIsFreeAgain) {
    OneBoard();
    // The probe opens and exits without closing, yet its hold ends with the process: this process
    // can open the board and then blocks a second probe.
    EXPECT_EQ(Probe("crash 0"), "0\n");
    EXPECT_EQ(QX710_Open(0, 1), 0);
    EXPECT_EQ(Probe("open 0"), std::to_string(QX710_ERR_CODE_BUSY) + "\n");
    EXPECT_EQ(QX710_Close(0), 0);
}

TEST_F(ExportsTest, TheBoardCountOfTheFirstCallerIsKeptForOtherProcesses) {
    AddBoard(Board());
    AddBoard(Board());
    Apply();
    API(QX710_GetBoardCount);
    // This process takes the count first, so the probe must print 2 back.
    EXPECT_EQ(QX710_GetBoardCount(), 2);
    // The helper's own driver has one board; it answers the count taken here.
    EXPECT_EQ(Probe("count", "qx710:ntsc"), "2\n");
}

TEST_F(ExportsTest, ALaterFirstProcessCountsAgain) {
    // No instance here has taken the count yet: the helper counts its own boards.
    EXPECT_EQ(Probe("count", "qx710:ntsc,qx710:pal,qx710:ntsc"), "3\n");
}

}  // namespace
