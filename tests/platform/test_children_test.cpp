// The children a test starts, a program it runs or a process it forks, end with the test
// program even when that is killed outright, as a time-out kills it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "support/child_process.h"
#include "support/test_child.h"

namespace {

// Run by the test below as a program of its own: starts a program and forks a process, says
// their ids, and waits to be killed.
TEST(TestChildrenHelper, DISABLED_StartsChildrenAndWaits) {
    // Each child has armed its death signal before the ids are out: killed any sooner, this
    // program would leave a child that finds it gone and exits instead of being killed. The
    // program arms before its exec, which ChildProcess waits for; the forked one says so.
    ChildProcess program({"/bin/sleep", "600"}, {});
    int armed[2];
    ASSERT_EQ(::pipe2(armed, O_CLOEXEC), 0);
    const pid_t forked = ForkTestChild();
    if (forked == 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = ::write(armed[1], &byte, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(armed[1]);
    char byte = 0;
    ASSERT_EQ(::read(armed[0], &byte, 1), 1);
    ::close(armed[0]);
    std::printf("children %d %d\n", program.Pid(), forked);
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(600));
}

// Waits (bounded) for a process that became this one's child to end; true when it was
// killed by SIGKILL.
bool EndsKilled(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (r < 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return false;
}

TEST(TestChildren, EndWithATestProgramThatIsKilled) {
    // What the killed program leaves behind becomes this process's to wait for.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    ChildProcess helper(
        {self, "--gtest_filter=TestChildrenHelper.*", "--gtest_also_run_disabled_tests"}, {});
    std::istringstream ids(helper.WaitForLine("children "));
    pid_t program = 0, forked = 0;
    ids >> program >> forked;
    ASSERT_GT(program, 0) << helper.Output();
    ASSERT_GT(forked, 0) << helper.Output();
    helper.Signal(SIGKILL);
    helper.Wait();
    EXPECT_TRUE(EndsKilled(program));
    EXPECT_TRUE(EndsKilled(forked));
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
