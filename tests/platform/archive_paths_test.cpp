// The archive reads and writes in place when its stream is a block in memory or a block
// writer, and value by value through any other stream: both give the same bytes, the same
// values and the same failures at the same positions.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/block_reader.h"
#include "platform/block_writer.h"
#include "platform/byte_stream.h"
#include "platform/file_exception.h"
#include "platform/fw_archive.h"
#include "support/pass_through_stream.h"

namespace {

using platform::ArchiveException;
using platform::BlockWriter;
using platform::FwArchive;
using platform::MemoryStream;
using platform::MemoryView;
using Bytes = std::vector<uint8_t>;

// Hands every call on, noting the write-back ranges: an archive over it never works in place.
class PassThrough final : public PassThroughStream {
public:
    using PassThroughStream::PassThroughStream;
    void StartWriteback(uint64_t offset, uint64_t n) override {
        ranges.emplace_back(offset, n);
        PassThroughStream::StartWriteback(offset, n);
    }
    std::vector<std::pair<uint64_t, uint64_t>> ranges;
};

// Values of every kind and size class, stored and loaded in the same order.
void Script(FwArchive& ar, std::ostringstream* read) {
    const std::vector<size_t> stringSizes = {0, 1, 254, 255, 0xFFFD, 0xFFFE, 0x10000 + 3};
    auto note = [read](auto v) {
        if (read) *read << +v << ";";
    };
    if (ar.IsStoring()) {
        ar.WriteByte(0xA5);
        ar.WriteWord(0xBEEF);
        ar.WriteDword(0xDEADBEEF);
        ar.WriteInt(-7);
        ar.WriteInt64(-0x123456789ABLL);
        ar.WriteDouble(-2.5);
        for (size_t n : stringSizes)
            ar.WriteString(std::string(n, static_cast<char>('a' + n % 26)));
        ar.WriteCount(0xFFFE);
        ar.WriteCount(0x12345);
        ar.WriteDwordArray({1, 2, 0xFFFFFFFF});
        ar.WriteStringArray({"x", "", std::string(300, 'q')});
        Bytes block(5000);
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 13);
        ar.WriteRaw(block.data(), block.size());
        ar.WriteByte(0x5A);
        // Kept until the flush: they outlive the script.
        static const std::vector<Bytes> kept = [] {
            std::vector<Bytes> runs;
            for (size_t n : {size_t{0}, size_t{9}, size_t{4095}, size_t{4096}, size_t{70001}})
                runs.emplace_back(n, static_cast<uint8_t>(n * 7 + 1));
            return runs;
        }();
        for (const Bytes& run : kept) {
            ar.WriteRawKept(run.data(), run.size());
            ar.WriteByte(0x3C);
        }
        return;
    }
    note(ar.ReadByte());
    note(ar.ReadWord());
    note(ar.ReadDword());
    note(ar.ReadInt());
    note(ar.ReadInt64());
    note(ar.ReadDouble());
    note(ar.BytesLeft());
    for (size_t n : stringSizes) {
        (void)n;
        *read << ar.ReadString() << ";";
    }
    note(ar.ReadCount());
    note(ar.ReadCount());
    for (uint32_t v : ar.ReadDwordArray()) note(v);
    for (const std::string& s : ar.ReadStringArray()) *read << s << ";";
    note(ar.BytesLeft());
    ar.Skip(100);
    const Bytes block = ar.ReadBytes(4900);
    *read << std::string(block.begin(), block.end());
    note(ar.ReadByte());
    for (size_t n : {size_t{0}, size_t{9}, size_t{4095}, size_t{4096}, size_t{70001}}) {
        const Bytes run = ar.ReadBytes(n);
        *read << (run == Bytes(n, static_cast<uint8_t>(n * 7 + 1))) << ";";
        note(ar.ReadByte());
    }
}

void StoreScript(platform::ByteStream& stream) {
    FwArchive ar(stream, FwArchive::store);
    Script(ar, nullptr);
    ar.Flush();
}

// Stores the script through blocks of each size and checks the bytes and the writing-out.
void ExpectBlocksStoreAlike(const Bytes& direct, BlockWriter::Behind behind) {
    for (size_t blockSize : {size_t{1}, size_t{2}, size_t{7}, size_t{64}, size_t{4096},
                             size_t{70000}, BlockWriter::kBlockSize}) {
        SCOPED_TRACE(blockSize);
        MemoryStream target;
        PassThrough recorder(target);
        {
            BlockWriter blocks(recorder, blockSize, behind);
            StoreScript(blocks);
            EXPECT_EQ(blocks.Tell(), direct.size());
            EXPECT_EQ(blocks.Size(), direct.size());
        }
        EXPECT_EQ(target.Bytes(), direct);
        // Writing-out starts on whole blocks in order, never on bytes not yet written.
        uint64_t next = 0;
        for (const auto& [offset, n] : recorder.ranges) {
            EXPECT_EQ(offset, next);
            EXPECT_GE(n, blockSize);
            next = offset + n;
        }
        EXPECT_LE(next, direct.size());
    }
}

TEST(ArchivePaths, StoringInPlaceThroughAStreamAndInBlocksGivesTheSameBytes) {
    MemoryStream direct;
    StoreScript(direct);

    MemoryStream passed;
    PassThrough through(passed);
    StoreScript(through);
    EXPECT_EQ(passed.Bytes(), direct.Bytes());

    ExpectBlocksStoreAlike(direct.Bytes(), BlockWriter::Behind::off);
}

TEST(ArchivePaths, BlocksWrittenBehindOnTheirThreadGiveTheSameBytes) {
    MemoryStream direct;
    StoreScript(direct);
    ExpectBlocksStoreAlike(direct.Bytes(), BlockWriter::Behind::on);
}

// Bytes kept until the flush go from where they lie: once the flush is back, the target
// holds them and the caller may change them.
TEST(ArchivePaths, KeptBytesGoWithTheBlocksWrittenOnTheirThread) {
    for (const auto behind : {BlockWriter::Behind::off, BlockWriter::Behind::on}) {
        for (size_t blockSize :
             {size_t{64}, size_t{4096}, size_t{70000}, BlockWriter::kBlockSize}) {
            SCOPED_TRACE(blockSize);
            std::vector<Bytes> runs;
            for (size_t n : {size_t{5000}, size_t{1}, size_t{4096}, size_t{0}, size_t{300000},
                             size_t{4097}, size_t{8000}})
                runs.emplace_back(n, static_cast<uint8_t>(n % 251));
            MemoryStream target;
            PassThrough recorder(target);
            BlockWriter blocks(recorder, blockSize, behind);
            Bytes expected;
            for (int round = 0; round < 40; ++round) {
                for (const Bytes& run : runs) {
                    blocks.Write("ab", 2);
                    blocks.WriteKept(run.data(), run.size());
                    expected.insert(expected.end(), {'a', 'b'});
                    expected.insert(expected.end(), run.begin(), run.end());
                    ASSERT_EQ(blocks.Tell(), expected.size());
                }
            }
            blocks.Flush();
            for (Bytes& run : runs) std::fill(run.begin(), run.end(), 0xEE);
            EXPECT_EQ(target.Bytes(), expected);
            EXPECT_EQ(blocks.Size(), expected.size());
        }
    }
}

// A target that fails its n-th write, as a full disk does.
class FailingTarget final : public PassThroughStream {
public:
    FailingTarget(platform::ByteStream& inner, int failAt)
        : PassThroughStream(inner), m_left(failAt) {}
    void Write(const void* src, size_t n) override {
        if (--m_left == 0)
            throw platform::FileException(platform::FileException::diskFull, ENOSPC, {});
        PassThroughStream::Write(src, n);
    }

private:
    int m_left;
};

TEST(ArchivePaths, AWriteBehindOnItsThreadThatFailsFailsTheFlushAndEveryLaterOne) {
    for (const auto behind : {BlockWriter::Behind::off, BlockWriter::Behind::on}) {
        for (int failAt = 1; failAt <= 6; ++failAt) {
            SCOPED_TRACE(failAt);
            MemoryStream target;
            FailingTarget failing(target, failAt);
            BlockWriter blocks(failing, 64, behind);
            FwArchive ar(blocks, FwArchive::store);
            // Never reported as written: the failure comes out by the flush at the latest.
            EXPECT_THROW(
                {
                    Script(ar, nullptr);
                    ar.Flush();
                },
                platform::FileException);
            EXPECT_THROW(blocks.Flush(), platform::FileException);
        }
    }
}

// In place from memory (0), through a stream (1), or through blocks of the given size.
constexpr size_t kInPlace = 0, kThrough = 1;
const size_t kReaders[] = {kInPlace, kThrough, 2,     7,
                           64,       4096,     70000, platform::BlockReader::kBlockSize};

// What a read gives: the values, or the failure, and where the archive stood after it.
std::string Loaded(const Bytes& bytes, size_t reader) {
    MemoryView view(bytes);
    PassThrough through(view);
    std::unique_ptr<platform::BlockReader> blocks;
    platform::ByteStream* stream = &view;
    if (reader == kThrough) stream = &through;
    if (reader > kThrough)
        stream = (blocks = std::make_unique<platform::BlockReader>(through, reader)).get();
    FwArchive ar(*stream, FwArchive::load);
    std::ostringstream read;
    try {
        Script(ar, &read);
    } catch (const ArchiveException& e) {
        read << "archive error " << e.cause();
    }
    read << " at " << ar.Tell();
    return read.str();
}

// Every cut and changed byte read on every path is thousands of reads: the cases are dealt
// out to shards that run side by side, none of them long on a busy machine.
constexpr int kShards = 8;
class ArchivePathsShard : public testing::TestWithParam<int> {
protected:
    bool Mine(size_t caseIndex) const {
        return static_cast<int>(caseIndex % kShards) == GetParam();
    }
};

TEST_P(ArchivePathsShard, LoadingInPlaceAndThroughAStreamReadAndFailAlike) {
    MemoryStream stored;
    StoreScript(stored);
    const Bytes& whole = stored.Bytes();
    const std::string expected = Loaded(whole, kThrough);
    ASSERT_EQ(expected.find("error"), std::string::npos);
    if (GetParam() == 0)
        for (size_t reader : kReaders) EXPECT_EQ(Loaded(whole, reader), expected) << reader;

    // Every cut, and length bytes made larger than what is left.
    size_t index = 0;
    for (size_t cut = 0; cut < whole.size(); cut += cut < 400 ? 1 : 97) {
        if (!Mine(index++)) continue;
        SCOPED_TRACE(cut);
        const Bytes part(whole.begin(), whole.begin() + cut);
        const std::string read = Loaded(part, kThrough);
        EXPECT_NE(read.find("archive error"), std::string::npos);
        for (size_t reader : kReaders) EXPECT_EQ(Loaded(part, reader), read) << reader;
    }
    for (size_t at = 0; at < 400; ++at) {
        if (!Mine(at)) continue;
        SCOPED_TRACE(at);
        Bytes changed = whole;
        changed[at] = 0xFF;
        const std::string read = Loaded(changed, kThrough);
        for (size_t reader : kReaders) EXPECT_EQ(Loaded(changed, reader), read) << reader;
    }
}
INSTANTIATE_TEST_SUITE_P(ArchivePaths, ArchivePathsShard, testing::Range(0, kShards));

TEST(ArchivePaths, BlockStreamsSeekAndGoOneWay) {
    MemoryStream target;
    {
        BlockWriter blocks(target, 8);
        FwArchive ar(blocks, FwArchive::store);
        ar.WriteDword(0);
        for (int i = 0; i < 10; ++i) ar.WriteWord(static_cast<uint16_t>(i));
        const uint64_t end = ar.Tell();
        EXPECT_EQ(end, 24u);
        ar.Seek(0);
        ar.WriteDword(static_cast<uint32_t>(end));
        ar.Seek(end);
        ar.WriteByte(0xEE);
        ar.Flush();
        uint8_t b;
        EXPECT_THROW(blocks.Read(&b, 1), platform::FileException);
    }
    Bytes expected = {24, 0, 0, 0};
    for (int i = 0; i < 10; ++i) expected.insert(expected.end(), {static_cast<uint8_t>(i), 0});
    expected.push_back(0xEE);
    EXPECT_EQ(target.Bytes(), expected);

    // The block reader seeks inside its block and beyond it, and refuses to write.
    for (size_t blockSize : {size_t{1}, size_t{5}, size_t{16}, size_t{100}}) {
        SCOPED_TRACE(blockSize);
        MemoryView view(target.Bytes());
        platform::BlockReader in(view, blockSize);
        FwArchive ar(in, FwArchive::load);
        EXPECT_EQ(ar.ReadDword(), 24u);
        ar.Seek(20);
        EXPECT_EQ(ar.ReadWord(), 8u);
        ar.Seek(6);
        EXPECT_EQ(ar.ReadWord(), 1u);
        ar.Skip(14);
        EXPECT_EQ(ar.ReadWord(), 9u);
        EXPECT_EQ(ar.ReadByte(), 0xEE);
        EXPECT_EQ(ar.BytesLeft(), 0u);
        EXPECT_THROW(ar.ReadByte(), ArchiveException);
        ar.Seek(100);
        EXPECT_EQ(ar.BytesLeft(), 0u);
        EXPECT_THROW(in.Write("x", 1), platform::FileException);
    }

    // Bytes never flushed are dropped with the writer.
    MemoryStream dropped;
    {
        BlockWriter blocks(dropped, 64);
        blocks.Write("abc", 3);
    }
    EXPECT_TRUE(dropped.Bytes().empty());
}

TEST(ArchivePaths, LentBytesStayAsReadWhileTheReaderReadsOn) {
    Bytes source(20000);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 131 + i / 251);
    for (size_t blockSize : {size_t{1}, size_t{7}, size_t{64}, size_t{4096}, size_t{65536}}) {
        SCOPED_TRACE(blockSize);
        MemoryView view(source);
        platform::BlockReader in(view, blockSize);
        FwArchive ar(in, FwArchive::load);
        struct Lent {
            uint64_t at;
            size_t n;
            std::shared_ptr<const uint8_t> bytes;
        };
        std::vector<Lent> lent;
        size_t refused = 0;
        for (size_t step = 0; ar.BytesLeft() > 0; ++step) {
            const size_t n = std::min<uint64_t>(1 + step * 37 % 300, ar.BytesLeft());
            const uint64_t at = ar.Tell();
            if (step % 3 == 2) {
                Bytes read(n);
                ar.ReadExact(read.data(), n);
                ASSERT_TRUE(std::equal(read.begin(), read.end(), source.begin() + at));
                continue;
            }
            if (auto bytes = ar.TakeShared(n)) {
                lent.push_back({at, n, std::move(bytes)});
                ASSERT_EQ(ar.Tell(), at + n);
            } else {
                // Not all in the block: nothing taken, and the bytes read normally.
                ++refused;
                ASSERT_EQ(ar.Tell(), at);
                ar.Skip(n);
            }
        }
        EXPECT_FALSE(lent.empty() && blockSize > 300);
        EXPECT_EQ(refused > 0, blockSize < 65536);
        // Every block read after the lending went somewhere else.
        for (const auto& [at, n, bytes] : lent) {
            ASSERT_TRUE(std::equal(bytes.get(), bytes.get() + n, source.begin() + at)) << at;
        }
    }
    // Other streams lend nothing.
    MemoryView view(source);
    FwArchive plain(view, FwArchive::load);
    EXPECT_EQ(plain.TakeShared(10), nullptr);
    EXPECT_EQ(plain.Tell(), 0u);
}

// A source with a byte that cannot be read (a bad sector), which may say it is longer than
// it is (a file cut short while it is read).
class FailingSource final : public platform::ByteStream {
public:
    FailingSource(const Bytes& bytes, uint64_t badByte, uint64_t claimed)
        : m_view(bytes), m_badByte(badByte), m_claimed(claimed) {}
    size_t Read(void* dst, size_t n) override {
        if (Tell() <= m_badByte && m_badByte - Tell() < n)
            throw platform::FileException(platform::FileException::generic, 5, {});
        return m_view.Read(dst, n);
    }
    void Write(const void*, size_t) override {}
    uint64_t Tell() const override { return m_view.Tell(); }
    void Seek(uint64_t pos) override { m_view.Seek(pos); }
    uint64_t Size() const override { return m_claimed; }

private:
    MemoryView m_view;
    const uint64_t m_badByte;
    const uint64_t m_claimed;
};

// Reads n bytes at a time through blocks, in place where it can, until the end or a failure;
// the bytes read, then "!" and where it failed.
std::string ReadAll(platform::BlockReader& in, size_t n) {
    FwArchive ar(in, FwArchive::load);
    std::string out;
    try {
        for (size_t step = 0;; ++step) {
            const size_t want = std::min<uint64_t>(n + step % 3, ar.BytesLeft());
            if (want == 0) break;
            Bytes b(want);
            if (step % 4 == 3) {
                const auto lent = ar.TakeShared(want);
                if (lent) {
                    std::copy(lent.get(), lent.get() + want, b.begin());
                } else {
                    ar.ReadExact(b.data(), want);
                }
            } else {
                ar.ReadExact(b.data(), want);
            }
            out.append(b.begin(), b.end());
        }
    } catch (const std::exception&) {
        out += "!" + std::to_string(out.size());
    }
    return out;
}

TEST(ArchivePaths, BlocksReadAheadOnTheirThreadGiveTheSameBytesAndFailures) {
    Bytes source(5000);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 7 + i / 256);
    using Ahead = platform::BlockReader::Ahead;
    // 125 blocks of 40 bytes, each lending some: more than the reader holds ahead.
    for (size_t blockSize :
         {size_t{1}, size_t{7}, size_t{40}, size_t{64}, size_t{333}, size_t{8192}}) {
        for (size_t n : {size_t{1}, size_t{10}, size_t{50}, size_t{700}}) {
            // No bad byte, the first, one in the middle, the last; cut short by 1000 bytes.
            for (uint64_t bad : {uint64_t{99999}, uint64_t{0}, uint64_t{2500}, uint64_t{4999}}) {
                for (uint64_t claimed : {uint64_t{5000}, uint64_t{6000}}) {
                    SCOPED_TRACE(testing::Message()
                                 << blockSize << " " << n << " " << bad << " " << claimed);
                    FailingSource plainSource(source, bad, claimed);
                    FailingSource aheadSource(source, bad, claimed);
                    platform::BlockReader plain(plainSource, blockSize, Ahead::off);
                    platform::BlockReader ahead(aheadSource, blockSize, Ahead::on);
                    EXPECT_EQ(ReadAll(ahead, n), ReadAll(plain, n));
                }
            }
        }
    }
}

// A source that notes the thread of each read.
class ThreadNotingSource final : public platform::ByteStream {
public:
    explicit ThreadNotingSource(const Bytes& bytes) : m_view(bytes) {}
    size_t Read(void* dst, size_t n) override {
        readers.push_back(std::this_thread::get_id());
        return m_view.Read(dst, n);
    }
    void Write(const void*, size_t) override {}
    uint64_t Tell() const override { return m_view.Tell(); }
    void Seek(uint64_t pos) override { m_view.Seek(pos); }
    uint64_t Size() const override { return m_view.Size(); }
    std::vector<std::thread::id> readers;  // the reading thread's only while it runs

private:
    MemoryView m_view;
};

// Nobody waits for the reading thread to start: the first block is read where it is wanted,
// the rest on the thread.
TEST(ArchivePaths, TheFirstBlockIsReadWhereItIsWantedAndTheRestAhead) {
    Bytes source(5000);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 3);
    ThreadNotingSource noting(source);
    std::string read;
    {
        platform::BlockReader in(noting, 100, platform::BlockReader::Ahead::on);
        read = ReadAll(in, 10);
    }
    EXPECT_EQ(read, std::string(source.begin(), source.end()));
    ASSERT_GE(noting.readers.size(), 50u);
    EXPECT_EQ(noting.readers.front(), std::this_thread::get_id());
    for (size_t i = 1; i < noting.readers.size(); ++i)
        EXPECT_NE(noting.readers[i], std::this_thread::get_id()) << i;
}

TEST(ArchivePaths, ASeekOutOfTheBlockEndsTheReadingAheadOnItsThread) {
    Bytes source(100000);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i ^ i >> 9);
    MemoryView view(source);
    platform::BlockReader in(view, 100, platform::BlockReader::Ahead::on);
    FwArchive ar(in, FwArchive::load);
    auto at = [&source](uint64_t pos) {
        return uint32_t(source[pos]) | uint32_t(source[pos + 1]) << 8 |
               uint32_t(source[pos + 2]) << 16 | uint32_t(source[pos + 3]) << 24;
    };
    EXPECT_EQ(ar.ReadDword(), at(0));
    ar.Skip(5000);  // within the blocks read ahead
    EXPECT_EQ(ar.ReadDword(), at(5004));
    ar.Seek(90000);  // away: the source is read from there on
    EXPECT_EQ(ar.ReadDword(), at(90000));
    ar.Seek(10);
    EXPECT_EQ(ar.ReadDword(), at(10));
    // A read of more than a block goes straight to its place.
    Bytes big(30000);
    ar.ReadExact(big.data(), big.size());
    EXPECT_TRUE(std::equal(big.begin(), big.end(), source.begin() + 14));
    EXPECT_EQ(ar.ReadDword(), at(30014));
    EXPECT_EQ(ar.BytesLeft(), source.size() - 30018);
}

}  // namespace
