/*
 * Checks how CTrimovaBoard counts and opens boards against a simulated driver. Each test adds
 * boards with AddBoard, edits m_config and calls Apply before touching the library. Two parameter
 * tables cover the board count, including the service value and the Windows 9x fallback, and the
 * error code reported for each failing open step. Every open case also checks that the driver's
 * open-handle count ends where it started. Further tests cover opening twice, attaching a second
 * object to an open board, and a board held by another process. For the last one, the test binary
 * spawns itself running a disabled helper test, and the two processes coordinate through the
 * "ready" and "release" files.
 */
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "sim_board_fixture.h"

// The process environment is passed on to the spawned helper after the two helper variables.
extern char** environ;

namespace {

struct CountCase {
    int boards;
    int interfaces;        // -1: one per board
    int64_t serviceCount;  // -1: no value
    bool windows9x;
    // The value TrimovaGetBoardCount must return for this configuration.
    int expected;
};

class BoardCountTest : public SimBoardTest, public ::testing::WithParamInterface<CountCase> {};

// Two boards with one interface each count 2. With no interfaces, no service value gives 0,
// service counts 3 and 8 are returned as they are, and 12 gives 1. Windows 9x with no interfaces
// gives 1.
TEST_P(BoardCountTest, CountsInterfacesThenThePlatformFallback) {
    const CountCase& c = GetParam();
    for (int i = 0; i < c.boards; ++i) AddBoard(Board(0));
    m_config.interfaceCount = c.interfaces;
    if (c.serviceCount >= 0) m_config.serviceCount = c.serviceCount;
    m_config.windows9x = c.windows9x;
    Apply();
    EXPECT_EQ(TrimovaGetBoardCount(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoardCountTest,
    ::testing::Values(CountCase{2, -1, -1, false, 2}, CountCase{0, -1, -1, false, 0},
                      CountCase{1, 0, -1, false, 0}, CountCase{1, 0, 3, false, 3},
                      CountCase{1, 0, 12, false, 1}, CountCase{1, 0, 8, false, 8},
                      CountCase{1, 0, -1, true, 1}));

struct OpenCase {
    const char* name;
    int type;
    int index;
    bool windows9x;
    // Optional; when set, it edits the configuration after the board is added and before Apply.
    void (*tweak)(drv::SimDriverConfig&);
    int expectedError;  // -1: opens
};

class BoardOpenErrorTest : public SimBoardTest, public ::testing::WithParamInterface<OpenCase> {};

// The handle count is read before Open. A successful case must Close back to it, and a failing one
// must leave no handle behind. error starts at -1 so an Open that never writes it cannot match any
// expected code, since all of them are 0 or more.
TEST_P(BoardOpenErrorTest, ReportsTheStepThatFailedAndKeepsNothingOpen) {
    const OpenCase& c = GetParam();
    AddBoard(Board(c.type));
    m_config.windows9x = c.windows9x;
    if (c.tweak) c.tweak(m_config);
    Apply();
    CTrimovaBoard board;
    int error = -1;
    int handlesBefore = drv::OpenHandleCount();
    int ok = board.Open(c.index, &error);
    if (c.expectedError < 0) {
        EXPECT_EQ(ok, 1);
        EXPECT_EQ(board.Close(), 1);
    } else {
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(error, c.expectedError);
        EXPECT_FALSE(board.IsOpen());
    }
    EXPECT_EQ(drv::OpenHandleCount(), handlesBefore);
}

// Code 0 covers indexes out of range (8 on NT, -1, and 1 on 9x), 1 a missing board, 2 a driver
// version or kind the library refuses, 3 a failed event, 4 a refused map, 5 a map without
// registers and 6 no PCI board. An old 9x driver fails only for the type-32 board. The last lambda
// names each instance after its name field.
INSTANTIATE_TEST_SUITE_P(
    Table, BoardOpenErrorTest,
    ::testing::Values(
        OpenCase{"IndexPastNt", 0, 8, false, nullptr, 0},
        OpenCase{"NegativeIndex", 0, -1, false, nullptr, 0},
        OpenCase{"SecondIndexOn9x", 0, 1, true, nullptr, 0},
        OpenCase{"NoSuchBoard", 0, 1, false, nullptr, 1},
        OpenCase{"OldNtDriver", 0, 0, false,
                 [](drv::SimDriverConfig& c) { c.boards[0].overlay.ntVersion = 3; }, 2},
        OpenCase{"WrongNtKind", 0, 0, false,
                 [](drv::SimDriverConfig& c) { c.boards[0].overlay.ntKind = 2; }, 2},
        OpenCase{"NoEvent", 0, 0, false,
                 [](drv::SimDriverConfig& c) { c.failEventCreation = true; }, 3},
        OpenCase{"MapRefused", 0, 0, false,
                 [](drv::SimDriverConfig& c) { c.boards[0].overlay.refuseMap = true; }, 4},
        OpenCase{"NoRegisters", 0, 0, false,
                 [](drv::SimDriverConfig& c) { c.boards[0].overlay.mapWithoutRegisters = true; },
                 5},
        OpenCase{"NoPciBoard", 0, 0, true,
                 [](drv::SimDriverConfig& c) { c.boards[0].overlay.pciPresent = false; }, 6},
        OpenCase{"NoRing0Event", 0, 0, true,
                 [](drv::SimDriverConfig& c) { c.vxdHandleAvailable = false; }, 3},
        OpenCase{"Old9xDriverDigital", 32, 0, true,
                 [](drv::SimDriverConfig& c) { c.boards[0].overlay.vxdVersion = 2; }, 2},
        OpenCase{"Old9xDriverAnalog", 0, 0, true,
                 [](drv::SimDriverConfig& c) { c.boards[0].overlay.vxdVersion = 2; }, -1},
        OpenCase{"Nt", 32, 0, false, nullptr, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Opening an already open board returns 1 without taking a second handle. The second Close reports
// 0, and the frame memory pointer is left null.
TEST_F(SimBoardTest, OpenTwiceKeepsOneHandleAndCloseTwiceReportsNotOpen) {
    OpenOne(0);
    int handles = drv::OpenHandleCount();
    EXPECT_EQ(m_board.Open(0, nullptr), 1);
    EXPECT_EQ(drv::OpenHandleCount(), handles);
    EXPECT_EQ(m_board.Close(), 1);
    EXPECT_EQ(m_board.Close(), 0);
    EXPECT_EQ(m_board.m_pFrameMemory, nullptr);
}

// Board 0 reports type 16 with m_bHD set. Board 1 reports type 0, revision 4 and m_bExtended.
TEST_F(OpenBoardTest, IdentifiesTypeRevisionAndAttachesToTheSameBoard) {
    AddBoard(Board(16, 2));
    AddBoard(Board(0, 0, 4));
    Apply();
    ASSERT_EQ(m_board.Open(0, nullptr), 1);
    EXPECT_EQ(m_board.m_nBoardType, 16);
    EXPECT_EQ(m_board.m_bHD, 1);

    CTrimovaBoard analog;
    ASSERT_EQ(analog.Open(1, nullptr), 1);
    EXPECT_EQ(analog.m_nBoardType, 0);
    EXPECT_EQ(analog.GetRevision(), 4);
    EXPECT_EQ(analog.m_bExtended, 1);

    CTrimovaBoard attached;
    // Attach refuses null pointers; given the analog board's mapped memory and registers, it reads
    // back the same type and revision.
    EXPECT_EQ(attached.Attach(nullptr, nullptr), 0);
    ASSERT_EQ(attached.Attach(analog.m_pFrameMemory, analog.m_pRegisters), 1);
    EXPECT_EQ(attached.m_nBoardType, 0);
    EXPECT_EQ(attached.GetRevision(), 4);
    // The attached object drives the same board: a display start shows in the board's bytes.
    attached.SetDisplayStart(0, 3);
    EXPECT_EQ(drv::SimOverlayBoardAt(1)->DisplayStartAddress(), 3u * 1024);
    // The attached object did not open the board, so its Close returns 0, while the owner's Close
    // returns 1.
    EXPECT_EQ(attached.Close(), 0);
    EXPECT_EQ(analog.Close(), 1);
}

// A second process that holds board 0 until told to let go.
TEST(OverlayBoardHelper, DISABLED_HoldBoard) {
    // Runs only in the spawned process, where the disabled test is selected by filter. It builds
    // its own configuration around the parent's EEPROM file and lock prefix, opens board 0,
    // signals "ready" and then holds the board. It waits for "release" for at most 3000 polls of
    // 10 ms before closing.
    const char* dir = std::getenv("TOVIK_HELPER_DIR");
    ASSERT_NE(dir, nullptr);
    drv::SimDriverConfig config;
    // The shared lock prefix is what lets the parent see board 0 as taken.
    config.lockPrefix = std::getenv("TOVIK_HELPER_LOCKS");
    drv::SimBoardEntry e;
    e.overlay.realTiming = false;
    e.overlay.manualVSync = true;
    e.overlay.eepromFile = std::filesystem::path(dir) / "eeprom";
    config.boards.push_back(e);
    drv::ConfigureSimDriver(config);
    CTrimovaBoard board;
    ASSERT_EQ(board.Open(0, nullptr), 1);
    std::ofstream(std::filesystem::path(dir) / "ready") << "1";
    for (int i = 0; i < 3000 && !std::filesystem::exists(std::filesystem::path(dir) / "release");
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    board.Close();
}

// Board 0 gets an EEPROM file in the test directory so the helper can point its own board at the
// same file.
TEST_F(SimBoardTest, BoardHeldByAnotherProcessDoesNotOpen) {
    AddBoard(Board(0));
    m_config.boards[0].overlay.eepromFile = m_dir / "eeprom";
    Apply();
    std::string dirEnv = "TOVIK_HELPER_DIR=" + m_dir.string();
    std::string lockEnv = "TOVIK_HELPER_LOCKS=" + m_config.lockPrefix;
    std::vector<std::string> envs{dirEnv, lockEnv};
    // The two helper variables come first, followed by a copy of every variable in the parent's
    // environment.
    for (char** e = environ; *e; ++e) envs.emplace_back(*e);
    std::vector<char*> envp;
    // envp points into the strings of envs, so envs must stay alive until posix_spawn has
    // returned.
    for (auto& s : envs) envp.push_back(s.data());
    envp.push_back(nullptr);
    // The helper is the same executable, found through the Linux /proc/self/exe link.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=OverlayBoardHelper.DISABLED_HoldBoard";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    // The parent waits up to about 30 seconds for the helper to open the board before testing.
    for (int i = 0; i < 3000 && !std::filesystem::exists(m_dir / "ready"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(m_dir / "ready"));

    CTrimovaBoard board;
    int error = -1;
    // While the other process holds the board, Open fails with code 1, the same code as a missing
    // board.
    EXPECT_EQ(board.Open(0, &error), 0);
    EXPECT_EQ(error, 1);

    // After "release" and a clean exit of the helper, the board opens again.
    std::ofstream(m_dir / "release") << "1";
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(board.Open(0, &error), 1);
    board.Close();
}

}  // namespace
