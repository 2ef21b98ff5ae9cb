// The document around its file: opening and its refusals, saving and the save dialog,
// backup names, the idle backup, the on-air refusal, closing and the caption.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "devices/options.h"
#include "devices/runtime_state.h"
#include "devices/working_folders.h"
#include "document_bytes.h"
#include "fake_document_host.h"
#include "model/backup_paths.h"
#include "model/char_cell.h"
#include "model/document_host.h"
#include "model/page.h"
#include "model/vexal_doc.h"
#include "platform/atomic_file.h"
#include "platform/cp949.h"
#include "platform/file.h"
#include "render/page_thumbnail.h"
#include "support/hangul_names.h"
#include "support/test_child.h"

namespace fs = std::filesystem;

namespace {

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tovik_doc_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        g_backupDir = dir / "Backup";
        g_documentDir = dir;
        fs::create_directories(g_backupDir);
        g_options.AutoBackup = 1;
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir / "ro", fs::perms::owner_all, ec);
        fs::remove_all(dir);
        g_backupDir.clear();
        g_documentDir.clear();
        g_options.AutoBackup = 0;
    }
    fs::path WriteGolden(const fs::path& path, int version = 13, int pages = 1) {
        docbytes::Doc d;
        d.version = version;
        d.fontTable = docbytes::ForeignFontTable();
        d.channels = {4, 255};
        d.run[2] = pages - 1;
        for (int i = 0; i < pages; ++i) d.pages.push_back({{0, 0, 10, 30, 0, 10, 0}, 1, {}});
        return WriteBytes(path, docbytes::DocumentFile(d));
    }
    static fs::path WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    static std::vector<uint8_t> Read(const fs::path& path) { return platform::File::ReadAll(path); }

    fs::path dir;
    FakeHost host;
};

TEST_F(DocumentTest, OpeningReadsTheFileAndPlacesTheBackup) {
    CVexalDoc doc;
    doc.GetPages().InsertNewPage(0);  // replaced by the file's pages
    const fs::path file = WriteGolden(dir / "a.kvd", 13, 3);
    ASSERT_TRUE(doc.OnOpenDocument(file));
    EXPECT_EQ(doc.GetPageCount(), 3);
    EXPECT_EQ(doc.GetChannelSet().m_channels[4], 1);
    EXPECT_EQ(doc.GetTitle(), "a.kvd");
    EXPECT_EQ(doc.GetPathName(), file);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetBackupPath(), dir / "a.kvd.kvb");

    // From a folder that cannot be written the backup goes to the backup folder.
    fs::create_directories(dir / "ro");
    const fs::path locked = WriteGolden(dir / "ro" / "a.kvd");
    fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    CVexalDoc other;
    ASSERT_TRUE(other.OnOpenDocument(locked));
    EXPECT_EQ(other.GetBackupPath(), g_backupDir / "a.kvd.kvb");
}

TEST_F(DocumentTest, RefusedFilesAreReportedAndChangeNothing) {
    CVexalDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(WriteGolden(dir / "good.kvd", 13, 2)));
    const std::vector<uint8_t> before = doc.ToBytes();
    for (int version : {1, 14}) {
        EXPECT_FALSE(doc.OnOpenDocument(WriteGolden(dir / "bad.kvd", version)));
        EXPECT_EQ(host.messages.back(), "Unexpected file format.");
    }
    EXPECT_FALSE(doc.OnOpenDocument(dir / "missing.kvd"));
    EXPECT_EQ(host.messages.back(),
              "Failed to open document.\n" + (dir / "missing.kvd").string() + " was not found.");
    EXPECT_EQ(doc.ToBytes(), before);
    EXPECT_EQ(doc.GetPathName(), dir / "good.kvd");
    EXPECT_THROW(doc.InsertDocument(1, dir / "bad.kvd"), platform::ArchiveException);
    EXPECT_EQ(doc.ToBytes(), before);
}

TEST_F(DocumentTest, DamagedTextsAreReportedAsAnUnexpectedFormat) {
    CVexalDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(WriteGolden(dir / "good.kvd", 13, 2)));
    const std::vector<uint8_t> before = doc.ToBytes();
    // A text whose first cell names attribute -1, and one without cells.
    const docbytes::CharLook look{0, 0, 0, 0, 30, 100, 0, 0, 0, {}};
    const std::vector<uint8_t> attrs = docbytes::Bytes()
                                           .Add(docbytes::CharAttrRecord(look))
                                           .Add(docbytes::ColorAttrRecord({{}, {}, {}}))
                                           .b;
    const docbytes::Text negative{0, 0, 40, 40, 0, {docbytes::CellRecord('A', -1, 0, 13, attrs)}};
    const docbytes::Text empty{0, 0, 40, 40, 0, {}};
    for (const docbytes::Text& text : {negative, empty}) {
        docbytes::Doc d;
        d.fontTable = docbytes::ForeignFontTable();
        d.channels = {255};
        d.pages.push_back({{0, 0, 10, 30, 0, 10, 0}, 1, {}, {docbytes::TextRecord(text, 13)}});
        const fs::path path = WriteBytes(dir / "damaged.kvd", docbytes::DocumentFile(d));
        EXPECT_FALSE(doc.OnOpenDocument(path));
        EXPECT_EQ(host.messages.back(), "Unexpected file format.");
        EXPECT_THROW(doc.InsertDocument(1, path), platform::ArchiveException);
        EXPECT_EQ(doc.ToBytes(), before);
        EXPECT_EQ(doc.GetPathName(), dir / "good.kvd");
    }
}

TEST_F(DocumentTest, ANegativePageCountIsRefusedWhenOpenedOrInserted) {
    CVexalDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(WriteGolden(dir / "good.kvd", 13, 2)));
    doc.GetRunSettings() = RunSettings{1, 0, 1, 2, 3};
    doc.GetChannelSet().m_channels[9] = 1;
    const std::vector<uint8_t> before = doc.ToBytes();
    docbytes::Doc d;
    d.fontTable = docbytes::ForeignFontTable();
    d.channels = {255};
    std::vector<uint8_t> bytes = docbytes::DocumentFile(d);
    const size_t countAt = bytes.size() - 4;
    for (int32_t count : {-1, -7, INT32_MIN}) {
        for (int i = 0; i < 4; ++i) bytes[countAt + i] = uint8_t(uint32_t(count) >> (8 * i));
        const fs::path path = WriteBytes(dir / "negative.kvd", bytes);
        EXPECT_FALSE(doc.OnOpenDocument(path)) << count;
        EXPECT_EQ(host.messages.back(), "Unexpected file format.");
        EXPECT_THROW(doc.InsertDocument(1, path), platform::ArchiveException) << count;
        EXPECT_EQ(doc.ToBytes(), before) << count;
        EXPECT_EQ(doc.GetPathName(), dir / "good.kvd");
    }
}

// Bytes this process has read so far, every thread's.
uint64_t BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

// The sanitizers reserve far more address space than any limit a test could set.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kAddressSpaceCanBeLimited = false;
#else
constexpr bool kAddressSpaceCanBeLimited = true;
#endif

// The address space this process takes now.
uint64_t AddressSpaceNow() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        uint64_t kb = 0;
        if (key == "VmSize:" && status >> kb) return kb << 10;
    }
    return 0;
}

// Opens the files one after another in a child process whose address space is held to 1 GB,
// or to `room` bytes more than it takes already (where that can be done); answers what the
// child saw of each: "refused: <message>" with the bytes it read, or "opened"; then how the
// child ended when a signal ended it.
std::vector<std::string> OpenUnderAddressSpaceLimit(const std::vector<fs::path>& paths,
                                                    FakeHost& host, uint64_t room) {
    int out[2];
    if (::pipe(out) != 0) return {"no pipe"};
    const pid_t child = ForkTestChild();
    if (child < 0) return {"no child"};
    if (child == 0) {
        ::close(out[0]);
        if (kAddressSpaceCanBeLimited) {
            const rlim_t bytes = room ? AddressSpaceNow() + room : rlim_t{1} << 30;
            const struct rlimit limit { bytes, bytes };
            ::setrlimit(RLIMIT_AS, &limit);
        }
        for (const fs::path& path : paths) {
            const uint64_t before = BytesReadSoFar();
            CVexalDoc doc;
            const bool opened = doc.OnOpenDocument(path);
            const uint64_t read = BytesReadSoFar() - before;
            const std::string seen =
                opened
                    ? std::string("opened")
                    : "refused: " + (host.messages.empty() ? std::string() : host.messages.back()) +
                          (read > (uint64_t{64} << 20) ? " after reading more than 64 MB" : "");
            [[maybe_unused]] const ssize_t sent = ::write(out[1], seen.c_str(), seen.size() + 1);
        }
        ::_exit(0);
    }
    ::close(out[1]);
    std::string bytes;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    ::close(out[0]);
    std::vector<std::string> seen;
    for (size_t at = 0, end; (end = bytes.find('\0', at)) != std::string::npos; at = end + 1)
        seen.push_back(bytes.substr(at, end - at));
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) seen.push_back("ended by signal " + std::to_string(WTERMSIG(status)));
    return seen;
}

constexpr uint64_t kHugeFile = uint64_t{2} << 30;

// A huge file that is not a document is refused from its first bytes, without reading on.
TEST_F(DocumentTest, AHugeFileIsRefusedFromItsFirstBytes) {
    const fs::path zeros = dir / "zeros.kvd";
    platform::File(zeros, platform::File::Mode::Create).Truncate(kHugeFile);  // sparse
    EXPECT_EQ(OpenUnderAddressSpaceLimit({zeros}, host, 0),
              std::vector<std::string>{"refused: Unexpected file format."});
}

// A document of `pages` pages, each one text of kLongTextCells cells: ten bytes of the file
// per cell, a whole cell of memory.
constexpr int32_t kLongTextCells = 1 << 17;
fs::path WriteLongTexts(const fs::path& path, int pages) {
    docbytes::Doc d;
    d.fontTable = docbytes::ForeignFontTable();
    d.channels = {255};
    std::vector<uint8_t> head = docbytes::DocumentFile(d);
    for (int i = 0; i < 4; ++i) head[head.size() - 4 + i] = uint8_t(uint32_t(pages) >> (8 * i));
    const std::vector<uint8_t> page = docbytes::LongTextPageRecord(kLongTextCells);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
    for (int i = 0; i < pages; ++i)
        out.write(reinterpret_cast<const char*>(page.data()), std::streamsize(page.size()));
    return path;
}

// A document whose pages need more memory than the program may take is not opened, with the
// open's own message; the program goes on with the memory it had: a smaller document of the
// same pages, which fits the room, opens after it.
TEST_F(DocumentTest, ADocumentTooLargeForTheMemoryLeftIsReported) {
    if (!kAddressSpaceCanBeLimited) GTEST_SKIP() << "no address-space limit under a sanitizer";
    // 40 MB of file whose cells alone need 256 MB; the room is half of that.
    constexpr int kPages = 32;
    constexpr uint64_t kCellBytes = uint64_t{kPages} * kLongTextCells * sizeof(CCharCell);
    const fs::path large = WriteLongTexts(dir / "large.kvd", kPages);
    const fs::path small = WriteLongTexts(dir / "small.kvd", kPages / 16);
    const std::vector<std::string> seen =
        OpenUnderAddressSpaceLimit({large, small}, host, kCellBytes / 2);
    ASSERT_EQ(seen.size(), 2u) << testing::PrintToString(seen);
    EXPECT_TRUE(seen[0].rfind("refused: Failed to open document.", 0) == 0) << seen[0];
    EXPECT_EQ(seen[1], "opened");
}

TEST_F(DocumentTest, NewDocumentHasDefaultSettingsAndItsBackupUnderTheTitle) {
    CVexalDoc doc;
    doc.SetTitle("Untitled 1");
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetRunSettings(), (RunSettings{0, 0, 0, 1, 0}));
    EXPECT_EQ(doc.GetBackupPath(), g_backupDir / "Untitled 1.kvb");
}

TEST_F(DocumentTest, CaptionNamesTheBoard) {
    CVexalDoc doc;
    for (int board : {0, 2}) {
        g_sysState.nBoard = board;
        doc.SetTitle("x");
        EXPECT_EQ(host.caption, "Miravelltone Tovik No." + std::to_string(board + 1));
    }
    g_sysState.nBoard = 0;
    EXPECT_EQ(host.titleChanges, 2);
}

TEST_F(DocumentTest, SavingMovesTheBackupBesideTheSavedFile) {
    CVexalDoc doc;
    doc.SetTitle("News #3;x");
    doc.OnNewDocument();
    doc.GetPages().InsertNewPage(0);
    doc.SetModifiedFlag(true);
    std::ofstream(doc.GetBackupPath()) << "old backup";

    // The dialog: proposed name from the title, start folder, and the folder it ends in.
    fs::create_directories(dir / "docs");
    host.chosen = dir / "docs" / "news.kvd";
    ASSERT_TRUE(doc.DoSave({}, true));
    ASSERT_EQ(host.requests.size(), 1u);
    const SaveDialogRequest& r = host.requests[0];
    EXPECT_EQ(r.proposedName, fs::path("News.kvd"));
    EXPECT_EQ(r.filter, "Miravelltone Tovik Files (*.kvd)|*.kvd||");
    EXPECT_EQ(r.defaultExt, ".kvd");
    EXPECT_EQ(r.titleId, 61441);
    EXPECT_EQ(r.startFolder, dir);
    EXPECT_EQ(g_documentDir, dir / "docs");

    EXPECT_FALSE(fs::exists(g_backupDir / "News #3;x.kvb"));
    EXPECT_EQ(doc.GetBackupPath(), dir / "docs" / "news.kvd.kvb");
    EXPECT_EQ(doc.GetPathName(), host.chosen);
    EXPECT_EQ(doc.GetTitle(), "news.kvd");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(Read(host.chosen), doc.ToBytes());

    // A cancelled dialog saves nothing.
    host.chosen.clear();
    EXPECT_FALSE(doc.DoSave({}, false));
    EXPECT_EQ(host.requests.back().titleId, 61444);
    EXPECT_EQ(host.requests.back().proposedName, dir / "docs" / "news.kvd");
}

TEST_F(DocumentTest, IdleBackupWaitsForTheThresholdAndKeepsTheDocumentAsItWas) {
    CVexalDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(WriteGolden(dir / "a.kvd")));
    doc.SetModifiedFlag(true);
    for (int i = 0; i < CVexalDoc::kBackupIdleCalls; ++i) ASSERT_FALSE(doc.IdleBackup());
    EXPECT_FALSE(fs::exists(doc.GetBackupPath()));
    EXPECT_TRUE(doc.IdleBackup());  // the 301st call
    EXPECT_EQ(Read(dir / "a.kvd.kvb"), doc.ToBytes());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), dir / "a.kvd");
    EXPECT_EQ(doc.GetTitle(), "a.kvd");
    EXPECT_EQ(doc.GetIdleCount(), 0);
    EXPECT_EQ(host.status, (std::vector<std::string>{"Backup...", ""}));
}

TEST_F(DocumentTest, IdleBackupConditions) {
    struct Case {
        const char* name;
        bool autoBackup, modified, onAir, dragging, readOnlyBackup;
        int counted;  // idle count after 301 calls
    };
    const Case cases[] = {
        {"auto backup off", false, true, false, false, false, 0},
        {"not modified", true, false, false, false, false, 0},
        {"backup file read-only", true, true, false, false, true, 0},
        {"a document on air", true, true, true, false, false, 301},
        {"view dragging", true, true, false, true, false, 301},
    };
    for (const Case& c : cases) {
        CVexalDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(WriteGolden(dir / "c.kvd")));
        g_options.AutoBackup = c.autoBackup;
        doc.SetModifiedFlag(c.modified);
        CVexalDoc other;
        host.playDocument = c.onAir ? &other : nullptr;
        host.dragging = c.dragging;
        fs::remove(doc.GetBackupPath());
        if (c.readOnlyBackup) {
            std::ofstream(doc.GetBackupPath()) << "kept";
            fs::permissions(doc.GetBackupPath(), fs::perms::owner_read);
        }
        for (int i = 0; i <= CVexalDoc::kBackupIdleCalls; ++i)
            EXPECT_FALSE(doc.IdleBackup()) << c.name;
        EXPECT_EQ(doc.GetIdleCount(), c.counted) << c.name;
        EXPECT_EQ(fs::exists(doc.GetBackupPath()), c.readOnlyBackup) << c.name;
        std::error_code ec;
        fs::permissions(doc.GetBackupPath(), fs::perms::owner_all, ec);
    }
    host.playDocument = nullptr;
    host.dragging = false;
}

TEST_F(DocumentTest, BackupFailingHalfWayLeavesThePreviousOne) {
    CVexalDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(WriteGolden(dir / "a.kvd")));
    doc.SetModifiedFlag(true);
    for (int i = 0; i <= CVexalDoc::kBackupIdleCalls; ++i) doc.IdleBackup();
    const std::vector<uint8_t> previous = Read(doc.GetBackupPath());

    // A larger document cannot be written past the file size limit.
    for (int i = 0; i < 8; ++i) doc.GetPages().InsertNewPage(0);
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = previous.size() + 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    bool written = true;
    for (int i = 0; i <= CVexalDoc::kBackupIdleCalls; ++i) written = doc.IdleBackup();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(Read(doc.GetBackupPath()), previous);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) files += entry.is_regular_file();
    EXPECT_EQ(files, 2);  // the document and its backup, no temporary left
    EXPECT_TRUE(doc.IsModified());
}

// Saves `doc` to `target` in a child process that `prepare` sets up first (a file-size limit,
// a small disk): the child's exit code is 0 when the save failed with `expected` as the
// operator's message, 1 when it succeeded, 2 when it failed with another message.
int FailedSaveInAChild(CVexalDoc& doc, FakeHost& host, const fs::path& target,
                       const std::function<bool()>& prepare, const std::string& expected) {
    const pid_t child = ForkTestChild();
    if (child == 0) {
        if (!prepare()) ::_exit(3);
        if (doc.DoSave(target, true)) ::_exit(1);
        const bool said = !host.messages.empty() && host.messages.back() == expected;
        if (!said)
            std::fprintf(stderr, "said: %s\n",
                         host.messages.empty() ? "" : host.messages.back().c_str());
        ::_exit(said ? 0 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// A failed save says why, on a line below "Failed to save document.".
TEST_F(DocumentTest, AFailedSaveSaysWhy) {
    CVexalDoc doc;
    for (int i = 0; i < 8; ++i) doc.GetPages().InsertNewPage(0);
    const std::string failed = "Failed to save document.\n";

    // Past the file-size limit: the file is too large, not the disk full (and the signal
    // that the limit sends does not end the program).
    const fs::path big = dir / "big.kvd";
    EXPECT_EQ(FailedSaveInAChild(
                  doc, host, big,
                  [] {
                      const rlimit small{4096, 4096};
                      return ::setrlimit(RLIMIT_FSIZE, &small) == 0;
                  },
                  failed + "The file " + big.string() + " is too large."),
              0);
    EXPECT_FALSE(fs::exists(big));

    // A full disk: a small file system of its own, where one may be mounted.
    const fs::path small = dir / "small";
    fs::create_directory(small);
    const int full = FailedSaveInAChild(
        doc, host, small / "full.kvd",
        [&] {
            return ::unshare(CLONE_NEWNS) == 0 &&
                   ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount("tovik", small.c_str(), "tmpfs", 0, "size=16k") == 0;
        },
        failed + "There is not enough space on the disk for " + (small / "full.kvd").string() +
            ".");
    if (full != 3) EXPECT_EQ(full, 0);

    // No such folder.
    const fs::path missing = dir / "none" / "doc.kvd";
    EXPECT_FALSE(doc.DoSave(missing, true));
    EXPECT_EQ(host.messages.back(), failed + missing.string() + " was not found.");

    // A folder that may not be written (root writes anywhere).
    if (::geteuid() != 0) {
        fs::create_directory(dir / "ro");
        fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(doc.DoSave(dir / "ro" / "doc.kvd", true));
        EXPECT_EQ(host.messages.back(),
                  failed + "Access to " + (dir / "ro" / "doc.kvd").string() + " was denied.");
    }
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_TRUE(entry.is_directory()) << entry.path();  // no temporary left
}

// Thumbnails are read from the file only when wanted: the file replaced by another program
// meanwhile or removed still gives them as they were, saving writes them back byte for byte,
// and a file cut short in place gives black ones rather than a crash.
TEST_F(DocumentTest, ThumbnailsLeftInTheFileOutliveItsReplacementAndShrinking) {
    docbytes::Doc d;
    d.version = 13;
    d.fontTable = docbytes::ForeignFontTable();
    d.channels = {4, 255};
    d.run[2] = 2;
    for (uint16_t seed : {11, 22, 33}) d.pages.push_back({{0, 0, 10, 30, 0, 10, 0}, seed, {}});
    const std::vector<uint8_t> original = docbytes::DocumentFile(d);
    const fs::path path = WriteBytes(dir / "a.kvd", original);
    const auto cellsAre = [](const CPage& page, uint16_t seed) {
        const uint16_t* cells = page.GetThumbnail().GetPixels();
        for (int i = 0; i < docbytes::kThumbCells; ++i)
            if (cells[i] != docbytes::ThumbCell(seed, i)) return false;
        return true;
    };

    CVexalDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    const std::vector<uint8_t> saved = doc.ToBytes();
    EXPECT_TRUE(cellsAre(*doc.GetPage(0), 11));
    // Another program saves over it (a new file renamed into place), then it is removed.
    WriteBytes(dir / "other.kvd", std::vector<uint8_t>(original.size(), 0x5A));
    fs::rename(dir / "other.kvd", path);
    EXPECT_TRUE(cellsAre(*doc.GetPage(1), 22));
    fs::remove(path);
    EXPECT_EQ(doc.ToBytes(), saved);
    EXPECT_TRUE(cellsAre(*doc.GetPage(2), 33));
    // A copy of a page takes the thumbnail with it, still unread.
    std::unique_ptr<CPage> copy;
    {
        CVexalDoc second;
        ASSERT_TRUE(second.OnOpenDocument(WriteBytes(dir / "b.kvd", original)));
        copy = second.GetPage(2)->Clone(nullptr);
    }
    fs::remove(dir / "b.kvd");
    EXPECT_TRUE(cellsAre(*copy, 33));

    // Cut short in place: what is no longer there reads black.
    CVexalDoc cut;
    ASSERT_TRUE(cut.OnOpenDocument(WriteBytes(dir / "c.kvd", original)));
    const size_t savedSize = cut.ToBytes().size();
    fs::resize_file(dir / "c.kvd", 100);
    const uint16_t* cells = cut.GetPage(1)->GetThumbnail().GetPixels();
    EXPECT_TRUE(std::all_of(cells, cells + docbytes::kThumbCells, [](uint16_t c) { return c == 0; }));
    EXPECT_EQ(cut.ToBytes().size(), savedSize);
}

// Names up to the file system's limit of 255 bytes: saved, saved again and opened.
TEST_F(DocumentTest, NamesUpToTheLimitAreSavedAndSavedAgain) {
    for (const size_t length : NameLengthsUpToTheLimit()) {
        const fs::path target = dir / HangulName(length, ".kvd");
        CVexalDoc doc;
        doc.OnNewDocument();
        doc.GetPages().InsertNewPage(0);
        doc.SetModifiedFlag(true);
        ASSERT_TRUE(doc.DoSave(target, true)) << length;
        doc.GetPages().InsertNewPage(1);
        doc.SetModifiedFlag(true);
        ASSERT_TRUE(doc.DoSave(doc.GetPathName(), true)) << length;
        CVexalDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(target)) << length;
        EXPECT_EQ(opened.GetPages().GetCount(), 2) << length;
        EXPECT_TRUE(host.messages.empty()) << length << ": " << host.messages.back();
        // The automatic backup is written too, beside it, under a name that fits.
        opened.SetModifiedFlag(true);
        for (int i = 0; i < CVexalDoc::kBackupIdleCalls; ++i) opened.IdleBackup();
        ASSERT_TRUE(opened.IdleBackup()) << length;
        const fs::path backup = opened.GetBackupPath();
        EXPECT_EQ(backup.parent_path(), dir) << length;
        EXPECT_LE(backup.filename().string().size(), 255u) << length;
        EXPECT_EQ(backup.extension(), ".kvb") << length;
        EXPECT_EQ(Read(backup), opened.ToBytes()) << length;
        fs::remove(backup);
        fs::remove(target);
    }
}

// A child saves two documents in turn over one file and is killed at random moments: the
// file is always one of them whole, and no temporary outlives the next write of the folder.
TEST_F(DocumentTest, ASaveKilledAtAnyMomentLeavesTheFileWholeAndNoTemporary) {
    CVexalDoc docs[2];
    for (int d = 0; d < 2; ++d)
        for (int i = 0; i < 20 + 10 * d; ++i) docs[d].GetPages().InsertNewPage(0);
    const std::vector<uint8_t> bytes[2] = {docs[0].ToBytes(), docs[1].ToBytes()};
    const fs::path target = dir / "killed.kvd";
    docs[0].WriteFile(target);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) docs[i % 2].WriteFile(target);
    const auto saveTime = (std::chrono::steady_clock::now() - start) / 4;

    std::mt19937 random(17);
    std::uniform_int_distribution<int64_t> delay(0, 3 * saveTime.count());
    const auto temporaries = [&] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            n += entry.is_regular_file() && entry.path() != target;
        return n;
    };
    int leftAtKill = 0;
    for (int kill = 0; kill < 120; ++kill) {
        const pid_t child = ForkTestChild();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = kill;; ++i) docs[i % 2].WriteFile(target);
        }
        std::this_thread::sleep_for(std::chrono::steady_clock::duration(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::vector<uint8_t> now = Read(target);
        ASSERT_TRUE(now == bytes[0] || now == bytes[1]) << "kill " << kill;
        leftAtKill += temporaries();
        platform::AtomicFile next(dir / "other.kvd");  // the folder's next writer
        ASSERT_EQ(temporaries(), 0) << "kill " << kill;
    }
    CVexalDoc opened;
    EXPECT_TRUE(opened.OnOpenDocument(target));
    // Only a kill between naming the finished file and renaming it can leave one there
    // until the next writer comes.
    std::printf("save %lld us, temporaries left at a kill: %d of 120\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count()),
                leftAtKill);
}

TEST_F(DocumentTest, OnAirRefusesAndClosingAModifiedDocumentAsks) {
    CVexalDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(WriteGolden(dir / "a.kvd", 13, 2)));
    host.playDocument = &doc;
    EXPECT_TRUE(doc.IsOnAir());
    EXPECT_EQ(host.messages.back(), "Playback 중에는 페이지 삽입/삭제를 할 수 없습니다. ");
    EXPECT_FALSE(doc.CanCloseFrame());
    EXPECT_EQ(host.questions, 0);
    doc.SendPagesToPlayback();
    ASSERT_EQ(host.replaced.size(), 2u);
    EXPECT_EQ(host.replaced[1].second, doc.GetPage(1));

    host.playDocument = nullptr;
    EXPECT_FALSE(doc.IsOnAir());
    doc.SendPagesToPlayback();
    EXPECT_EQ(host.replaced.size(), 2u);
    EXPECT_TRUE(doc.CanCloseFrame());  // not modified: nothing asked
    EXPECT_EQ(host.questions, 0);

    doc.SetModifiedFlag(true);
    host.answer = SaveChangesAnswer::cancel;
    EXPECT_FALSE(doc.CanCloseFrame());
    host.answer = SaveChangesAnswer::discard;
    EXPECT_TRUE(doc.CanCloseFrame());
    EXPECT_TRUE(doc.IsModified());
    doc.GetPages().InsertNewPage(0);
    host.answer = SaveChangesAnswer::save;
    EXPECT_TRUE(doc.CanCloseFrame());  // saved under its own path without a dialog
    EXPECT_EQ(host.questions, 3);
    EXPECT_TRUE(host.requests.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(Read(dir / "a.kvd"), doc.ToBytes());
}

TEST_F(DocumentTest, ForeignDocumentIsInsertedAndItsTemporaryFileDeleted) {
    CVexalDoc doc;
    const fs::path temp = dir / "converted.kvd";
    doc.ImportForeignDocument(0, dir / "x.sib", [&](const fs::path& source) {
        EXPECT_EQ(source, dir / "x.sib");
        return WriteGolden(temp, 7, 2);
    });
    EXPECT_EQ(doc.GetPageCount(), 2);
    EXPECT_FALSE(fs::exists(temp));
    doc.ImportForeignDocument(0, dir / "y.sib", [](const fs::path&) { return fs::path(); });
    EXPECT_EQ(doc.GetPageCount(), 2);
}

TEST(BackupPaths, Names) {
    g_backupDir = "/b";
    EXPECT_EQ(BackupPathOfUntitled("Doc1"), fs::path("/b/Doc1.kvb"));
    EXPECT_EQ(BackupPathOfSaved("/d/a.kvd"), fs::path("/d/a.kvd.kvb"));
    EXPECT_EQ(BackupPathOfOpened("/nonexistent-folder/a.kvd"), fs::path("/b/a.kvd.kvb"));
    // Names too long for ".kvb" are cut between characters and told apart by a digest.
    const std::string longName = HangulName(255, ".kvd");
    const std::string other = HangulName(254, ".kvd");
    for (const fs::path& backup :
         {BackupPathOfUntitled(longName), BackupPathOfSaved("/d/" + longName),
          BackupPathOfOpened("/nonexistent-folder/" + longName)}) {
        const std::string name = backup.filename().string();
        EXPECT_EQ(name.size() <= 255 && name.size() >= 253, true) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".kvb");
        EXPECT_EQ(name.compare(0, 100, longName, 0, 100), 0);
        EXPECT_TRUE(platform::cp949::FromUtf8(name).has_value()) << "a character was split";
    }
    EXPECT_NE(BackupPathOfSaved("/d/" + longName), BackupPathOfSaved("/d/" + other));
    EXPECT_EQ(BackupPathOfSaved("/d/" + HangulName(251, ".kvd")).filename().string(),
              HangulName(251, ".kvd") + ".kvb");
    g_backupDir.clear();
}

}  // namespace
