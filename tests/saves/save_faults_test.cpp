// Every save that holds an operator's work, walked through a failure of each file-system call
// it makes, one call at a time: the save says it failed, naming the file and why; the file
// opens as it was or as it was to become; nothing temporary is left beside it; and the next
// save succeeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_ob.h"
#include "devices/options.h"
#include "devices/working_folders.h"
#include "model/fake_document_host.h"
#include "model/package/embedded_package.h"
#include "model/vexal_doc.h"
#include "platform/cp949.h"
#include "platform/file.h"
#include "platform/io_faults.h"
#include "platform/paths.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using platform::IoCall;
using platform::IoFaultPlan;

namespace {

// What the operator is told, and whether the save stood.
struct Outcome {
    bool saved = false;
    std::string message;
};

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    try {
        return platform::File::ReadAll(path);
    } catch (const std::exception&) {
        return {};
    }
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Every file and folder below `folder`, relative to it.
std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

// One save: its files set up in a folder, the save itself, and old told from new.
class SaveUnderTest {
public:
    virtual ~SaveUnderTest() = default;
    // Leaves the old files in the folder and the change to save in memory.
    virtual void Prepare(const fs::path& folder) = 0;
    virtual Outcome Save() = 0;
    // Empty when every target is as it was or as the save makes it; else what is wrong.
    virtual std::string OldOrNew() = 0;
    // Empty when every target is as the save makes it.
    virtual std::string New() = 0;
    // A failure's message names one of these: the files the save writes or reads.
    virtual std::vector<fs::path> Files() = 0;
};

// Documents -----------------------------------------------------------------------------------

// A document of `pages` blank pages written to `path`.
void WriteDocument(const fs::path& path, int pages) {
    CVexalDoc doc;
    for (int i = 0; i < pages; ++i) ASSERT_TRUE(doc.GetPages().InsertNewPage(0));
    doc.WriteFile(path);
}

// Empty when the file is `old` to the byte or a document of `pages` pages.
std::string DocumentIs(const fs::path& path, const std::vector<uint8_t>* old, int pages) {
    if (old && ReadBytes(path) == *old) return {};
    CVexalDoc doc;
    if (!doc.OnOpenDocument(path)) return path.string() + " does not open";
    if (doc.GetPageCount() != pages)
        return path.string() + " has " + std::to_string(doc.GetPageCount()) + " pages";
    return {};
}

class DocumentSave : public SaveUnderTest {
public:
    enum class Kind { save, saveAsOverAnother, backup };
    explicit DocumentSave(Kind kind) : m_kind(kind) {}

    void Prepare(const fs::path& folder) override {
        g_backupDir = folder / "Backup";
        g_documentDir = folder;
        g_options.AutoBackup = 1;
        fs::create_directories(g_backupDir);
        m_own = folder / "show.kvd";
        WriteDocument(m_own, 1);
        m_ownBytes = ReadBytes(m_own);
        ASSERT_TRUE(m_doc.OnOpenDocument(m_own));
        m_target = m_own;
        if (m_kind == Kind::saveAsOverAnother) m_target = folder / "other.kvd";
        if (m_kind == Kind::backup) m_target = m_doc.GetBackupPath();
        if (m_target != m_own) WriteDocument(m_target, 3);
        m_old = ReadBytes(m_target);
        ASSERT_TRUE(m_doc.GetPages().InsertNewPage(0));
        m_doc.SetModifiedFlag(true);
    }
    Outcome Save() override {
        m_host.messages.clear();
        m_host.status.clear();
        if (m_kind == Kind::backup) {
            bool written = false;
            for (int i = 0; i <= CVexalDoc::kBackupIdleCalls; ++i) written = m_doc.IdleBackup();
            // The status line after the backup.
            return {written, m_host.status.empty() ? std::string() : m_host.status.back()};
        }
        const bool saved = m_doc.DoSave(m_target, true);
        return {saved, m_host.messages.empty() ? std::string() : m_host.messages.back()};
    }
    std::string OldOrNew() override {
        if (ReadBytes(m_own) != m_ownBytes && m_target != m_own) return "the open document changed";
        return DocumentIs(m_target, &m_old, 2);
    }
    std::string New() override { return DocumentIs(m_target, nullptr, 2); }
    std::vector<fs::path> Files() override { return {m_target}; }

private:
    Kind m_kind;
    FakeHost m_host;
    CVexalDoc m_doc;
    fs::path m_own, m_target;
    std::vector<uint8_t> m_ownBytes, m_old;
};

// Catalogues ----------------------------------------------------------------------------------

std::shared_ptr<catalogue::CCatalogueOb> Item(const std::string& name) {
    auto item = std::make_shared<catalogue::CCatalogueOb>();
    item->SetName(name);
    catalogue::RawBitmap colour{2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}};
    item->SetIconFromBitmaps(colour, nullptr);
    item->AddFormat(0xC123, "Miravelltone Tovik COLORSET", std::vector<uint8_t>(272, 7));
    return item;
}

std::vector<std::string> ItemNames(const fs::path& path, std::string* why) {
    catalogue::CCatalogue catalogue;
    std::string message;
    if (catalogue.LoadFile(path, &message) != 0) {
        *why = path.string() + " does not open: " + message;
        return {};
    }
    std::vector<std::string> names;
    for (int i = 0; i < catalogue.GetCount(); ++i) names.push_back(catalogue.GetItem(i)->GetName());
    return names;
}

class CatalogueSave : public SaveUnderTest {
public:
    // A save limit of 0 writes the whole file again; a large one appends.
    explicit CatalogueSave(int saveLimit) : m_limit(saveLimit) {}

    void Prepare(const fs::path& folder) override {
        m_path = folder / "show.cat";
        m_catalogue.InsertItem(0, Item("A"));
        m_catalogue.InsertItem(1, Item("B"));
        ASSERT_EQ(m_catalogue.SaveAs(m_path), 0);
        // A rename, an insert and a move: changed sections and a new directory.
        m_catalogue.GetItem(0)->SetName("A2");
        m_catalogue.InsertItem(2, Item("C"));
        m_catalogue.MoveItem(0, 1);
    }
    Outcome Save() override {
        std::string message;
        const bool saved = m_catalogue.SaveFile(m_limit, &message) == 0;
        return {saved, message};
    }
    std::string OldOrNew() override { return Names(true); }
    std::string New() override { return Names(false); }
    std::vector<fs::path> Files() override { return {m_path}; }

private:
    // Empty when the file holds the saved items, or with oldToo the ones it held before.
    std::string Names(bool oldToo) {
        std::string why;
        const std::vector<std::string> names = ItemNames(m_path, &why);
        if (!why.empty()) return why;
        const std::vector<std::string> saved = {"B", "A2", "C"}, old = {"A", "B"};
        if (names == saved || (oldToo && names == old)) return {};
        std::string text = m_path.string() + " holds";
        for (const auto& name : names) text += " " + name;
        return text;
    }

    int m_limit;
    fs::path m_path;
    catalogue::CCatalogue m_catalogue;
};

// Packages ------------------------------------------------------------------------------------

std::vector<uint8_t> Member(int seed, size_t size) {
    std::vector<uint8_t> bytes(size);
    uint32_t x = 2463534242u + seed;
    for (size_t i = 0; i < size; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        bytes[i] = i % 3 ? uint8_t(x) : uint8_t(i / 11);
    }
    return bytes;
}

// Members of a few sizes, some of many blocks.
const std::vector<std::pair<std::string, size_t>> kMembers = {
    {"logo.bmp", 20000}, {"empty.tga", 0}, {"back.bmp", 9000}};

class PackageSave : public SaveUnderTest {
public:
    enum class Kind { write, extract };
    explicit PackageSave(Kind kind) : m_kind(kind) {}

    void Prepare(const fs::path& folder) override {
        m_src = folder / "src";
        fs::create_directories(m_src);
        for (size_t i = 0; i < kMembers.size(); ++i) {
            WriteBytes(m_src / kMembers[i].first, Member(int(i), kMembers[i].second));
            ASSERT_TRUE(m_package.AddFile(platform::PathToCp949(m_src / kMembers[i].first)));
        }
        m_package.SetPrompt(&m_prompt);
        m_qve = folder / "show.qve";
        if (m_kind == Kind::write) {
            m_old = Member(99, 700);
            WriteBytes(m_qve, m_old);
            return;
        }
        ASSERT_EQ(m_package.WritePackage(m_qve, nullptr), PKG_DONE);
        m_out = folder / "out";
        fs::create_directories(m_out);
        for (const auto& [name, size] : kMembers) WriteBytes(m_out / name, Member(50, 300));
    }
    Outcome Save() override {
        if (m_kind == Kind::write) {
            const int result = m_package.WritePackage(m_qve, nullptr);
            return {result == PKG_DONE, m_package.GetFileError()};
        }
        const int result = m_package.ExtractToFolder(m_qve, m_out, nullptr);
        // The members not written, each with why; or why the package could not be read.
        std::string message = m_package.GetFileError();
        for (const CPackageFailure& failure : m_package.GetFailures())
            message += failure.target.string() + ": " + failure.reason + "\n";
        return {result == PKG_DONE && message.empty(), message};
    }
    std::string OldOrNew() override { return Check(true); }
    std::string New() override { return Check(false); }
    std::vector<fs::path> Files() override {
        // An export reads the members' own files; an extraction writes them.
        const fs::path& members = m_kind == Kind::write ? m_src : m_out;
        std::vector<fs::path> files{m_qve};
        for (const auto& member : kMembers) files.push_back(members / member.first);
        return files;
    }

private:
    std::string Check(bool oldToo) {
        if (m_kind == Kind::write) {
            if (oldToo && ReadBytes(m_qve) == m_old) return {};
            CEmbeddedPackage read;
            if (read.ReadDirectory(m_qve) != PKG_DONE) return m_qve.string() + " is no package";
            if (read.GetCount() != int(kMembers.size())) return "members are missing";
            return {};
        }
        for (size_t i = 0; i < kMembers.size(); ++i) {
            const fs::path target = m_out / kMembers[i].first;
            const std::vector<uint8_t> bytes = ReadBytes(target);
            if (bytes == Member(int(i), kMembers[i].second)) continue;
            if (oldToo && bytes == Member(50, 300)) continue;
            return target.string() + " is neither the old file nor the member";
        }
        return {};
    }

    Kind m_kind;
    CReplacingPackagePrompt m_prompt;
    CEmbeddedPackage m_package;
    fs::path m_src, m_qve, m_out;
    std::vector<uint8_t> m_old;
};

// The table -----------------------------------------------------------------------------------

struct SaveRow {
    const char* name;
    std::function<std::unique_ptr<SaveUnderTest>()> make;
};

void PrintTo(const SaveRow& row, std::ostream* out) {
    *out << row.name;
}

const SaveRow kSaves[] = {
    {"DocumentSave", [] { return std::make_unique<DocumentSave>(DocumentSave::Kind::save); }},
    {"DocumentSaveAsOverAnotherFile",
     [] { return std::make_unique<DocumentSave>(DocumentSave::Kind::saveAsOverAnother); }},
    {"DocumentAutomaticBackup",
     [] { return std::make_unique<DocumentSave>(DocumentSave::Kind::backup); }},
    {"CatalogueFullSave", [] { return std::make_unique<CatalogueSave>(0); }},
    {"CatalogueAppendingSave", [] { return std::make_unique<CatalogueSave>(100); }},
    {"PackageExport", [] { return std::make_unique<PackageSave>(PackageSave::Kind::write); }},
    {"PackageExtraction", [] { return std::make_unique<PackageSave>(PackageSave::Kind::extract); }},
};

bool NamesAFile(const std::string& message, const std::vector<fs::path>& files) {
    for (const fs::path& file : files)
        if (message.find(file.string()) != std::string::npos) return true;
    return false;
}

class SaveFaults : public ::testing::TestWithParam<SaveRow> {
protected:
    void TearDown() override {
        g_backupDir.clear();
        g_documentDir.clear();
        g_options.AutoBackup = 0;
    }
};

TEST_P(SaveFaults, AFailureOfAnyCallLeavesTheOldFileOrTheNewOneAndTheNextSaveSucceeds) {
    // The calls the save makes when nothing fails, and what it leaves.
    int calls = 0;
    std::set<std::string> files;
    {
        TempFolder folder;
        auto save = GetParam().make();
        save->Prepare(folder.Path());
        ASSERT_FALSE(HasFatalFailure());
        IoFaultPlan counting;
        const Outcome outcome = save->Save();
        calls = counting.Count();
        ASSERT_TRUE(outcome.saved) << outcome.message;
        ASSERT_EQ(save->New(), "");
        files = Listing(folder.Path());
    }
    ASSERT_GT(calls, 0);
    std::cout << GetParam().name << ": " << calls << " calls walked\n";

    for (int n = 1; n <= calls; ++n) {
        TempFolder folder;
        auto save = GetParam().make();
        save->Prepare(folder.Path());
        ASSERT_FALSE(HasFatalFailure());
        Outcome outcome;
        std::string which;
        {
            IoFaultPlan plan({n}, EIO);
            outcome = save->Save();
            which = plan.Describe(n);
            ASSERT_EQ(plan.Failed(), 1) << which << " was not made";
        }
        SCOPED_TRACE(which + " failed");
        EXPECT_FALSE(outcome.saved);
        EXPECT_TRUE(NamesAFile(outcome.message, save->Files())) << outcome.message;
        EXPECT_NE(outcome.message.find(std::strerror(EIO)), std::string::npos) << outcome.message;
        EXPECT_EQ(save->OldOrNew(), "");
        EXPECT_EQ(Listing(folder.Path()), files);
        const Outcome again = save->Save();
        EXPECT_TRUE(again.saved) << again.message;
        EXPECT_EQ(save->New(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveFaults, ::testing::ValuesIn(kSaves),
                         [](const auto& info) { return std::string(info.param.name); });

// The number (from 1) of the `nth` call of `kind` among `calls`, or 0.
int NumberOf(const std::vector<IoCall>& calls, IoCall kind, int nth) {
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i] == kind && --nth == 0) return int(i) + 1;
    return 0;
}

// The names of `calls`, for a message.
std::string CallNames(const std::vector<IoCall>& calls) {
    std::string names;
    for (IoCall call : calls) names += std::string(names.empty() ? "" : " ") + IoCallName(call);
    return names;
}

// The appending save's second sync, the one after byte 8 names the new directory, failing on a
// failing disk or a full share, alone or with the calls that put the old offset back or read
// the file back: the old offset is synced before the tail is trimmed, the catalogue opens, and
// the next save succeeds.
TEST(CatalogueAppendingSave, AFailedSyncAfterTheNewDirectoryIsNamedLeavesACatalogueThatOpens) {
    std::vector<IoCall> calls;
    {
        TempFolder folder;
        CatalogueSave save(100);
        save.Prepare(folder.Path());
        IoFaultPlan counting;
        ASSERT_TRUE(save.Save().saved);
        calls = counting.Calls();
    }
    const int second = NumberOf(calls, IoCall::sync, 2);
    ASSERT_GT(second, 0);
    // After the second sync the old offset goes back (a seek, a write and a sync) and only
    // once that sync succeeds is the tail trimmed; then byte 8 is read back (a seek, a read).
    using enum IoCall;
    const std::vector<IoCall> restored = {seek, write, sync, truncate};
    struct Case {
        const char* name;
        std::set<int> failing;
        std::vector<IoCall> restore;  // what follows the failed sync, before the read-back
        int err = EIO;
        const char* reason = "Input/output error";
    };
    const Case cases[] = {
        {"EIO", {second}, restored},
        {"EDQUOT", {second}, restored, EDQUOT, "quota"},
        {"ENOSPC", {second}, restored, ENOSPC, "not enough space"},
        {"the seek back fails too", {second, second + 1}, {seek}},
        {"the offset's write fails too", {second, second + 2}, {seek, write}},
        {"the offset's sync fails too", {second, second + 3}, {seek, write, sync}},
        {"the trim fails too", {second, second + 4}, restored},
        // The tail stays, and what the file now is cannot be read back.
        {"the offset's sync and the seek to read it back fail too",
         {second, second + 3, second + 4},
         {seek, write, sync}},
        {"the offset's sync and its read back fail too",
         {second, second + 3, second + 5},
         {seek, write, sync}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        CatalogueSave save(100);
        save.Prepare(folder.Path());
        Outcome outcome;
        std::vector<IoCall> made;
        {
            IoFaultPlan plan(c.failing, c.err);
            outcome = save.Save();
            made = plan.Calls();
            EXPECT_EQ(plan.Failed(), int(c.failing.size()));
        }
        ASSERT_GE(int(made.size()), second);
        const std::vector<IoCall> after(made.begin() + second, made.end());
        const size_t n = std::min(after.size(), c.restore.size());
        EXPECT_EQ(CallNames({after.begin(), after.begin() + n}), CallNames(c.restore));
        for (size_t i = n; i < after.size(); ++i)
            EXPECT_TRUE(after[i] == seek || after[i] == read) << CallNames(after);
        EXPECT_FALSE(outcome.saved);
        EXPECT_NE(outcome.message.find(c.reason), std::string::npos) << outcome.message;
        EXPECT_TRUE(NamesAFile(outcome.message, save.Files())) << outcome.message;
        EXPECT_EQ(save.OldOrNew(), "");
        const Outcome again = save.Save();
        EXPECT_TRUE(again.saved) << again.message;
        EXPECT_EQ(save.New(), "");
    }
}

}  // namespace
