/*
 * Tests platform::File, a file handle opened in one of several modes with positioned reads and
 * writes, and the in-memory MemoryStream and read-only MemoryView. Each test works inside a
 * TempFolder, writes through a File and checks the result with File::ReadAll or a second File.
 * Failures surface as FileException, and the tests compare its cause(), path() and osError()
 * against exact values. One test runs in a child from ForkTestChild under a file size limit, so
 * the disk-full path can be reached without touching the test process. Another runs each open on a
 * separate thread with a timeout, so an open that would block is caught and then released.
 */
#include "platform/file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <span>
#include <vector>

#include "platform/file_exception.h"
#include "support/test_child.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::File;
using platform::FileException;

TEST(FileTest, ReadWriteSeekTellSizeTruncate) {
    TempFolder dir;
    const auto path = dir.Path() / "data.bin";
    File f(path, File::Mode::Create);
    f.Write("hello world", 11);
    EXPECT_EQ(f.Tell(), 11u);
    EXPECT_EQ(f.Size(), 11u);
    f.Seek(6);
    char buf[16] = {};
    EXPECT_EQ(f.Read(buf, sizeof buf), 5u);
    EXPECT_EQ(std::string(buf, 5), "world");
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
    f.Seek(20);  // past the end: reads nothing, a write leaves a gap of zeros
    EXPECT_EQ(f.Read(buf, 1), 0u);
    f.Write("!", 1);
    // Size is 21: the write at offset 20 adds one byte, and offsets 11 to 19 form the gap.
    EXPECT_EQ(f.Size(), 21u);
    // The file is cut back to "hello"; ReadAll after Close checks that the bytes reached the file
    // and not only the handle.
    f.Truncate(5);
    EXPECT_EQ(f.Size(), 5u);
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(File::ReadAll(path), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
}

// Pieces of every size, empty ones among them, and more than one call can take.
TEST(FileTest, GatheredPiecesAreWrittenInOrder) {
    TempFolder dir;
    const auto path = dir.Path() / "gathered.bin";
    std::vector<std::vector<uint8_t>> bytes;
    for (size_t i = 0; i < 3000; ++i) {
        // Every multiple of 7 is empty, other multiples of 13 are 70000 bytes, and the rest hold i
        // % 5 bytes; for example i = 13 gives 70000, i = 14 gives 0 and i = 16 gives 1.
        const size_t n = i % 7 == 0 ? 0 : i % 13 == 0 ? 70000 : i % 5;
        // The fill byte is i * 31 truncated to 8 bits, so neighbouring pieces differ and a piece
        // written out of order changes the file.
        bytes.emplace_back(n, static_cast<uint8_t>(i * 31));
    }
    // The spans point into the vectors held by bytes, which must stay alive while pieces is used.
    std::vector<std::span<const uint8_t>> pieces(bytes.begin(), bytes.end());
    std::vector<uint8_t> expected;
    for (const auto& b : bytes) expected.insert(expected.end(), b.begin(), b.end());
    {
        File f(path, File::Mode::Create);
        // The leading '<' makes the gathered write start at offset 1, which checks that it
        // continues from the current position.
        f.Write("<", 1);
        f.WriteGather(pieces);
        // An empty list writes nothing and does not throw; the Tell check below covers it.
        f.WriteGather({});
        EXPECT_EQ(f.Tell(), expected.size() + 1);
    }
    expected.insert(expected.begin(), '<');
    EXPECT_EQ(File::ReadAll(path), expected);

    // No room left is an error, never a short file taken for a whole one: a file that may
    // not grow past a limit, in a child process.
    const pid_t child = ForkTestChild();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Going past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; with the
        // signal ignored, the write fails with an error that File must report as diskFull.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Exit 0 only when the cause is diskFull and exactly the 1000 allowed bytes are on disk;
        // exit 2 means the cause or the size is wrong, and exit 1 means no exception was thrown.
        File full(dir.Path() / "full.bin", File::Mode::Create);
        try {
            full.WriteGather(pieces);
        } catch (const FileException& e) {
            ::_exit(e.cause() == FileException::diskFull && full.Size() == 1000 ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(FileTest, OpenFailuresCarryTheirCause) {
    TempFolder dir;
    // Returns none when the open succeeds; the File then closes at the end of the try block. Each
    // failure must also carry the path it was given.
    auto causeOf = [](const std::filesystem::path& p, File::Mode mode) {
        try {
            File f(p, mode);
        } catch (const FileException& e) {
            EXPECT_EQ(e.path(), p.string());
            return e.cause();
        }
        return FileException::none;
    };
    EXPECT_EQ(causeOf(dir.Path() / "missing", File::Mode::Read), FileException::fileNotFound);
    // A missing parent folder reports fileNotFound even when the mode creates the file.
    EXPECT_EQ(causeOf(dir.Path() / "no" / "file", File::Mode::Create), FileException::fileNotFound);
    EXPECT_EQ(causeOf(dir.Path(), File::Mode::Read), FileException::accessDenied);
    File(dir.Path() / "exists", File::Mode::Create).Write("x", 1);
    // CreateNew on an existing file gives generic, not fileNotFound or accessDenied.
    EXPECT_EQ(causeOf(dir.Path() / "exists", File::Mode::CreateNew), FileException::generic);
    EXPECT_EQ(causeOf(dir.Path() / "exists", File::Mode::ReadWrite), FileException::none);
}

TEST(FileTest, CreateTruncatesAndClosedFileThrows) {
    TempFolder dir;
    const auto path = dir.Path() / "t.bin";
    File(path, File::Mode::Create).Write("long content", 12);
    File f(path, File::Mode::Create);
    EXPECT_EQ(f.Size(), 0u);
    // The move leaves f closed, so the calls on f below must throw.
    File moved = std::move(f);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
    EXPECT_THROW(f.Write("x", 1), FileException);
    EXPECT_THROW(f.Tell(), FileException);
    File ro(path, File::Mode::Read);
    EXPECT_THROW(ro.Write("x", 1), FileException);
}

// A pipe or a device named like a document would make a plain open wait for a writer for
// good: every mode refuses it at once, as it refuses a folder.
TEST(FileTest, OnlyRegularFilesOpenAndNothingWaits) {
    TempFolder dir;
    const auto fifo = dir.Path() / "show.kvd";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto folder = dir.Path() / "folder.kvd";
    std::filesystem::create_directory(folder);
    // Each path is paired with the errno that every open of it must report.
    const std::pair<std::filesystem::path, int> cases[] = {
        {fifo, ENXIO}, {"/dev/null", ENXIO}, {"/dev/zero", ENXIO}, {folder, EISDIR}};
    // The errno of `open`, or 0; a call that waits is let go, and fails the test.
    const auto errorWithoutWaiting = [&](const std::function<void()>& open) {
        // The open runs on its own thread, so a call that blocks can be timed out instead of
        // hanging the test.
        auto opened = std::async(std::launch::async, [&open]() -> int {
            try {
                open();
                return 0;
            } catch (const FileException& e) {
                return e.osError();
            }
        });
        if (opened.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
            return opened.get();
        // Opening the fifo read-write and non-blocking gives it a writer, which releases a reader
        // blocked in open; the -1 then fails the expectation.
        const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);  // lets it go
        opened.wait();
        ::close(writer);
        return -1;
    };
    for (const auto& [path, expected] : cases) {
        for (const auto mode : {File::Mode::Read, File::Mode::ReadWrite, File::Mode::Create})
            EXPECT_EQ(errorWithoutWaiting([&] { File(path, mode); }), expected)
                << path << " mode " << static_cast<int>(mode);
        // ReadAll must refuse each of these paths with the same errno as the constructor.
        EXPECT_EQ(errorWithoutWaiting([&] { File::ReadAll(path); }), expected) << path;
    }
    // A regular file still reads and writes as before.
    const auto plain = dir.Path() / "plain.kvd";
    File(plain, File::Mode::Create).Write("abc", 3);
    EXPECT_EQ(File::ReadAll(plain), (std::vector<uint8_t>{'a', 'b', 'c'}));
    File reader(plain, File::Mode::Read);
    // Whatever keeps the open from waiting must not leave O_NONBLOCK set on the descriptor that
    // the caller gets back.
    EXPECT_EQ(::fcntl(reader.Descriptor(), F_GETFL) & O_NONBLOCK, 0);
}

// Seeking to 4 and writing fills offset 2 and 3 with zeros. A read from 3 then returns only the 2
// bytes up to the end, and a seek past the end is allowed and reads nothing.
TEST(MemoryStreamTest, GrowsOnWriteAndStopsAtTheEndOnRead) {
    platform::MemoryStream m;
    m.Write("ab", 2);
    m.Seek(4);
    m.Write("c", 1);
    EXPECT_EQ(m.Bytes(), (std::vector<uint8_t>{'a', 'b', 0, 0, 'c'}));
    m.Seek(3);
    char buf[4];
    EXPECT_EQ(m.Read(buf, 4), 2u);
    EXPECT_EQ(m.Remaining(), 0u);
    m.Seek(99);
    EXPECT_EQ(m.Read(buf, 4), 0u);
    EXPECT_EQ(m.Remaining(), 0u);

    const uint8_t data[] = {1, 2, 3};
    // The view reads the caller's array in place: from offset 1 it yields {2, 3}, so buf[1] is 3.
    // Writing is refused with FileException.
    platform::MemoryView v(data, sizeof data);
    v.Seek(1);
    EXPECT_EQ(v.Read(buf, 4), 2u);
    EXPECT_EQ(buf[1], 3);
    EXPECT_THROW(v.Write(data, 1), FileException);
}

}  // namespace
