#include "platform/atomic_file.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

#include "platform/file_exception.h"
#include "platform/temp_names.h"
#include "support/test_child.h"
#include "tests/support/hangul_names.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::AtomicFile;
using platform::File;
using platform::FileException;

std::string Contents(const std::filesystem::path& p) {
    const auto bytes = File::ReadAll(p);
    return std::string(bytes.begin(), bytes.end());
}

size_t EntryCount(const std::filesystem::path& dir) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir),
                                             std::filesystem::directory_iterator()));
}

void WriteText(const std::filesystem::path& p, std::string_view text) {
    platform::WriteFileAtomically(
        p, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

TEST(AtomicFileTest, CommitReplacesTheTargetAndLeavesNoTemporary) {
    TempFolder dir;
    const auto target = dir.Path() / "doc.kvd";
    WriteText(target, "old");
    {
        AtomicFile f(target);
        EXPECT_EQ(f.TempPath().parent_path(), target.parent_path());
        f.Write("new", 3);
        EXPECT_EQ(Contents(target), "old");  // nothing shows before the commit
        f.Commit();
    }
    EXPECT_EQ(Contents(target), "new");
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
}

size_t OpenDescriptors() {
    return EntryCount("/proc/self/fd");
}

// A large file replaced: its space is given back on a thread of its own, and every handle
// on it is closed soon after.
TEST(AtomicFileTest, ReplacingLargeFilesOnAThreadLeavesNoHandleOpen) {
    TempFolder dir;
    const auto target = dir.Path() / "doc.kvd";
    const size_t before = OpenDescriptors();
    for (char fill : {'a', 'b', 'c', 'd'}) {
        WriteText(target, std::string(size_t{3} << 20, fill));
        EXPECT_EQ(Contents(target), std::string(size_t{3} << 20, fill));
    }
    // A reader holding the old file keeps reading it whole.
    File reader(target, File::Mode::Read);
    WriteText(target, "new");
    std::string old(size_t{3} << 20, '\0');
    EXPECT_EQ(reader.Read(old.data(), old.size()), old.size());
    EXPECT_EQ(old, std::string(size_t{3} << 20, 'd'));
    EXPECT_EQ(Contents(target), "new");
    reader.Close();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (OpenDescriptors() > before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
}

TEST(AtomicFileTest, AbandonedWriteLeavesTheOldFileAsItWas) {
    TempFolder dir;
    const auto target = dir.Path() / "doc.kvd";
    WriteText(target, "old");
    try {
        AtomicFile f(target);
        f.Write("half", 4);
        throw std::runtime_error("render failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
    {
        AtomicFile f(dir.Path() / "fresh.kvd");  // no target yet, none made
    }
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
}

TEST(AtomicFileTest, FailedRenameIsReportedAndCleansUp) {
    TempFolder dir;
    const auto target = dir.Path() / "folder";
    std::filesystem::create_directory(target);
    WriteText(target / "inside", "keep");
    {
        AtomicFile f(target);
        f.Write("x", 1);
        EXPECT_THROW(f.Commit(), FileException);
    }
    EXPECT_EQ(Contents(target / "inside"), "keep");
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
}

TEST(AtomicFileTest, MissingOrReadOnlyFolderFailsBeforeWriting) {
    TempFolder dir;
    EXPECT_THROW(AtomicFile(dir.Path() / "no" / "doc.kvd"), FileException);
    if (::geteuid() != 0) {  // root writes anywhere
        const auto ro = dir.Path() / "ro";
        std::filesystem::create_directory(ro);
        std::filesystem::permissions(
            ro, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        try {
            AtomicFile f(ro / "doc.kvd");
            ADD_FAILURE();
        } catch (const FileException& e) {
            EXPECT_EQ(e.cause(), FileException::accessDenied);
        }
    }
}

TEST(AtomicFileTest, ReplacedFileKeepsItsPermissions) {
    TempFolder dir;
    const auto target = dir.Path() / "settings.dat";
    WriteText(target, "a");
    std::filesystem::permissions(target, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read);
    WriteText(target, "b");
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Contents(target), "b");
}

TEST(AtomicFileTest, TheTemporaryHasNoNameUntilTheCommit) {
    TempFolder dir;
    const auto target = dir.Path() / "doc.kvd";
    WriteText(target, "old");
    AtomicFile f(target);
    f.Write("new", 3);
    // A writer killed now leaves nothing behind.
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
    f.Commit();
    EXPECT_EQ(Contents(target), "new");
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
}

// Names up to the file system's limit of 255 bytes are written, and written over.
TEST(AtomicFileTest, NamesOfEveryLengthUpToTheLimitAreWritten) {
    TempFolder dir;
    std::vector<size_t> lengths = NameLengthsUpToTheLimit();
    lengths.insert(lengths.begin(), 1);
    for (const size_t length : lengths) {
        const auto target = dir.Path() / HangulName(length);
        ASSERT_EQ(target.filename().native().size(), length);
        for (const std::string text : {"first", "second"}) {
            ASSERT_NO_THROW(WriteText(target, text)) << length;
            EXPECT_EQ(Contents(target), text) << length;
        }
        EXPECT_EQ(EntryCount(dir.Path()), 1u) << length;
        std::filesystem::remove(target);
    }
}

TEST(AtomicFileTest, TemporaryNamesAreShortAndOfOneLengthWhateverTheTarget) {
    TempFolder dir;
    const auto shortTarget = dir.Path() / "a";
    const auto longTarget = dir.Path() / HangulName(255);
    const auto first = platform::TemporaryNameFor(shortTarget);
    EXPECT_EQ(first.parent_path(), dir.Path());
    EXPECT_EQ(first.filename().native().size(),
              platform::TemporaryNameFor(longTarget).filename().native().size());
    EXPECT_LE(first.filename().native().size(), 32u);
    EXPECT_EQ(first.filename().native().front(), '.');  // hidden beside the target
    EXPECT_NE(first, platform::TemporaryNameFor(shortTarget));
    // The named form, for file systems without unnamed files.
    File file;
    const auto temp = platform::CreateHeldTemporary(longTarget, file);
    EXPECT_EQ(temp.parent_path(), dir.Path());
    file.Write("x", 1);
    std::filesystem::rename(temp, longTarget);
    EXPECT_EQ(Contents(longTarget), "x");
}

// Every failure of a write names the target, not the temporary or the folder.
TEST(AtomicFileTest, AFailedWriteNamesTheTarget) {
    TempFolder dir;
    const auto target = dir.Path() / "big.kvd";
    const pid_t child = ForkTestChild();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        try {
            WriteText(target, std::string(8192, 'x'));
        } catch (const FileException& e) {
            ::_exit(e.osError() == EFBIG && e.path() == target.string() ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(EntryCount(dir.Path()), 0u);
}

// A writer in a process of its own that makes a named temporary, holds it until told to go
// on, then puts it in place of `target`. Its pipe tells its process id and the temporary.
class HoldingWriter {
public:
    // `ownPidSpace`: the writer runs as the first process of a pid namespace of its own.
    HoldingWriter(const std::filesystem::path& target, bool ownPidSpace) {
        int report[2], go[2];
        if (::pipe(report) != 0 || ::pipe(go) != 0) throw std::runtime_error("pipe");
        m_pid = ForkTestChild();
        if (m_pid < 0) throw std::runtime_error("fork");
        if (m_pid == 0) {
            ::close(report[0]);
            ::close(go[1]);
            if (ownPidSpace) EnterPidSpace();
            File file;
            const auto temp = platform::CreateHeldTemporary(target, file);
            file.Write("held", 4);
            const std::string line = std::to_string(::getpid()) + " " + temp.string() + "\n";
            ::write(report[1], line.data(), line.size());
            ::close(report[1]);
            char c;
            if (::read(go[0], &c, 1) != 1) ::_exit(3);
            ::_exit(::rename(temp.c_str(), target.c_str()) == 0 ? 0 : 4);
        }
        ::close(report[1]);
        ::close(go[0]);
        m_go = go[1];
        // Up to the end of the line: the first process of a pid namespace has a parent that
        // keeps the pipe open.
        std::string line;
        for (char c; ::read(report[0], &c, 1) == 1 && c != '\n';) line += c;
        ::close(report[0]);
        const size_t space = line.find(' ');
        if (space == std::string::npos) throw std::runtime_error("no report: " + line);
        m_writerPid = std::stoi(line.substr(0, space));
        m_temp = line.substr(space + 1);
    }
    ~HoldingWriter() {
        if (m_pid > 0) Kill();
    }
    pid_t WriterPid() const { return m_writerPid; }
    const std::filesystem::path& Temporary() const { return m_temp; }
    // Lets it put its file in place; answers its exit code.
    int GoOn() {
        const char c = 'g';
        ::write(m_go, &c, 1);
        return Wait();
    }
    void Kill() {
        ::kill(m_pid, SIGKILL);
        Wait();
    }

private:
    // The calling child forks once more; the grandchild, process 1 of a new pid namespace,
    // returns and this one ends with it.
    static void EnterPidSpace() {
        const int flags = CLONE_NEWPID | (::geteuid() == 0 ? 0 : CLONE_NEWUSER);
        if (::unshare(flags) != 0) ::_exit(5);
        const pid_t inner = ::fork();
        if (inner < 0) ::_exit(6);
        if (inner == 0) return;
        int status = 0;
        ::waitpid(inner, &status, 0);
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 7);
    }
    int Wait() {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        ::close(m_go);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t m_pid = -1, m_writerPid = 0;
    int m_go = -1;
    std::filesystem::path m_temp;
};

// Only temporaries that no writer holds go, whatever their names say of process ids.
TEST(AtomicFileTest, TheNextWriterRemovesOnlyTheTemporariesNoWriterHolds) {
    TempFolder dir;
    HoldingWriter live(dir.Path() / "live.kvd", false);
    std::filesystem::path abandoned;
    {
        HoldingWriter killed(dir.Path() / "killed.kvd", false);
        abandoned = killed.Temporary();
    }
    const std::vector<std::filesystem::path> others = {
        dir.Path() / "notes.tmp",
        dir.Path() / ".doc.kvd.12-0badf00d-1.tmp",
        dir.Path() / ".tovik-0123456789abcdeg.tmp",
    };
    for (const auto& p : others) File(p, File::Mode::Create).Write("x", 1);
    ASSERT_TRUE(std::filesystem::exists(abandoned));
    WriteText(dir.Path() / "doc.kvd", "new");
    EXPECT_FALSE(std::filesystem::exists(abandoned));
    EXPECT_EQ(Contents(live.Temporary()), "held");
    for (const auto& p : others) EXPECT_TRUE(std::filesystem::exists(p)) << p;
    EXPECT_EQ(platform::RemoveStaleTemporaries(dir.Path()), 0);
    EXPECT_EQ(live.GoOn(), 0);
    EXPECT_EQ(Contents(dir.Path() / "live.kvd"), "held");
}

// Two writers with one process id, each the first process of its own pid namespace (as
// writers on two machines sharing a folder would be): neither takes the other's temporary
// for abandoned, and both saves succeed.
TEST(AtomicFileTest, WritersWhoseProcessIdsCollideKeepEachOthersTemporaries) {
    TempFolder dir;
    std::unique_ptr<HoldingWriter> first, second;
    try {
        first = std::make_unique<HoldingWriter>(dir.Path() / "first.kvd", true);
        second = std::make_unique<HoldingWriter>(dir.Path() / "second.kvd", true);
    } catch (const std::runtime_error& e) {
        GTEST_SKIP() << "no pid namespaces here: " << e.what();
    }
    ASSERT_EQ(first->WriterPid(), second->WriterPid());
    // Each writer's next write in the folder sweeps it, in the other's pid space and in this.
    WriteText(dir.Path() / "third.kvd", "third");
    EXPECT_TRUE(std::filesystem::exists(first->Temporary()));
    EXPECT_TRUE(std::filesystem::exists(second->Temporary()));
    EXPECT_EQ(first->GoOn(), 0);
    EXPECT_EQ(second->GoOn(), 0);
    EXPECT_EQ(Contents(dir.Path() / "first.kvd"), "held");
    EXPECT_EQ(Contents(dir.Path() / "second.kvd"), "held");
}

}  // namespace
