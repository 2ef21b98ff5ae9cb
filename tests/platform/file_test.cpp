#include "platform/file.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "platform/file_exception.h"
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
    EXPECT_EQ(f.Size(), 21u);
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
        const size_t n = i % 7 == 0 ? 0 : i % 13 == 0 ? 70000 : i % 5;
        bytes.emplace_back(n, static_cast<uint8_t>(i * 31));
    }
    std::vector<std::span<const uint8_t>> pieces(bytes.begin(), bytes.end());
    std::vector<uint8_t> expected;
    for (const auto& b : bytes) expected.insert(expected.end(), b.begin(), b.end());
    {
        File f(path, File::Mode::Create);
        f.Write("<", 1);
        f.WriteGather(pieces);
        f.WriteGather({});
        EXPECT_EQ(f.Tell(), expected.size() + 1);
    }
    expected.insert(expected.begin(), '<');
    EXPECT_EQ(File::ReadAll(path), expected);

    // A full disk is an error, never a short file taken for a whole one.
    File full("/dev/full", File::Mode::ReadWrite);
    try {
        full.WriteGather(pieces);
        ADD_FAILURE() << "no error";
    } catch (const FileException& e) {
        EXPECT_EQ(e.cause(), FileException::diskFull);
    }
}

TEST(FileTest, OpenFailuresCarryTheirCause) {
    TempFolder dir;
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
    EXPECT_EQ(causeOf(dir.Path() / "no" / "file", File::Mode::Create), FileException::fileNotFound);
    EXPECT_EQ(causeOf(dir.Path(), File::Mode::Read), FileException::accessDenied);
    File(dir.Path() / "exists", File::Mode::Create).Write("x", 1);
    EXPECT_EQ(causeOf(dir.Path() / "exists", File::Mode::CreateNew), FileException::generic);
    EXPECT_EQ(causeOf(dir.Path() / "exists", File::Mode::ReadWrite), FileException::none);
}

TEST(FileTest, CreateTruncatesAndClosedFileThrows) {
    TempFolder dir;
    const auto path = dir.Path() / "t.bin";
    File(path, File::Mode::Create).Write("long content", 12);
    File f(path, File::Mode::Create);
    EXPECT_EQ(f.Size(), 0u);
    File moved = std::move(f);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
    EXPECT_THROW(f.Write("x", 1), FileException);
    EXPECT_THROW(f.Tell(), FileException);
    File ro(path, File::Mode::Read);
    EXPECT_THROW(ro.Write("x", 1), FileException);
}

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
    platform::MemoryView v(data, sizeof data);
    v.Seek(1);
    EXPECT_EQ(v.Read(buf, 4), 2u);
    EXPECT_EQ(buf[1], 3);
    EXPECT_THROW(v.Write(data, 1), FileException);
}

}  // namespace
