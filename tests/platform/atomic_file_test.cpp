#include "platform/atomic_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/file_exception.h"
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

}  // namespace
