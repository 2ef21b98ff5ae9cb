/*
 * Tests NamedLock, a lock named by a string that is reentrant within one process and exclusive
 * across processes, using a lock file in the folder named by TOVIK_RUNTIME_DIR. A second process
 * is this same binary run again with a gtest filter that selects only the helper test. The helper
 * reads the lock name and a report descriptor from the environment, tries the lock, writes one
 * answer byte and holds on until its stdin pipe closes. OtherProcess owns the child's pid and both
 * pipes; closing the input lets the helper finish, while killing it checks that a dead holder
 * frees the name. The fixture points the runtime folder at a fresh TempFolder for each test.
 */
#include "platform/named_lock.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace {

using platform::NamedLock;

constexpr const char* kHelperName = "TOVIK_LOCK_HELPER_NAME";
constexpr const char* kHelperFd = "TOVIK_LOCK_HELPER_FD";

// Run inside a second process of this test program: takes the name, reports 'H' (held) or
// 'B' (busy) on the given descriptor and keeps what it took until its standard input closes.
TEST(NamedLockHelper, HoldUntilStdinCloses) {
    // When the whole suite runs, this test also runs in the main process without the variable and
    // must do nothing.
    const char* name = std::getenv(kHelperName);
    if (name == nullptr) GTEST_SKIP() << "only run by NamedLockTest";
    const int fd = std::atoi(std::getenv(kHelperFd));
    NamedLock lock(name);
    // '?' means TryLock failed although no other process appears to hold the name; no test expects
    // it.
    const char answer = lock.TryLock() ? 'H' : (NamedLock::IsHeldElsewhere(name) ? 'B' : '?');
    ASSERT_EQ(::write(fd, &answer, 1), 1);
    char c;
    // Blocks until the parent closes its end of the input pipe; the lock stays taken until the
    // test returns.
    while (::read(0, &c, 1) > 0) {
    }
}

// The second process: this program re-run with only the helper test.
class OtherProcess {
public:
    // The report pipe carries the answer from child to parent, and the input pipe is the child's
    // stdin.
    OtherProcess(const std::string& name) {
        int report[2], input[2];
        if (::pipe(report) != 0 || ::pipe(input) != 0) throw std::runtime_error("pipe");
        std::vector<std::string> env;
        // The parent's environment is copied so the child inherits TOVIK_RUNTIME_DIR along with
        // the two helper variables; env must outlive envp, which points into it.
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back(std::string(kHelperName) + "=" + name);
        // report[1] is not closed in the child, so the child inherits it under the same number it
        // is told here.
        env.push_back(std::string(kHelperFd) + "=" + std::to_string(report[1]));
        std::vector<char*> envp;
        for (auto& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        // /proc/self/exe runs this test binary again.
        std::string exe = "/proc/self/exe", filter = "--gtest_filter=NamedLockHelper.*";
        char* argv[] = {exe.data(), filter.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's stdin becomes the read end of the input pipe. The parent's pipe ends are
        // closed in the child so that EOF arrives once the parent closes input[1], and stdout goes
        // to /dev/null so the helper's output stays out of the log.
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, report[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawn(&m_pid, exe.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(report[1]);
        // The parent keeps only its own ends; the child's ends were closed just above, so a helper
        // that ends without answering makes Answer read EOF instead of waiting.
        m_input = input[1];
        m_report = report[0];
        if (rc != 0) throw std::runtime_error("spawn");
    }
    ~OtherProcess() { Finish(); }
    char Answer() {
        char c = 0;
        // Returns 0 when the child exits without writing its byte.
        return ::read(m_report, &c, 1) == 1 ? c : 0;
    }
    // Lets it end normally; returns its exit status.
    int Finish() {
        // Closing the input gives the helper EOF on stdin, so it returns and exits.
        if (m_input >= 0) ::close(m_input), m_input = -1;
        return Wait();
    }
    // SIGKILL leaves the helper no chance to unlock, so a release seen afterwards comes from the
    // process ending.
    void Kill() {
        ::kill(m_pid, SIGKILL);
        Wait();
    }

private:
    int Wait() {
        // After the first wait, m_pid is -1 and the stored status is returned, so Finish, Kill and
        // the destructor can each call this.
        if (m_pid <= 0) return m_status;
        ::waitpid(m_pid, &m_status, 0);
        m_pid = -1;
        if (m_report >= 0) ::close(m_report), m_report = -1;
        if (m_input >= 0) ::close(m_input), m_input = -1;
        return m_status;
    }
    pid_t m_pid = -1;
    int m_input = -1, m_report = -1, m_status = 0;
};

class NamedLockTest : public ::testing::Test {
protected:
    // Set before each test so lock files land in a fresh folder; spawned helpers inherit the
    // value.
    void SetUp() override { ::setenv("TOVIK_RUNTIME_DIR", m_dir.Path().c_str(), 1); }
    void TearDown() override { ::unsetenv("TOVIK_RUNTIME_DIR"); }
    TempFolder m_dir;
};

TEST_F(NamedLockTest, ReentrantInProcessExclusiveAcrossProcesses) {
    const std::string name = "Miravelltone Tovik Instance";
    NamedLock a(name), b(name);
    ASSERT_TRUE(a.TryLock());
    ASSERT_TRUE(a.TryLock());
    // A second object with the same name in the same process also succeeds: a now holds two levels
    // and b holds one.
    ASSERT_TRUE(b.TryLock());  // the same process holds it already
    EXPECT_FALSE(NamedLock::IsHeldElsewhere(name));
    {
        OtherProcess other(name);
        EXPECT_EQ(other.Answer(), 'B');
        EXPECT_EQ(other.Finish(), 0);
    }
    a.Unlock();
    a.Unlock();
    // Both of a's levels are gone, but b's level still keeps other processes out.
    EXPECT_FALSE(a.IsHeld());
    {
        OtherProcess other(name);
        EXPECT_EQ(other.Answer(), 'B');  // b still holds a level
    }
    b.Unlock();
    OtherProcess other(name);
    EXPECT_EQ(other.Answer(), 'H');
    EXPECT_TRUE(NamedLock::IsHeldElsewhere(name));
    EXPECT_FALSE(a.TryLock());
    // Kill reaps the helper, so the checks below run after it has ended.
    other.Kill();  // a crashed holder frees the name
    EXPECT_FALSE(NamedLock::IsHeldElsewhere(name));
    EXPECT_TRUE(a.TryLock());
}

TEST_F(NamedLockTest, LockWaitsForTheOtherProcess) {
    // '/' and ':' are percent-encoded, so the name stays a single file name inside the runtime
    // folder.
    const std::string name = "Tovik/Board:0";  // never a path of its own
    EXPECT_EQ(NamedLock::LockFilePath(name).parent_path(), m_dir.Path());
    EXPECT_EQ(NamedLock::LockFilePath(name).filename(), "Tovik%2FBoard%3A0.lock");
    OtherProcess other(name);
    ASSERT_EQ(other.Answer(), 'H');
    std::atomic<bool> taken{false};
    NamedLock lock(name);
    // Lock blocks on this thread while the helper holds the name.
    std::thread waiter([&] {
        lock.Lock();
        taken = true;
    });
    // Ending the helper frees the name, which lets the waiting Lock return.
    EXPECT_EQ(other.Finish(), 0);
    waiter.join();
    EXPECT_TRUE(taken);
    EXPECT_TRUE(lock.IsHeld());
    OtherProcess late(name);
    EXPECT_EQ(late.Answer(), 'B');
}

// Names of any length (a path deep in Korean folders) have lock files that fit the file
// system's limit, one per name, and still exclude across processes.
TEST_F(NamedLockTest, LongNamesHaveShortLockFilesAndStillExclude) {
    std::string korean;
    // 240 Hangul syllables of 3 UTF-8 bytes each make 720 bytes, well past a 255-byte file name.
    for (int i = 0; i < 120; ++i) korean += "속보";
    // Names of 200 and 201 'a' must still get different lock files; only the 200-character name is
    // checked to be kept verbatim.
    const std::vector<std::string> names = {std::string(200, 'a'), std::string(201, 'a'),
                                            "/" + korean, "/" + korean + "x"};
    std::set<std::filesystem::path> files;
    for (const auto& name : names) {
        const auto file = NamedLock::LockFilePath(name);
        EXPECT_EQ(file.parent_path(), m_dir.Path());
        EXPECT_LE(file.filename().native().size(), 255u) << name;
        files.insert(file);
    }
    // The set holds as many paths as there are names only if no two names collide.
    EXPECT_EQ(files.size(), names.size());  // no two names share a lock
    EXPECT_EQ(NamedLock::LockFilePath(names[0]).filename(), std::string(200, 'a') + ".lock");
    const std::string& name = names[2];
    NamedLock lock(name);
    ASSERT_TRUE(lock.TryLock());
    {
        OtherProcess other(name);
        EXPECT_EQ(other.Answer(), 'B');
    }
    lock.Unlock();
    OtherProcess other(name);
    EXPECT_EQ(other.Answer(), 'H');
    EXPECT_TRUE(NamedLock::IsHeldElsewhere(name));
    EXPECT_FALSE(lock.TryLock());
}

TEST_F(NamedLockTest, DestructorReleasesEveryLevel) {
    {
        NamedLock lock("levels");
        ASSERT_TRUE(lock.TryLock());
        ASSERT_TRUE(lock.TryLock());
        lock.Unlock();
        lock.Unlock();
        // The third Unlock finds no level held and must not throw.
        lock.Unlock();  // one too many does nothing
        ASSERT_TRUE(lock.TryLock());
        ASSERT_TRUE(lock.TryLock());
    }
    // The lock went out of scope holding two levels; the helper getting 'H' shows the destructor
    // released both.
    OtherProcess other("levels");
    EXPECT_EQ(other.Answer(), 'H');
}

}  // namespace
