#include "platform/atomic_file.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/file_exception.h"
#include "platform/temp_names.h"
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

// A process id that no process has any more.
pid_t DeadPid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(AtomicFileTest, TheNextWriterRemovesTheTemporariesOfDeadWriters) {
    TempFolder dir;
    const auto named = [&](const std::string& target, pid_t pid) {
        return dir.Path() / ("." + target + "." + std::to_string(pid) + "-0badf00d-7.tmp");
    };
    const std::filesystem::path dead = named("doc.kvd", DeadPid());
    const std::filesystem::path deadOther = named("picture.bmp", DeadPid());
    const std::vector<std::filesystem::path> kept = {
        named("doc.kvd", ::getpid()),  // this process may still be writing it
        named("doc.kvd", 1),           // a running process
        dir.Path() / ".doc.kvd.12-zz-1.tmp",
        dir.Path() / "notes.tmp",
        dir.Path() / (".doc.kvd." + std::to_string(DeadPid()) + "-0badf00-7.tmp"),
    };
    for (const auto& p : kept) WriteText(p, "x");
    WriteText(dead, "stale");
    WriteText(deadOther, "stale");
    WriteText(dir.Path() / "doc.kvd", "new");
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_FALSE(std::filesystem::exists(deadOther));
    for (const auto& p : kept) EXPECT_TRUE(std::filesystem::exists(p)) << p;
    EXPECT_EQ(platform::RemoveStaleTemporaries(dir.Path()), 0);
}

TEST(AtomicFileTest, TemporaryNamesCarryTheWritersPid) {
    const auto name = platform::TemporaryNameFor("/x/doc.kvd").filename().string();
    EXPECT_EQ(name.rfind(".doc.kvd." + std::to_string(::getpid()) + "-", 0), 0u) << name;
    EXPECT_TRUE(name.ends_with(".tmp")) << name;
    EXPECT_NE(platform::TemporaryNameFor("/x/doc.kvd"), platform::TemporaryNameFor("/x/doc.kvd"));
}

}  // namespace
