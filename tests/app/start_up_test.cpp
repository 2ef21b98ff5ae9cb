/*
 * These tests cover start-up over boards that the fixture guards with named locks, and read the
 * decisions back from the globals that StartUp fills. The StartUpChild test only runs when
 * environment variables are set: StartUpTwoInstances re-runs this same program with those
 * variables to get a second instance competing for the same boards, home folder and runtime
 * directory. ResetState clears the globals between start-ups. EntersMultiInstance is also checked
 * on its own, as a table of cases.
 */
#include "app/startup/start_up.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/start_up_fixture.h"
#include "devices/frame_geometry.h"
#include "devices/runtime_state.h"
#include "devices/worker_stops.h"
#include "devices/working_folders.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The parent sets these three variables for the child process; the first one's presence is what
// lets the child test run.
constexpr const char* kChildBoards = "TOVIK_STARTUP_CHILD_BOARDS";
constexpr const char* kChildPick = "TOVIK_STARTUP_CHILD_PICK";
constexpr const char* kChildHome = "TOVIK_STARTUP_CHILD_HOME";

// Splits a comma list such as "out,out" into {"out","out"}. The parent passes "none" for an empty
// list, and "none" and empty items are dropped, so the result is {}.
std::vector<std::string> SplitBoards(const std::string& text) {
    std::vector<std::string> boards;
    std::stringstream in(text);
    for (std::string b; std::getline(in, b, ',');)
        if (!b.empty() && b != "none") boards.push_back(b);
    return boards;
}

// What start-up decided, as one comparable line.
std::string Outcome() {
    // Only the temporary folder's name is printed, so the same line compares equal no matter which
    // home folder the process uses.
    std::ostringstream out;
    out << "multi=" << g_sysState.bMultiInstance << " board=" << g_sysState.nBoard
        << " kind=" << g_sysState.nDeviceKind << " preview=" << (g_previewDevice != nullptr)
        << " temp=" << g_tempDir.filename().string() << " key=" << g_instanceValueName;
    return out.str();
}

// Clears the fields StartUp sets, plus the preview size and the working folders, so each start-up
// in a table or test begins from zero.
void ResetState() {
    g_sysState.nBoard = g_sysState.bMultiInstance = g_sysState.nDeviceKind = 0;
    g_sysState.bMultiProcessor = 0;
    g_previewSize = CSize();
    ClearWorkingFolders();
}

// Run inside a second process of this test program: starts up over the boards it is
// told, reports, and shuts down when its standard input closes.
TEST(StartUpChild, RunUntilStdinCloses) {
    // Without the variable this is an ordinary test run, and the test is skipped.
    const char* boards = std::getenv(kChildBoards);
    if (boards == nullptr) GTEST_SKIP() << "only run by StartUpTwoInstances";
    FakeBoardLog log;
    // The home folder comes from the parent, so both processes create their folders side by side
    // under one home.
    const fs::path home = std::getenv(kChildHome);
    CStartUp startUp;
    const bool started = startUp.StartUp(LockedBoardServices(
        SplitBoards(boards), std::string(std::getenv(kChildPick)) == "first", home, &log));
    // The parent waits for lines that begin with "STARTUP ".
    std::cout << "STARTUP " << (started ? Outcome() : "refused") << std::endl;
    char c;
    // This blocks until the parent closes the pipe (read returns 0) or the read fails. That keeps
    // the instance and its board lock alive while the parent checks things.
    while (::read(0, &c, 1) > 0) {
    }
    // The path is saved before ShutDown, so the check afterwards looks at the folder this instance
    // used.
    const fs::path temp = g_tempDir;
    startUp.ShutDown();
    std::cout << "STARTUP down temp-left=" << (!temp.empty() && fs::exists(temp)) << std::endl;
}

class StartUpTest : public ::testing::Test {
protected:
    // Each test gets its own runtime directory. The current directory is saved because StartUp
    // changes it to the home folder.
    void SetUp() override {
        ::setenv("TOVIK_RUNTIME_DIR", m_runtime.Path().c_str(), 1);
        m_cwd = fs::current_path();
        ResetState();
    }
    void TearDown() override {
        fs::current_path(m_cwd);
        ResetState();
        ::unsetenv("TOVIK_RUNTIME_DIR");
    }
    StartUpServices Services(const std::vector<std::string>& boards, bool pickFirst = true) {
        return LockedBoardServices(boards, pickFirst, m_home.Path(), &m_log);
    }

    TempFolder m_home, m_runtime;
    FakeBoardLog m_log;
    fs::path m_cwd;
};

// With the multi mutex free, every row here expects true. With it taken, some rows expect false:
// no boards, an unopened board, or one type-0 board beside a type-48 board. One row expects true:
// two type-0 boards beside a type-48 board.
TEST(StartUpDecision, MultiInstanceTable) {
    struct Case {
        bool multiMutexTaken;
        std::vector<std::pair<bool, int>> boards;  // opened, type
        bool multi;
    };
    const Case cases[] = {
        {true, {}, false},
        {false, {}, true},
        {true, {{true, 0}}, true},
        {true, {{true, 0}, {true, 16}}, true},
        {true, {{true, 0}, {false, 0}}, false},
        {true, {{true, 0}, {true, 48}}, false},
        {true, {{true, 0}, {true, 0}, {true, 48}}, true},
        {true, {{true, 48}, {true, 32}, {true, 0}, {true, 0}}, true},
        {true, {{true, 0}, {false, 0}, {true, 48}}, false},
        {true, {{true, 48}}, false},
        {true, {{true, 48}, {true, 48}, {true, 0}}, false},
        {false, {{true, 0}, {true, 48}}, true},
    };
    for (const Case& c : cases) {
        BoardCensus census;
        for (auto [opened, type] : c.boards) census.boards.push_back({opened, type, 0});
        EXPECT_EQ(EntersMultiInstance(c.multiMutexTaken, census), c.multi)
            << "taken " << c.multiMutexTaken << ", " << c.boards.size() << " boards";
    }
}

// Each row starts a fresh CStartUp in this process. With a cancelled dialog, multi and kind stay
// 1, but the key value name stays empty.
TEST_F(StartUpTest, FirstInstanceTable) {
    struct Case {
        std::vector<std::string> boards;
        bool pickFirst;
        std::string outcome;
    };
    const Case cases[] = {
        {{}, true, "multi=0 board=0 kind=0 preview=0 temp=Temp0 key="},
        {{"out"}, true, "multi=1 board=0 kind=1 preview=0 temp=Temp0 key=Handle(0)"},
        // The operator closed the board dialog: no per-board names, the probe goes on.
        {{"out"}, false, "multi=1 board=0 kind=1 preview=0 temp=Temp0 key="},
        {{"out", "preview"}, true, "multi=0 board=0 kind=1 preview=1 temp=Temp0 key="},
        {{"out", "out", "preview"},
         true,
         "multi=1 board=0 kind=1 preview=1 temp=Temp0 key=Handle(0)"},
    };
    for (const Case& c : cases) {
        CStartUp startUp;
        ASSERT_TRUE(startUp.StartUp(Services(c.boards, c.pickFirst)));
        EXPECT_EQ(Outcome(), c.outcome) << c.boards.size() << " boards";
        // The expected key path is non-empty exactly when the value name is non-empty, and it ends
        // with that name.
        EXPECT_EQ(g_instanceKey, g_instanceValueName.empty()
                                     ? ""
                                     : "\\Software\\Orvane\\MiravelltoneTovik\\Handle(0)\\");
        // Shutting down and resetting inside the loop releases the board lock and Temp0 before the
        // next row starts up.
        startUp.ShutDown();
        ResetState();
    }
}

// With one output board and one preview board, StartUp fills the frame geometry, the preview
// canvas, the staging buffer and the folders under home. ShutDown then empties every one of these
// globals.
TEST_F(StartUpTest, FillsDevicesGeometryAndFolders) {
    CStartUp startUp;
    ASSERT_TRUE(startUp.StartUp(Services({"out", "preview"})));
    ASSERT_NE(g_outputDevice, nullptr);
    EXPECT_STREQ(g_outputDevice->GetClassName(), "CTrimova");
    EXPECT_EQ(g_frameSize, CSize(720, 486));
    EXPECT_EQ(g_frameCenter, CPoint(360, 243));
    EXPECT_DOUBLE_EQ(g_frameAspect, 0.9);
    EXPECT_EQ(g_previewSize, CSize(720, 486));
    ASSERT_NE(g_previewCanvas, nullptr);
    const CArgbSurface& preview = g_previewCanvas->GetImage(0);
    EXPECT_EQ(preview.GetSize(), CSize(720, 486));
    EXPECT_EQ(preview.GetMargin(), CSize(100, 100));
    EXPECT_EQ(preview.GetDirtyRect(), preview.GetImageRect());
    // The staging buffer spans the board's whole memory and starts black.
    ASSERT_NE(g_sysState.pFrameBuffer32, nullptr);
    // Reading the last of 1024 * 1024 entries checks both the buffer's length and that it starts
    // black.
    EXPECT_EQ(g_sysState.pFrameBuffer32[1024 * 1024 - 1], 0u);
    EXPECT_EQ(g_frameBufferOffset, CPoint(0, 0));
    EXPECT_EQ(g_sysState.bNT, 1);

    const fs::path& home = m_home.Path();
    for (const char* name : {"Documents", "Images", "Backgrounds", "Textures", "Text", "Temp0"})
        EXPECT_TRUE(fs::is_directory(home / name)) << name;
    // The sibling folder is named in g_verdantaDir but is not created.
    EXPECT_FALSE(fs::exists(home / ".." / "Verdanta"));
    EXPECT_EQ(g_documentDir, home / "Documents");
    EXPECT_EQ(g_backupDir, home / "Documents");
    EXPECT_EQ(g_verdantaDir, home / ".." / "Verdanta");
    EXPECT_EQ(g_exePath, home / "MiravelltoneTovik");
    EXPECT_EQ(fs::current_path(), home);

    startUp.ShutDown();
    EXPECT_EQ(g_outputDevice, nullptr);
    EXPECT_EQ(g_previewDevice, nullptr);
    EXPECT_EQ(g_previewCanvas, nullptr);
    EXPECT_EQ(g_sysState.pFrameBuffer32, nullptr);
    EXPECT_FALSE(fs::exists(home / "Temp0"));
    EXPECT_TRUE(fs::is_directory(home / "Documents"));
    EXPECT_EQ(m_log.destroyed, 2);  // both board devices closed and deleted
    startUp.ShutDown();             // a second time does nothing
}

// With no boards, the output is the null device, and no staging buffer is made for it.
TEST_F(StartUpTest, NullDeviceGetsNoStagingBuffer) {
    CStartUp startUp;
    ASSERT_TRUE(startUp.StartUp(Services({})));
    EXPECT_STREQ(g_outputDevice->GetClassName(), "CNullFrameBuffer");
    EXPECT_EQ(g_sysState.pFrameBuffer32, nullptr);
}

// The stale Temp0 holds a subfolder with a file and a directory link that points outside. After
// start-up, Temp0 exists and is empty, while the file behind the link is still there.
TEST_F(StartUpTest, StaleTemporaryFolderIsEmptiedAndLinksAreNotFollowed) {
    const fs::path temp = m_home.Path() / "Temp0";
    TempFolder outside;
    std::ofstream(outside.Path() / "keep.txt") << "not ours";
    fs::create_directories(temp / "old");
    std::ofstream(temp / "old" / "strip.roll") << "stale";
    fs::create_directory_symlink(outside.Path(), temp / "link");
    CStartUp startUp;
    ASSERT_TRUE(startUp.StartUp(Services({})));
    EXPECT_TRUE(fs::is_directory(temp));
    EXPECT_TRUE(fs::is_empty(temp));
    EXPECT_TRUE(fs::exists(outside.Path() / "keep.txt"));
}

// The worker writes into the device's pixels until it is told to stop. ShutDown has to run the
// registered stop, which joins the thread, before it closes the device.
TEST_F(StartUpTest, WorkersAreJoinedBeforeTheDeviceCloses) {
    CStartUp startUp;
    ASSERT_TRUE(startUp.StartUp(Services({"out"})));
    std::atomic<bool> stop{false};
    std::atomic<int> frames{0};
    CFrameBuffer* device = g_outputDevice;
    std::thread worker([&] {
        while (!stop) {
            *device->GetPixelAddress(frames % 720, 0) = 0xFF000000u | frames;
            ++frames;
        }
    });
    RegisterWorkerStop(&worker, [&] {
        stop = true;
        worker.join();
    });
    while (frames == 0) std::this_thread::yield();
    startUp.ShutDown();  // a write into the closed frame would show under the sanitizer
    EXPECT_FALSE(worker.joinable());
}

// StartOther re-runs this program through /proc/self/exe, filtered to the child test, with the
// boards, the pick mode and the shared home passed in environment variables.
class StartUpTwoInstances : public StartUpTest {
protected:
    std::unique_ptr<ChildProcess> StartOther(const std::string& boards, bool pickFirst) {
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{"/proc/self/exe", "--gtest_filter=StartUpChild.*"},
            std::vector<std::string>{
                std::string(kChildBoards) + "=" + (boards.empty() ? "none" : boards),
                std::string(kChildPick) + "=" + (pickFirst ? "first" : "none"),
                std::string(kChildHome) + "=" + m_home.Path().string()});
    }
    // Starts this process as the first instance and leaves a file in its temporary folder.
    void StartFirst(CStartUp& startUp, const std::vector<std::string>& boards) {
        ASSERT_TRUE(startUp.StartUp(Services(boards)));
        std::ofstream(g_tempDir / "strip.roll") << "on air";
    }
    void ExpectFirstUntouched() {
        std::ifstream in(m_home.Path() / "Temp0" / "strip.roll");
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(text, "on air");
    }
};

// The first instance holds no board and is single-instance, so the second is refused. It still
// shuts down and exits with 0.
TEST_F(StartUpTwoInstances, SecondSingleInstanceEndsQuietly) {
    CStartUp first;
    StartFirst(first, {});
    auto other = StartOther("", true);
    EXPECT_EQ(other->WaitForLine("STARTUP "), "refused") << other->Output();
    other->CloseInput();
    EXPECT_EQ(other->WaitForLine("STARTUP "), "down temp-left=0");
    EXPECT_EQ(other->Wait(), 0) << other->Output();
    ExpectFirstUntouched();
}

// Board 0 is locked by this process, so the child's census offers board 1. The child takes it,
// with Temp1 and the key Handle(1).
TEST_F(StartUpTwoInstances, SecondMultiInstanceGetsAFreeBoard) {
    CStartUp first;
    StartFirst(first, {"out", "out"});
    EXPECT_EQ(Outcome(), "multi=1 board=0 kind=1 preview=0 temp=Temp0 key=Handle(0)");
    auto other = StartOther("out,out", true);
    EXPECT_EQ(other->WaitForLine("STARTUP "),
              "multi=1 board=1 kind=1 preview=0 temp=Temp1 key=Handle(1)")
        << other->Output();
    other->CloseInput();
    EXPECT_EQ(other->WaitForLine("STARTUP "), "down temp-left=0");
    EXPECT_EQ(other->Wait(), 0);
    ExpectFirstUntouched();
}

// The only board is locked here, so the census offers nothing; the dialog cancelling gives the
// same result. Either way, the second instance runs on the null device (kind 0) in Temp0-2, which
// it removes at shutdown.
TEST_F(StartUpTwoInstances, SecondWithoutABoardRunsOnTheNullDeviceInAFolderOfItsOwn) {
    CStartUp first;
    StartFirst(first, {"out"});
    for (bool pickFirst : {true, false}) {  // every board in use, or the dialog cancelled
        auto other = StartOther("out", pickFirst);
        EXPECT_EQ(other->WaitForLine("STARTUP "),
                  "multi=1 board=0 kind=0 preview=0 temp=Temp0-2 key=")
            << other->Output();
        ExpectFirstUntouched();
        other->CloseInput();
        EXPECT_EQ(other->WaitForLine("STARTUP "), "down temp-left=0");
        EXPECT_EQ(other->Wait(), 0);
        ExpectFirstUntouched();
        EXPECT_FALSE(fs::exists(m_home.Path() / "Temp0-2"));
    }
}

// ShutDown and the destructor run inside the inner scope, and ResetState clears the globals. A
// later child therefore gets board 0, Temp0 and Handle(0).
TEST_F(StartUpTwoInstances, FirstInstanceReleasesEverythingAtShutDown) {
    {
        CStartUp first;
        StartFirst(first, {"out"});
        first.ShutDown();
    }
    ResetState();
    // A later instance finds the board, the mutexes and Temp0 free again.
    auto other = StartOther("out", true);
    EXPECT_EQ(other->WaitForLine("STARTUP "),
              "multi=1 board=0 kind=1 preview=0 temp=Temp0 key=Handle(0)")
        << other->Output();
    other->CloseInput();
    EXPECT_EQ(other->Wait(), 0);
}

}  // namespace
