/*
 * Tests the embedded package end to end: adding files to its table, writing it alone or after
 * other content, reading its directory back, and extracting members into a folder, to their stored
 * paths, or out of a program's own file. Each PackageTest starts with a fresh temporary folder
 * holding three source files (an empty one, a large one and a document with a Hangul name given
 * through CP949) and a prompt that answers by script. Hand-built trailers and directories feed
 * damaged and hostile packages to the reader. A Python peer script checks the format from outside.
 * The last tests follow a path the operator chose during an import into picture objects read
 * later.
 */
#include "model/package/embedded_package.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "devices/runtime_state.h"
#include "model/image_object.h"
#include "model/package/package_paths.h"
#include "platform/byte_stream.h"
#include "platform/cp949.h"
#include "platform/file.h"
#include "platform/fw_archive.h"
#include "platform/paths.h"
#include "support/hangul_names.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Whole files are compared as byte vectors throughout.
std::vector<uint8_t> ReadAll(const fs::path& p) {
    return platform::File::ReadAll(p);
}

// Creates or truncates the file; an empty vector leaves an empty file, which empty.tga relies on.
void WriteAll(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Seeded, so the same size and seed always give the same bytes. Even indices hold i / 7, so
// indices 0, 2, 4 and 6 give 0 and indices 8, 10 and 12 give 1.
std::vector<uint8_t> Random(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    // Half random, half repeating, so that it compresses somewhat.
    for (size_t i = 0; i < n; ++i) v[i] = i % 2 ? uint8_t(rng()) : uint8_t(i / 7);
    return v;
}

// Stored paths, AddFile and MapRenamedPath all work on the CP949 form of a path, so the
// Hangul-named file must survive this conversion.
std::string Cp949(const fs::path& p) {
    return platform::PathToCp949(p);
}

// Answers every question the same way and records them.
struct ScriptedPrompt : IPackagePrompt {
    PackageAnswer replace = PackageAnswer::yes;
    PackageAnswer change = PackageAnswer::no;
    fs::path chosen;
    std::vector<std::string> asked;
    PackageAnswer AskReplace(const std::string& text, bool) override {
        asked.push_back(text);
        return replace;
    }
    PackageAnswer AskChangePath(const std::string& text, bool) override {
        asked.push_back(text);
        return change;
    }
    fs::path ChooseSavePath(const fs::path&, const std::string&, const std::string&,
                            const fs::path&) override {
        return chosen;
    }
};

// Runs the peer script next to the test data and returns its standard output. A nonzero exit gives
// "failed: " plus the output, and a failed popen gives "failed". So success means an empty string
// for silent commands, or output not starting with "failed".
std::string RunPeer(const std::string& args) {
    const std::string command =
        std::string("python3 ") + TOVIK_TEST_DATA_DIR + "/../model/package_peer.py " + args;
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "failed";
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = ::pclose(pipe);
    return status == 0 ? out : "failed: " + out;
}

class PackageTest : public ::testing::Test {
protected:
    // Sources live in src and extraction targets in out. The order of files is the order AddAll
    // adds them, so package entry i corresponds to files[i].
    void SetUp() override {
        src = m_temp.Path() / "src";
        out = m_temp.Path() / "out";
        fs::create_directories(src);
        fs::create_directories(out);
        files = {{src / "empty.tga", {}},
                 {src / "big.bmp", Random(100000, 1)},
                 {src / platform::PathFromCp949(platform::cp949::FromUtf8("화면.kvd").value()),
                  Random(5000, 2)}};
        for (auto& [path, bytes] : files) WriteAll(path, bytes);
        package.SetPrompt(&prompt);
    }
    void AddAll() {
        // A failed assertion here only leaves this helper, not the calling test.
        for (auto& [path, bytes] : files) ASSERT_TRUE(package.AddFile(Cp949(path)));
    }
    // Every file as a package after a stub of `size` random bytes, in `output`.
    void AppendAllTo(const fs::path& stub, size_t size, const fs::path& output) {
        AddAll();
        // The stub's seed is its size, and the stub is exactly size bytes, because tests check
        // that the first member starts at that offset.
        WriteAll(stub, Random(size, static_cast<unsigned>(size)));
        // Callers wrap this helper in ASSERT_NO_FATAL_FAILURE so a failure inside it also stops
        // the test.
        ASSERT_EQ(package.AppendToCopy(stub, output, nullptr), PKG_DONE);
    }

    TempFolder m_temp;
    fs::path src, out;
    std::vector<std::pair<fs::path, std::vector<uint8_t>>> files;
    ScriptedPrompt prompt;
    CEmbeddedPackage package;
};

TEST_F(PackageTest, WrittenPackagesExtractToTheSameBytes) {
    AddAll();
    std::vector<std::pair<int, int>> events;  // code, percent or entry index
    const fs::path qve = m_temp.Path() / "show.qve";
    ASSERT_EQ(
        package.WritePackage(
            qve,
            [&](int code, const void* data) {
                // The data pointer is read as an int only for PKG_PERCENT; other codes record 0
                // without touching it.
                events.push_back({code, code == PKG_PERCENT ? *static_cast<const int*>(data) : 0});
            }),
        PKG_DONE);
    // The empty member: start and done with no percentage between; an 8-byte stream.
    ASSERT_GE(events.size(), 2u);
    // The empty file is added first, so the first two events and entry 0 belong to it.
    EXPECT_EQ(events[0].first, PKG_MEMBER_START);
    EXPECT_EQ(events[1].first, PKG_MEMBER_DONE);
    EXPECT_EQ(package.GetEntry(0).m_compressedSize, 8u);
    EXPECT_EQ(events.back().first, PKG_MEMBER_DONE);
    // last ends as the final percentage reported, which must reach 100 once all members are
    // written.
    int last = -1;
    for (auto [code, value] : events)
        if (code == PKG_PERCENT) last = value;
    EXPECT_EQ(last, 100);

    // A fresh reader learns the entries only from the written file. Entry 1 keeps the full CP949
    // source path plus its bare name, and entry 0 starts at offset 0 because nothing precedes the
    // package.
    CEmbeddedPackage reader;
    ASSERT_EQ(reader.ReadDirectory(qve), PKG_DONE);
    ASSERT_EQ(reader.GetCount(), 3);
    EXPECT_EQ(reader.GetEntry(1).m_path, Cp949(files[1].first));
    EXPECT_EQ(reader.GetEntry(1).m_name, "big.bmp");
    EXPECT_EQ(reader.GetEntry(0).m_dataOffset, 0u);
    reader.SetPrompt(&prompt);
    ASSERT_EQ(reader.ExtractToFolder(qve, out, nullptr), PKG_DONE);
    // Each member is found by its bare name directly in out, so folder parts of the stored paths
    // are not recreated.
    for (auto& [path, bytes] : files) EXPECT_EQ(ReadAll(out / path.filename()), bytes) << path;
    // The extracted .kvd file, files[2], is expected to be reported as the document.
    EXPECT_EQ(reader.GetDocumentPath(), out / files[2].first.filename());
}

TEST_F(PackageTest, AnIndependentReaderAndWriterAgree) {
    AddAll();
    const fs::path qve = m_temp.Path() / "ours.qve";
    ASSERT_EQ(package.WritePackage(qve, nullptr), PKG_DONE);
    const fs::path peerOut = m_temp.Path() / "peer";
    fs::create_directories(peerOut);
    // The peer must exit with status 0 and print nothing for its extraction to count as agreeing
    // with ours.
    ASSERT_EQ(RunPeer("extract " + qve.string() + " " + peerOut.string()), "");
    for (auto& [path, bytes] : files) EXPECT_EQ(ReadAll(peerOut / path.filename()), bytes);

    // Theirs, appended to other content, read by ours.
    const fs::path theirs = m_temp.Path() / "theirs.bin";
    WriteAll(theirs, Random(1000, 3));
    // The peer appends a package with big.bmp then empty.tga after the 1000 existing bytes, so
    // entry 0 is big.bmp and its data starts at offset 1000.
    ASSERT_EQ(RunPeer("write " + theirs.string() + " --append " + files[1].first.string() + " " +
                      files[0].first.string()),
              "");
    CEmbeddedPackage reader;
    ASSERT_EQ(reader.ReadDirectory(theirs), PKG_DONE);
    EXPECT_EQ(reader.GetEntry(0).m_dataOffset, 1000u);
    const fs::path ourOut = m_temp.Path() / "ours-out";
    fs::create_directories(ourOut);
    ASSERT_EQ(reader.ExtractToFolder(theirs, ourOut, nullptr), PKG_DONE);
    EXPECT_EQ(ReadAll(ourOut / "big.bmp"), files[1].second);
    EXPECT_EQ(ReadAll(ourOut / "empty.tga"), files[0].second);
}

TEST_F(PackageTest, AppendedToACopyTheFirstMemberFollowsTheContent) {
    const fs::path stub = m_temp.Path() / "stub.bin";
    const fs::path qve = m_temp.Path() / "appended.bin";
    ASSERT_NO_FATAL_FAILURE(AppendAllTo(stub, 1000, qve));
    CEmbeddedPackage reader;
    ASSERT_EQ(reader.ReadDirectory(qve), PKG_DONE);
    // The first member's data starts right after the 1000 stub bytes, and those bytes are copied
    // unchanged.
    EXPECT_EQ(reader.GetEntry(0).m_dataOffset, 1000u);
    const auto bytes = ReadAll(qve);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 1000), ReadAll(stub));
    // rfind with position 0 returns 0 only when the output starts with "failed", so this checks
    // that the peer could list the appended package.
    EXPECT_NE(RunPeer("list " + qve.string()).rfind("failed", 0), 0u);
    // A missing stub gives PKG_COPY_FAILED, and no output file may be left behind.
    EXPECT_EQ(package.AppendToCopy(m_temp.Path() / "none", m_temp.Path() / "x.bin", nullptr),
              PKG_COPY_FAILED);
    EXPECT_FALSE(fs::exists(m_temp.Path() / "x.bin"));
}

// A program with a package after it: each entry comes out of the program's own file.
TEST_F(PackageTest, ExtractEntryReadsThePackageAfterTheProgramsOwnFile) {
    const fs::path stub = m_temp.Path() / "stub.bin";
    const fs::path program = m_temp.Path() / "program";
    ASSERT_NO_FATAL_FAILURE(AppendAllTo(stub, 3000, program));
    // Built from a program path, the package reads its entries from that file, which ProgramFile
    // returns.
    CEmbeddedPackage running(program);
    running.SetPrompt(&prompt);
    EXPECT_EQ(running.ProgramFile(), program);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(running.ExtractEntry(i, out), PKG_DONE) << i;
        EXPECT_EQ(ReadAll(out / files[i].first.filename()), files[i].second) << i;
    }
    // Index 3 is one past the three entries and is refused like a program with nothing after it.
    EXPECT_EQ(running.ExtractEntry(3, out), PKG_NOT_PACKAGE);
    // A program with nothing after it, and a folder in place of a program.
    EXPECT_EQ(CEmbeddedPackage(stub).ExtractEntry(0, out), PKG_NOT_PACKAGE);
    // For a folder only the absence of success is checked, not which code is returned.
    EXPECT_NE(CEmbeddedPackage(m_temp.Path()).ExtractEntry(0, out), PKG_DONE);
}

TEST_F(PackageTest, TheTableKeepsEachPathOnceAndHoldsAtMost1024) {
    EXPECT_TRUE(package.AddFile(Cp949(files[1].first)));
    // A path already in the table is refused, and so is a file that does not exist.
    EXPECT_FALSE(package.AddFile(Cp949(files[1].first)));
    EXPECT_FALSE(package.AddFile(Cp949(src / "missing.bmp")));
    // The loop starts at 1 because one entry is already in. kMaxEntries - 1 more fill the table,
    // after which a further add fails and the count stays 1024.
    for (int i = 1; i < CEmbeddedPackage::kMaxEntries; ++i) {
        const fs::path p = src / ("f" + std::to_string(i));
        WriteAll(p, {uint8_t(i)});
        ASSERT_TRUE(package.AddFile(Cp949(p))) << i;
    }
    const fs::path extra = src / "extra";
    WriteAll(extra, {1});
    EXPECT_FALSE(package.AddFile(Cp949(extra)));
    EXPECT_EQ(package.GetCount(), 1024);
    CEmbeddedPackage empty;
    // An empty table writes nothing and returns PKG_NO_ENTRIES; a package with entries but no stub
    // cannot write a self-extractor.
    EXPECT_EQ(empty.WritePackage(m_temp.Path() / "e.qve", nullptr), PKG_NO_ENTRIES);
    EXPECT_EQ(package.WriteSelfExtractor(1, m_temp.Path() / "s.exe", nullptr), PKG_NO_STUB);
}

// A package's trailer and directory built by hand.
std::vector<uint8_t> Trailer(uint32_t count, const char* version = "1.10") {
    // The trailer is 30 bytes: a 4-byte little-endian count, 4 version characters and the 22-byte
    // marker. A count of 2 starts with the bytes 02 00 00 00.
    std::vector<uint8_t> t;
    for (int i = 0; i < 4; ++i) t.push_back(uint8_t(count >> (8 * i)));
    // Exactly four characters are copied, so version must hold at least four.
    t.insert(t.end(), version, version + 4);
    const char* marker = "!ORVANE_EMBEDDED_FILE!";
    t.insert(t.end(), marker, marker + 22);
    return t;
}

// Each entry holds the offset, original size and compressed size as little-endian 32-bit words,
// then the path bytes followed by their length, then the name bytes followed by their length.
std::vector<uint8_t> Member(const std::vector<uint8_t>& body, uint32_t offset,
                            const std::string& path, const std::string& name, uint32_t original,
                            uint32_t compressedLie = 0) {
    std::vector<uint8_t> d;
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) d.push_back(uint8_t(v >> (8 * i)));
    };
    put(offset);
    put(original);
    // A nonzero compressedLie replaces the real stream size, so a test can claim more compressed
    // bytes than exist.
    put(compressedLie ? compressedLie : static_cast<uint32_t>(body.size()));
    d.insert(d.end(), path.begin(), path.end());
    put(static_cast<uint32_t>(path.size()));
    d.insert(d.end(), name.begin(), name.end());
    put(static_cast<uint32_t>(name.size()));
    return d;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& in) {
    // Level 6 zlib; the return code is not checked, and the buffer is cut to the size compress2
    // reports.
    uLongf n = compressBound(in.size());
    std::vector<uint8_t> out(n);
    compress2(out.data(), &n, in.data(), in.size(), 6);
    out.resize(n);
    return out;
}

// One member package: the stream, its directory entry and the trailer.
std::vector<uint8_t> OneMember(const std::vector<uint8_t>& body, const std::string& path,
                               const std::string& name, uint32_t original, bool corrupt = false) {
    std::vector<uint8_t> stream = Deflate(body);
    // XORing the middle byte damages the stream so it no longer inflates to the body.
    if (corrupt) stream[stream.size() / 2] ^= 0x5A;
    std::vector<uint8_t> file = stream;
    // The single stream starts at offset 0, its directory entry follows it, and the trailer comes
    // last.
    const auto dir = Member(stream, 0, path, name, original);
    file.insert(file.end(), dir.begin(), dir.end());
    const auto trailer = Trailer(1);
    file.insert(file.end(), trailer.begin(), trailer.end());
    return file;
}

TEST_F(PackageTest, DamagedDirectoriesAreRefused) {
    const std::vector<uint8_t> body(50, 7);
    auto lengthPastEnd = OneMember(body, "C:\\a.bmp", "a.bmp", 50);
    // The 30 trailer bytes end the file, so the byte just before them is the high byte of the name
    // length. 0x7F there makes the length about two billion, far past the file.
    lengthPastEnd[lengthPastEnd.size() - 31] = 0x7F;  // the name length
    std::vector<std::pair<const char*, std::pair<std::vector<uint8_t>, int>>> cases = {
        {"other version",
         {[&] {
              auto f = OneMember(body, "a", "a", 50);
              // 22 marker bytes follow the 4 version bytes, so the version starts 26 bytes from
              // the end; "1.00" there is a version the reader refuses.
              std::memcpy(&f[f.size() - 26], "1.00", 4);
              return f;
          }(),
          PKG_NOT_PACKAGE}},
        {"no marker", {std::vector<uint8_t>(100, 0), PKG_NOT_PACKAGE}},
        {"too short", {std::vector<uint8_t>(10, 0), PKG_NOT_PACKAGE}},
        {"no entries", {Trailer(0), PKG_NO_ENTRIES}},
        {"count past the table", {Trailer(2000), PKG_NOT_PACKAGE}},
        {"count past the file", {Trailer(3), PKG_NOT_PACKAGE}},
        {"length past the end", {lengthPastEnd, PKG_NOT_PACKAGE}},
        {"stream past the directory",
         {[&] {
              // The entry claims 9999 compressed bytes before the directory, though no stream
              // precedes it at all.
              auto f = Member(body, 0, "a", "a", 50, 9999);
              auto t = Trailer(1);
              f.insert(f.end(), t.begin(), t.end());
              return f;
          }(),
          PKG_NOT_PACKAGE}},
    };
    for (auto& [name, c] : cases) {
        const fs::path p = m_temp.Path() / "bad.qve";
        WriteAll(p, c.first);
        EXPECT_EQ(package.ReadDirectory(p), c.second) << name;
        // A refused read must also leave the table empty, even though the same package object is
        // reused across cases.
        EXPECT_EQ(package.GetCount(), 0) << name;
    }
    EXPECT_EQ(package.ReadDirectory(m_temp.Path() / "missing.qve"), PKG_CANNOT_OPEN);
}

TEST_F(PackageTest, HostileMembersWriteNothingOutsideTheFolderAndTruncateNothing) {
    const fs::path outside = m_temp.Path() / "outside.txt";
    WriteAll(outside, {'k', 'e', 'e', 'p'});
    const fs::path kept = out / "kept.bmp";
    WriteAll(kept, {'o', 'l', 'd'});
    // A link in the folder pointing outside: replaced as a link, never followed.
    fs::create_symlink(outside, out / "link.bmp");
    const std::vector<uint8_t> body(300, 'x');
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    // Every case extracts into out. The corrupt stream and the member that inflates to 100000
    // bytes while declaring 10 both target kept.bmp, which must keep its old three bytes.
    const Case cases[] = {
        {"dot dot name", OneMember(body, "..", "..", 300)},
        {"parent path name", OneMember(body, "../outside.txt", "../outside.txt", 300)},
        {"absolute name", OneMember(body, "/etc/x", "/tmp/outside.txt", 300)},
        {"corrupt stream", OneMember(body, "kept.bmp", "kept.bmp", 300, true)},
        {"bigger than it says",
         OneMember(std::vector<uint8_t>(100000, 0), "kept.bmp", "kept.bmp", 10)},
        {"link", OneMember(body, "link.bmp", "link.bmp", 300)},
    };
    prompt.replace = PackageAnswer::yes;
    for (const Case& c : cases) {
        const fs::path qve = m_temp.Path() / "hostile.qve";
        WriteAll(qve, c.file);
        package.ExtractToFolder(qve, out, nullptr);
        EXPECT_EQ(ReadAll(outside), (std::vector<uint8_t>{'k', 'e', 'e', 'p'})) << c.what;
        EXPECT_EQ(ReadAll(kept), (std::vector<uint8_t>{'o', 'l', 'd'})) << c.what;
    }
    // The link itself was replaced by the member.
    EXPECT_FALSE(fs::is_symlink(out / "link.bmp"));
    EXPECT_EQ(ReadAll(out / "link.bmp"), body);
    // Afterwards the temporary folder may hold only the outside file, the package, src and out, so
    // no member landed beside them.
    for (const auto& item : fs::directory_iterator(m_temp.Path()))
        EXPECT_TRUE(item.path() == outside || item.path().filename() == "hostile.qve" ||
                    item.path() == src || item.path() == out)
            << item.path();
    // Original paths: relative or climbing paths are refused.
    const fs::path qve = m_temp.Path() / "climb.qve";
    // The stored path climbs out of out through "..", which extraction to original paths refuses
    // without touching the file it points to.
    WriteAll(qve, OneMember(body, Cp949(out) + "/../outside.txt", "outside.txt", 300));
    EXPECT_EQ(package.ExtractToOriginalPaths(qve, nullptr), PKG_OUTPUT_ERROR);
    EXPECT_EQ(ReadAll(outside), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
}

TEST_F(PackageTest, QuestionsAboutExistingFilesAndToAllAnswers) {
    AddAll();
    WriteAll(src / "more.bmp", Random(10, 5));
    ASSERT_TRUE(package.AddFile(Cp949(src / "more.bmp")));
    const fs::path qve = m_temp.Path() / "q.qve";
    ASSERT_EQ(package.WritePackage(qve, nullptr), PKG_DONE);
    // Everything exists already: No-to-all at the first question skips the other pictures,
    // but the document is still asked about.
    for (auto& [path, bytes] : files) WriteAll(out / path.filename(), {'o'});
    WriteAll(out / "more.bmp", {'o'});
    prompt.replace = PackageAnswer::noToAll;
    CEmbeddedPackage reader;
    reader.SetPrompt(&prompt);
    EXPECT_EQ(reader.ExtractToFolder(qve, out, nullptr), PKG_DONE);
    ASSERT_EQ(prompt.asked.size(), 2u);  // more.bmp (last first), then the document
    // The document's question is expected to quote its name, so the text contains ".kvd" followed
    // by a closing quote.
    EXPECT_NE(prompt.asked[1].find(".kvd\""), std::string::npos);
    // After No-to-all the overwrite mode stays at skipping existing files, and big.bmp keeps its
    // one byte.
    EXPECT_EQ(reader.GetOverwriteMode(), CEmbeddedPackage::SKIP_EXISTING);
    EXPECT_EQ(ReadAll(out / "big.bmp"), (std::vector<uint8_t>{'o'}));
}

TEST_F(PackageTest, MissingFoldersAreCreatedLevelByLevel) {
    AddAll();
    const fs::path qve = m_temp.Path() / "deep.qve";
    ASSERT_EQ(package.WritePackage(qve, nullptr), PKG_DONE);
    // None of a, b or c exists before extraction.
    const fs::path deep = m_temp.Path() / "a" / "b" / "c";
    ASSERT_EQ(package.ExtractToFolder(qve, deep, nullptr), PKG_DONE);
    EXPECT_EQ(ReadAll(deep / "big.bmp"), files[1].second);
}

TEST_F(PackageTest, ACancelledOrFailedWriteLeavesNoPackage) {
    AddAll();
    const fs::path qve = m_temp.Path() / "c.qve";
    WriteAll(qve, {'o', 'l', 'd'});
    EXPECT_EQ(package.WritePackage(qve,
                                   [&](int code, const void*) {
                                       // Cancelling at the first percentage must return
                                       // PKG_CANCELLED and leave the existing target with its
                                       // three old bytes.
                                       if (code == PKG_PERCENT) package.Cancel();
                                   }),
              PKG_CANCELLED);
    EXPECT_EQ(ReadAll(qve), (std::vector<uint8_t>{'o', 'l', 'd'}));
    // Skipped when running as root, since root writes into folders regardless of their permission
    // bits.
    if (::geteuid() != 0) {
        const fs::path locked = m_temp.Path() / "locked";
        fs::create_directories(locked);
        ::chmod(locked.c_str(), 0500);
        EXPECT_EQ(package.WritePackage(locked / "p.qve", nullptr), PKG_OUTPUT_ERROR);
        EXPECT_TRUE(fs::is_empty(locked));
        ::chmod(locked.c_str(), 0700);
    }
    // A member that vanished after it was added.
    fs::remove(files[1].first);
    EXPECT_EQ(package.WritePackage(m_temp.Path() / "v.qve", nullptr), PKG_SOURCE_ERROR);
    EXPECT_FALSE(fs::exists(m_temp.Path() / "v.qve"));
}

// Names up to the file system's limit of 255 bytes, for the package and for its members:
// written, then extracted into a folder and to the original paths.
TEST_F(PackageTest, NamesUpToTheLimitAreExportedAndImported) {
    // Each length uses a fresh writer and reader so no table or failure state carries over.
    // Everything made in a round is removed at its end, so the next length starts clean.
    for (const size_t length : NameLengthsUpToTheLimit()) {
        const fs::path member = src / HangulName(length, ".bmp");
        const std::vector<uint8_t> bytes = Random(3000, unsigned(length));
        WriteAll(member, bytes);
        CEmbeddedPackage writer;
        ASSERT_TRUE(writer.AddFile(Cp949(member))) << length;
        const fs::path qve = m_temp.Path() / HangulName(length, ".qve");
        ASSERT_EQ(writer.WritePackage(qve, nullptr), PKG_DONE) << length;

        CEmbeddedPackage reader;
        reader.SetPrompt(&prompt);
        ASSERT_EQ(reader.ExtractToFolder(qve, out, nullptr), PKG_DONE) << length;
        EXPECT_TRUE(reader.GetFailures().empty()) << length;
        EXPECT_EQ(ReadAll(out / member.filename()), bytes) << length;
        // Removing the source first means the bytes read back at its path can only have come from
        // the package.
        fs::remove(member);
        ASSERT_EQ(reader.ExtractToOriginalPaths(qve, nullptr), PKG_DONE) << length;
        EXPECT_TRUE(reader.GetFailures().empty()) << length;
        EXPECT_EQ(ReadAll(member), bytes) << length;
        fs::remove(member);
        fs::remove(qve);
        fs::remove(out / member.filename());
    }
}

// A member named like the package itself is refused without a question, and the others
// come out; the package stays as it was.
TEST_F(PackageTest, AMemberNamedLikeThePackageIsRefusedAndTheRestComeOut) {
    // The package is written inside out itself, so its member show.qve would land on the package.
    const fs::path qve = out / "show.qve";
    WriteAll(src / "show.qve", Random(333, 3));
    CEmbeddedPackage writer;
    ASSERT_TRUE(writer.AddFile(Cp949(src / "show.qve")));
    ASSERT_TRUE(writer.AddFile(Cp949(files[1].first)));
    ASSERT_EQ(writer.WritePackage(qve, nullptr), PKG_DONE);
    const std::vector<uint8_t> package = ReadAll(qve);
    prompt.replace = PackageAnswer::yes;

    CEmbeddedPackage reader;
    reader.SetPrompt(&prompt);
    EXPECT_EQ(reader.ExtractToFolder(qve, out, nullptr), PKG_DONE);
    EXPECT_EQ(ReadAll(qve), package);
    EXPECT_EQ(ReadAll(out / "big.bmp"), files[1].second);
    // The clash is refused without any question, and it is recorded as the single failure, naming
    // the package path with a reason.
    EXPECT_TRUE(prompt.asked.empty());
    ASSERT_EQ(reader.GetFailures().size(), 1u);
    EXPECT_EQ(reader.GetFailures()[0].target, qve);
    EXPECT_FALSE(reader.GetFailures()[0].reason.empty());

    // To the original paths: a member stored under the package's own path, beside another.
    const fs::path self = m_temp.Path() / "self.qve";
    // The member's stored path is the package's own CP949 path.
    WriteAll(self, OneMember(Random(333, 4), Cp949(self), "self.qve", 333));
    const std::vector<uint8_t> before = ReadAll(self);
    EXPECT_EQ(reader.ExtractToOriginalPaths(self, nullptr), PKG_OUTPUT_ERROR);
    EXPECT_EQ(ReadAll(self), before);
    ASSERT_EQ(reader.GetFailures().size(), 1u);
    EXPECT_EQ(reader.GetFailures()[0].target, self);
}

// To the original paths no member is written through a symbolic link: not through a linked
// folder, and not over a link.
TEST_F(PackageTest, OriginalPathsNeverGoThroughALink) {
    const fs::path real = m_temp.Path() / "real";
    fs::create_directories(real);
    fs::create_directory_symlink(real, m_temp.Path() / "via");
    const fs::path outside = m_temp.Path() / "outside.txt";
    WriteAll(outside, {'k', 'e', 'e', 'p'});
    fs::create_symlink(outside, out / "final.bmp");
    const std::vector<uint8_t> body(300, 'x');
    // One stored path goes through the linked folder via, and the other is itself a link inside
    // out.
    for (const fs::path& stored : {m_temp.Path() / "via" / "pic.bmp", out / "final.bmp"}) {
        const fs::path qve = m_temp.Path() / "linked.qve";
        WriteAll(qve, OneMember(body, Cp949(stored), stored.filename().string(), 300));
        prompt.replace = PackageAnswer::yes;
        EXPECT_EQ(package.ExtractToOriginalPaths(qve, nullptr), PKG_OUTPUT_ERROR) << stored;
        // Exactly one failure is expected on each round, so the failure list starts fresh with
        // each extraction.
        ASSERT_EQ(package.GetFailures().size(), 1u) << stored;
        EXPECT_FALSE(package.GetFailures()[0].reason.empty());
    }
    EXPECT_TRUE(fs::is_empty(real));
    EXPECT_TRUE(fs::is_symlink(out / "final.bmp"));
    EXPECT_EQ(ReadAll(outside), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
}

TEST(PackagePaths, HelpersAndShellOperations) {
    std::string folder = "/a/b";
    // A separator is added only when missing: "/a/b" gains "/" once, a second call leaves it, and
    // a Windows path already ending in a backslash is kept.
    EXPECT_EQ(AddBackslash(folder), "/a/b/");
    EXPECT_EQ(AddBackslash(folder), "/a/b/");
    std::string windows = "C:\\x\\";
    EXPECT_EQ(AddBackslash(windows), "C:\\x\\");
    // Both backslash and slash separators are stripped to leave the bare name.
    EXPECT_EQ(PackageNameOf("C:\\Images\\a.tga"), "a.tga");
    EXPECT_EQ(PackageNameOf("/home/op/b.bmp"), "b.bmp");

    TempFolder temp;
    const fs::path deep = temp.Path() / "x" / "y";
    EXPECT_TRUE(MakeDir(deep));
    EXPECT_TRUE(DirExists(deep));
    WriteAll(deep / "f", {1});
    // The copy runs when the object is constructed, and a result of 0 means it succeeded.
    CShellFileOp copy(CShellFileOp::FO_COPY, deep / "f", temp.Path() / "g");
    EXPECT_EQ(copy.GetResult(), 0);
    EXPECT_TRUE(fs::exists(temp.Path() / "g"));
    // Without the flag in the second argument, a folder that holds a subfolder is not removed.
    EXPECT_FALSE(RemoveDir(temp.Path() / "x", false, true)) << "a subfolder needs the flag";
    EXPECT_TRUE(RemoveDir(temp.Path() / "x", true, true));
    EXPECT_FALSE(DirExists(temp.Path() / "x"));
}

}  // namespace

namespace {

// Pictures the operator saved elsewhere during an import to original paths reach the
// picture objects of documents read afterwards.
TEST_F(PackageTest, RenamedPicturesReachThePicturesOfDocumentsReadLater) {
    const fs::path picture = src / "logo.bmp";
    WriteAll(picture, Random(64, 9));
    ASSERT_TRUE(package.AddFile(Cp949(picture)));
    const fs::path qve = m_temp.Path() / "r.qve";
    ASSERT_EQ(package.WritePackage(qve, nullptr), PKG_DONE);
    // The original folder is gone and a file stands in its way: the operator picks a path.
    fs::remove_all(src);
    WriteAll(src, {'f'});
    const fs::path chosen = out / "logo-new.bmp";
    prompt.chosen = chosen;
    prompt.change = PackageAnswer::yes;
    CEmbeddedPackage reader;
    reader.SetPrompt(&prompt);
    const int result = reader.ExtractToOriginalPaths(qve, nullptr);
    ASSERT_EQ(result, PKG_DONE);
    // Exactly one rename is recorded, from the stored path to the chosen one.
    ASSERT_EQ(reader.GetRenames().size(), 1u);
    EXPECT_EQ(ReadAll(chosen).size(), 64u);
    std::string stored = Cp949(picture);
    EXPECT_EQ(MapRenamedPath(stored, reader.GetRenames()), Cp949(chosen));
    // Matching ignores case, so the upper-cased stored path maps to the same file, while an
    // unknown path comes back unchanged.
    std::string upper = platform::cp949::ToUpper(stored);
    EXPECT_EQ(MapRenamedPath(upper, reader.GetRenames()), Cp949(chosen));
    EXPECT_EQ(MapRenamedPath("C:\\other.bmp", reader.GetRenames()), "C:\\other.bmp");

    // A picture object read while the list is in force names the new file.
    CImageObject written(nullptr);
    {
        platform::MemoryStream stream;
        platform::FwArchive store(stream, platform::FwArchive::store);
        store.SetVersion(13);
        std::vector<uint8_t> record;
        // Base record, the stored path, transparency.
        for (int32_t v : {10, 20, 0, 0, 63, 63}) store.WriteInt(v);
        store.WriteString(stored);
        store.WriteInt(0);
        store.Flush();
        record = stream.TakeBytes();
        // The global points at the reader's list only while this record is read and is reset to
        // null afterwards, so other reads are not remapped. The reader must outlive the read, and
        // const_cast is needed because the global holds a non-const pointer.
        g_sysState.pPackageRenames = const_cast<std::vector<CPackageRename>*>(&reader.GetRenames());
        platform::MemoryView view(record);
        platform::FwArchive load(view, platform::FwArchive::load);
        load.SetVersion(13);
        written.Serialize(load);
        g_sysState.pPackageRenames = nullptr;
    }
    EXPECT_EQ(written.GetFilePath(), Cp949(chosen));
}

TEST(PackageRenames, MapTheFirstMatchIgnoringCase) {
    // Both entries match the queried path when case is ignored.
    const std::vector<CPackageRename> renames = {
        {"C:\\Images\\A.TGA", "/Images/A.TGA", "/home/op/a.tga"},
        {"c:\\images\\a.tga", "/Images/a.tga", "/second"},
    };
    // The first entry in list order wins, so the result is "/home/op/a.tga" rather than "/second".
    EXPECT_EQ(MapRenamedPath("c:\\IMAGES\\a.tga", renames), "/home/op/a.tga");
    EXPECT_EQ(MapRenamedPath("C:\\Images\\b.tga", renames), "C:\\Images\\b.tga");
}

}  // namespace
