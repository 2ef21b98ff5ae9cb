/*
 * Tests the catalogue file format and the ways it is saved. A full save (limit 0, or a new path)
 * writes the whole file: a header, each item's sections, each item's 16-byte header, the property
 * object last and a 16-byte directory at the end, whose offset is kept in bytes 8..11. An
 * appending save (limit 10) adds only changed sections and a new directory and then repoints bytes
 * 8..11. Once ten appends have been made, the next save rewrites the whole file. The other tests
 * cover crafted or cut files being refused, failures mid-save leaving the old file, locking
 * between writers and processes, the read-only attribute and long paths. SaveNew and Names build
 * and read files for the tests, and WriteLog records where each write lands.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "catalogue/byte_order.h"
#include "catalogue_fixture.h"
#include "platform/named_lock.h"
#include "support/pass_through_stream.h"
#include "support/test_child.h"

using namespace catalogue;
using namespace catalogue_test;

namespace {

// A saved catalogue with the given item names.
void SaveNew(const std::filesystem::path& path, std::initializer_list<const char*> names) {
    CCatalogue cat;
    int k = 0;
    // Each item goes at index k, the current end, so the order in the file is the order of the
    // names.
    for (const char* n : names) cat.InsertItem(k, MakeItem(n, static_cast<uint8_t>(k))), ++k;
    cat.SetPath(path);
    // A limit of 0 makes this a full write.
    ASSERT_EQ(cat.SaveFile(0), 0);
}

std::vector<std::string> Names(const std::filesystem::path& path) {
    CCatalogue cat;
    std::string message;
    if (cat.LoadFile(path, &message) != 0) return {"<" + message + ">"};
    std::vector<std::string> out;
    for (int i = 0; i < cat.GetCount(); ++i) out.push_back(cat.GetItem(i)->GetName());
    return out;
}

}  // namespace

TEST(CatalogueFile, FullWriteLayout) {
    TempDir dir;
    SaveNew(dir / "two.cat", {"a", "b"});
    const auto bytes = ReadAll(dir / "two.cat");
    // Bytes 0..3 hold the magic value and bytes 4..7 the version.
    EXPECT_EQ(GetU32(&bytes[0]), 0x54414348u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 8), Bytes({0, 0, 0, 1}));
    const uint32_t directory = GetU32(&bytes[8]);
    // The directory is 16 bytes at the very end: a count, then one 4-byte header offset for each
    // entry.
    ASSERT_EQ(directory + 16, bytes.size());
    // The count is 3: two items plus the property object.
    EXPECT_EQ(GetU32(&bytes[directory]), 3u);
    // Name section of the first item right after the header, its header after its data.
    EXPECT_EQ(bytes[12], 1);
    EXPECT_EQ(bytes[13], 'a');
    const uint32_t first = GetU32(&bytes[directory + 4]);
    // The first u32 of an item header is the offset of its name section, here 12, just after the
    // 12-byte file header.
    EXPECT_EQ(GetU32(&bytes[first]), 12u);
    const uint32_t property = GetU32(&bytes[directory + 12]);
    EXPECT_EQ(property + 16, directory);  // the property object is written last
    CCatalogue cat;
    ASSERT_EQ(cat.LoadFile(dir / "two.cat"), 0);
    EXPECT_EQ(cat.GetCount(), 2);
    // The title is the file name without ".cat".
    EXPECT_EQ(cat.GetTitle(), "two");
    EXPECT_TRUE(cat.GetPropertyObject().IsPropertyObject());
    EXPECT_EQ(cat.GetPropertyOffset(), property);
}

// Renaming item 1 appends 3 name bytes (a length byte and "bb"), a 16-byte header and a 16-byte
// directory. Only bytes 8..11 of the old file change, to before.size() + 19, just past the name
// and header.
TEST(CatalogueFile, RenameAppendsNameHeaderAndDirectoryOnly) {
    TempDir dir;
    SaveNew(dir / "c.cat", {"a", "b"});
    const auto before = ReadAll(dir / "c.cat");
    CCatalogue cat;
    ASSERT_EQ(cat.LoadFile(dir / "c.cat"), 0);
    cat.GetItem(1)->SetName("bb");
    ASSERT_EQ(cat.SaveFile(10), 0);
    const auto after = ReadAll(dir / "c.cat");
    ASSERT_EQ(after.size(), before.size() + 3 + 16 + 16);
    // Bytes 8..11 are skipped because they hold the directory offset, which must change.
    for (size_t i = 0; i < before.size(); ++i) {
        if (i >= 8 && i <= 11) continue;
        ASSERT_EQ(after[i], before[i]) << i;
    }
    EXPECT_EQ(GetU32(&after[8]), before.size() + 19);
    EXPECT_EQ(Names(dir / "c.cat"), (std::vector<std::string>{"a", "bb"}));

    // A move writes only a directory.
    cat.MoveItem(0, 1);
    ASSERT_EQ(cat.SaveFile(10), 0);
    EXPECT_EQ(ReadAll(dir / "c.cat").size(), after.size() + 16);
    EXPECT_EQ(Names(dir / "c.cat"), (std::vector<std::string>{"bb", "a"}));
}

// With a limit of 10, saves 1..10 each append and the file grows. Save 11 rewrites the file
// without the dropped sections, so it shrinks and the save counter goes back to 0.
TEST(CatalogueFile, EleventhSaveRewrites) {
    TempDir dir;
    SaveNew(dir / "c.cat", {"a"});
    CCatalogue cat;
    ASSERT_EQ(cat.LoadFile(dir / "c.cat"), 0);
    uintmax_t last = 0;
    for (int save = 1; save <= 11; ++save) {
        cat.GetItem(0)->SetName("n" + std::to_string(save));
        ASSERT_EQ(cat.SaveFile(10), 0);
        const uintmax_t size = std::filesystem::file_size(dir / "c.cat");
        if (save <= 10) {
            EXPECT_GT(size, last) << save;
        } else {
            EXPECT_LT(size, last);
        }
        last = size;
    }
    EXPECT_EQ(cat.GetSaveCounter(), 0);
    EXPECT_EQ(Names(dir / "c.cat"), (std::vector<std::string>{"n11"}));
}

namespace {

// Where each write reaching the file lands, and the syncs between them (n = 0).
class WriteLog final : public PassThroughStream {
public:
    using PassThroughStream::PassThroughStream;
    // Tell() before the write is where the write lands.
    void Write(const void* src, size_t n) override {
        events.push_back({Tell(), n});
        PassThroughStream::Write(src, n);
    }
    // A sync is logged as {0, 0}; the tests expect no real write event to equal it.
    void Sync() { events.push_back({0, 0}); }
    struct Event {
        uint64_t at, n;
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> events;
};

// A few writes per MB at most, however finely the layout is cut.
uint64_t FewWritesFor(uint64_t bytes) {
    // This allows four writes plus one for each 256 KiB: 1,683,272 bytes allow 4 + 6 = 10.
    return 4 + bytes / (256 * 1024);
}

// A 64-bit FNV-1a hash (standard offset basis and prime) over the whole file, so each case checks
// every byte with one number.
uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t h = 0xCBF29CE484222325u;
    for (uint8_t b : bytes) h = (h ^ b) * 0x100000001B3u;
    return h;
}

}  // namespace

// A full save and an appending one reach the file in a few large writes, and the bytes are
// the ones catalogues have always had on disk (sizes and digests of files written a value
// at a time).
TEST(CatalogueFile, SavesReachTheFileInFewWritesAndKeepTheirBytes) {
    struct Case {
        int items;
        int iconSide;
        uint64_t fullSize, fullDigest;
        uint64_t appendedSize, appendedDigest;
    };
    const Case cases[] = {
        {3, 2, 1621, 0xC70FEBE8FEB19CEAu, 2182, 0xB03CD35CFA176F59u},
        {300, 2, 154472, 0x7E116BC9A16687E4u, 157382, 0xA38FB4F171D5A1BDu},
        {300, 40, 1683272, 0x36FAC8BE0E1458CFu, 1691278, 0x9E8D380B861B02A6u},  // over 1 MB
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " items, icons of " + std::to_string(c.iconSide));
        // The same catalogue twice: one saved to disk, one stored through a log of its writes.
        CCatalogue onDisk, logged;
        // Both catalogues are built the same way, so SaveAs on one and Store into memory on the
        // other must give identical bytes.
        for (CCatalogue* cat : {&onDisk, &logged})
            for (int i = 0; i < c.items; ++i)
                cat->InsertItem(
                    i, MakeItem("Item " + std::to_string(i), static_cast<uint8_t>(i), c.iconSide));
        TempDir dir;
        const auto path = dir / "c.cat";
        ASSERT_EQ(onDisk.SaveAs(path), 0);
        platform::MemoryStream memory;
        WriteLog log(memory);
        logged.Store(log);
        const auto full = ReadAll(path);
        // The bytes Store writes match those SaveAs put on disk.
        EXPECT_TRUE(memory.Bytes() == full);
        EXPECT_LE(log.events.size(), FewWritesFor(full.size()));
        EXPECT_EQ(full.size(), c.fullSize);
        EXPECT_EQ(Fnv1a(full), c.fullDigest);

        // The same edits go to both: every seventh item is renamed, one item is inserted in the
        // middle and the first item is moved to the end.
        for (CCatalogue* cat : {&onDisk, &logged}) {
            for (int i = 0; i < c.items; i += 7)
                cat->GetItem(i)->SetName("Renamed " + std::to_string(i));
            cat->InsertItem(c.items / 2, MakeItem("Inserted", 0xAB, c.iconSide));
            cat->MoveItem(0, cat->GetCount() - 1);
        }
        ASSERT_EQ(onDisk.SaveFile(10), 0);
        // The memory stream still holds the full file, so the second Store appends to it as
        // SaveFile(10) appends on disk; only the new writes are counted.
        log.events.clear();
        logged.Store(log);
        const auto appended = ReadAll(path);
        EXPECT_TRUE(memory.Bytes() == appended);
        ASSERT_GT(appended.size(), full.size());
        EXPECT_LE(log.events.size(), FewWritesFor(appended.size() - full.size()));
        EXPECT_EQ(appended.size(), c.appendedSize);
        EXPECT_EQ(Fnv1a(appended), c.appendedDigest);
    }
}

// Byte 8 names the new directory only once everything it names is synced, and is synced
// itself: a save killed at any point leaves the old catalogue or the new one.
TEST(CatalogueFile, AnAppendingSavePointsAtTheNewDirectoryBetweenSyncs) {
    TempDir dir;
    SaveNew(dir / "c.cat", {"a", "b"});
    CCatalogue cat;
    ASSERT_EQ(cat.LoadFile(dir / "c.cat"), 0);
    cat.GetItem(0)->SetName("renamed");
    // 200 items with large icons push the appended part past 1 MB.
    for (int i = 0; i < 200; ++i) cat.InsertItem(2 + i, MakeItem("new", 3, 40));  // over 1 MB
    const auto before = ReadAll(dir / "c.cat");
    platform::MemoryStream file(before);
    WriteLog log(file);
    // The callback marks each sync that Store asks for.
    cat.Store(log, [&] { log.Sync(); });

    const auto& e = log.events;
    ASSERT_GE(e.size(), 4u);
    const WriteLog::Event sync{0, 0};
    EXPECT_EQ(e.back(), sync);
    // The last three events are a sync, then the 4-byte directory offset written at byte 8, then a
    // sync. Before the first of these syncs, no sync and no write lands inside the old file.
    EXPECT_EQ(e[e.size() - 2], (WriteLog::Event{8, 4}));
    EXPECT_EQ(e[e.size() - 3], sync);
    for (size_t i = 0; i + 3 < e.size(); ++i) {
        EXPECT_NE(e[i], sync) << i;
        EXPECT_GE(e[i].at, before.size()) << i;  // the old catalogue stays as it was
    }
    // From byte 12 on, the old bytes are unchanged.
    EXPECT_TRUE(std::equal(before.begin() + 12, before.end(), file.Bytes().begin() + 12));
    CCatalogue back;
    platform::MemoryView saved(file.Bytes());
    back.Load(saved);
    ASSERT_EQ(back.GetCount(), 202);
    EXPECT_EQ(back.GetItem(0)->GetName(), "renamed");
}

// MoveItem(gap, from) moves item `from` into gap `gap`, where gaps are counted 0..count.
// MoveItem(0, 2) on 0,1,2 gives 2,0,1, and MoveItem(3, 0) then gives 0,1,2. Moving into the gap
// just after the item itself leaves the order as it is.
TEST(CatalogueFile, MoveItemIndexRules) {
    CCatalogue cat;
    for (const char* n : {"0", "1", "2"}) cat.InsertItem(cat.GetCount(), MakeItem(n, 0));
    cat.MoveItem(0, 2);
    EXPECT_EQ(cat.GetItem(0)->GetName(), "2");
    cat.MoveItem(3, 0);
    EXPECT_EQ(cat.GetItem(2)->GetName(), "2");
    cat.MoveItem(3, 2);  // the gap after itself
    EXPECT_EQ(cat.GetItem(2)->GetName(), "2");
}

TEST(CatalogueFile, DirectoryWithoutPropertyBlockIsAllItems) {
    TempDir dir;
    SaveNew(dir / "c.cat", {"a", "b"});
    auto bytes = ReadAll(dir / "c.cat");
    // Point the last directory entry at the first item's header: three items, no property.
    const uint32_t directory = GetU32(&bytes[8]);
    // The third entry then names the same header as the first.
    PutU32(&bytes[directory + 12], GetU32(&bytes[directory + 4]));
    platform::WriteFileAtomically(dir / "c.cat", bytes);
    // Sections used twice are refused (they would let a file expand without bound).
    EXPECT_EQ(Names(dir / "c.cat"), (std::vector<std::string>{"<Unexpected file format.>"}));
    // Without a property block the directory entries are all items.
    CCatalogue cat;
    cat.InsertItem(0, MakeItem("a", 0));
    // Without its marker the property object is saved as an item entry. Loaded back, it counts as
    // a second item, the property offset is 0 and the catalogue gets a fresh property object.
    cat.GetPropertyObject().RemoveProperty(kPropertyObjectMarker);
    cat.SetPath(dir / "d.cat");
    ASSERT_EQ(cat.SaveFile(0), 0);
    CCatalogue back;
    ASSERT_EQ(back.LoadFile(dir / "d.cat"), 0);
    EXPECT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetPropertyOffset(), 0u);
    EXPECT_TRUE(back.GetPropertyObject().IsPropertyObject());
}

// A catalogue object that read one file and then another keeps nothing of the first: the
// first file's property object and its offset would otherwise go into the second file's next
// directory.
TEST(CatalogueFile, ASecondLoadStartsFromAFreshPropertyObject) {
    TempDir dir;
    CCatalogue first;
    for (const char* n : {"a", "b", "c", "d"}) first.InsertItem(first.GetCount(), MakeItem(n, 1));
    const uint8_t owner = 7;
    // "Owner" exists only in the first file, so finding it later would show that state leaked from
    // the first load.
    first.GetPropertyObject().SetProperty("Owner", std::span(&owner, 1));
    first.SetPath(dir / "first.cat");
    ASSERT_EQ(first.SaveFile(0), 0);

    // Seconds without a property object: a directory of items only, and the older layout.
    CCatalogue itemsOnly;
    itemsOnly.InsertItem(0, MakeItem("x", 2));
    itemsOnly.GetPropertyObject().RemoveProperty(kPropertyObjectMarker);
    itemsOnly.SetPath(dir / "items-only.cat");
    ASSERT_EQ(itemsOnly.SaveFile(0), 0);
    platform::MemoryStream archive;
    {
        const auto item = MakeItem("y", 3);
        platform::FwArchive ar(archive, platform::FwArchive::store);
        ar.WriteObjectArray({item.get()});
    }
    // The older layout is a 4-byte length, then the archive of the item array.
    std::vector<uint8_t> older(4);
    PutU32(older.data(), static_cast<uint32_t>(archive.Bytes().size()));
    older.insert(older.end(), archive.Bytes().begin(), archive.Bytes().end());
    platform::WriteFileAtomically(dir / "older.cat", older);

    for (const char* second : {"items-only.cat", "older.cat"}) {
        std::vector<std::string> expected = Names(dir / second);
        // The second file must load on its own, as real names rather than a bracketed error.
        ASSERT_FALSE(expected.empty()) << second;
        ASSERT_NE(expected.front().front(), '<') << second;
        CCatalogue cat;
        ASSERT_EQ(cat.LoadFile(dir / "first.cat"), 0) << second;
        ASSERT_EQ(cat.LoadFile(dir / second), 0) << second;
        EXPECT_EQ(cat.GetPropertyOffset(), 0u) << second;
        EXPECT_TRUE(cat.GetPropertyObject().IsPropertyObject()) << second;
        uint8_t value = 0;
        uint32_t size = 1;
        EXPECT_EQ(cat.GetPropertyObject().GetProperty("Owner", &value, &size), -1) << second;

        cat.InsertItem(cat.GetCount(), MakeItem("new", 4));
        // An appending save after the two loads must extend the second file correctly and carry no
        // "Owner" into it.
        ASSERT_EQ(cat.SaveFile(10), 0) << second;
        expected.push_back("new");
        EXPECT_EQ(Names(dir / second), expected) << second;
        CCatalogue back;
        ASSERT_EQ(back.LoadFile(dir / second), 0) << second;
        EXPECT_EQ(back.GetPropertyObject().GetProperty("Owner", &value, &size), -1) << second;
    }
}

TEST(CatalogueFile, CraftedFilesAreRefusedWithAMessage) {
    TempDir dir;
    SaveNew(dir / "good.cat", {"a", "b"});
    const auto good = ReadAll(dir / "good.cat");
    const uint32_t directory = GetU32(&good[8]);
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    // Each lambda damages one field, found through the good file's directory. The last two cut the
    // file to 20 bytes and set a count at byte 0, the shape of the older layout.
    const Case cases[] = {
        {"version 2", [](auto& b) { PutU32(&b[4], 0x02000000); }},
        {"directory past the end", [](auto& b) { PutU32(&b[8], 0xFFFFFFF0); }},
        {"directory in the header", [](auto& b) { PutU32(&b[8], 4); }},
        {"huge n", [&](auto& b) { PutU32(&b[directory], 0x40000000); }},
        {"n of 0", [&](auto& b) { PutU32(&b[directory], 0); }},
        {"header offset 0", [&](auto& b) { PutU32(&b[directory + 4], 0); }},
        {"header past the end", [&](auto& b) { PutU32(&b[directory + 4], 0x7FFFFFFF); }},
        {"section offset 0", [&](auto& b) { PutU32(&b[GetU32(&b[directory + 4]) + 4], 0); }},
        {"section past the end",
         [&](auto& b) { PutU32(&b[GetU32(&b[directory + 4]) + 12], 0xFFFFFF00); }},
        {"name length past the end", [](auto& b) { b[12] = 0xFF, b[13] = 0xFF, b[14] = 0xFF; }},
        {"older layout count past the end",
         [](auto& b) { b.resize(20), PutU32(&b[0], 0x7FFFFFFF); }},
        {"older layout of junk",
         [](auto& b) { b.resize(20), std::fill(b.begin() + 4, b.end(), 0x11), PutU32(&b[0], 16); }},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        c.spoil(bytes);
        platform::WriteFileAtomically(dir / "bad.cat", bytes);
        CCatalogue cat;
        std::string message;
        EXPECT_EQ(cat.LoadFile(dir / "bad.cat", &message), -1) << c.what;
        EXPECT_EQ(message, "Unexpected file format.") << c.what;
        // A refused load leaves no items behind.
        EXPECT_EQ(cat.GetCount(), 0) << c.what;
    }
    // Every cut of the file is refused; a missing file gives -1 without a message.
    for (size_t n = 0; n < good.size(); n += 3) {
        platform::WriteFileAtomically(dir / "cut.cat", std::span<const uint8_t>(good.data(), n));
        CCatalogue cat;
        EXPECT_EQ(cat.LoadFile(dir / "cut.cat"), -1) << n;
    }
    CCatalogue cat;
    std::string message;
    EXPECT_EQ(cat.LoadFile(dir / "none.cat", &message), -1);
    EXPECT_TRUE(message.empty());
}

// Saves in a child process whose files may not grow past `limit` bytes.
int SaveUnderSizeLimit(CCatalogue& cat, int saveLimit, rlim_t limit) {
    // fork gives the child its own copy of `cat`, so each failed save in a child leaves the
    // parent's catalogue as it was for the next attempt.
    const pid_t pid = ForkTestChild();
    if (pid == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // child, so the save must report the failure.
        signal(SIGXFSZ, SIG_IGN);
        rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
        _exit(cat.SaveFile(saveLimit) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // 0 means saved and 1 means the save failed. -1 means the child did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CatalogueFile, FailureAtEachWriteStepLeavesTheOldFile) {
    TempDir dir;
    const auto path = dir / "c.cat";
    // A limit of 10 makes appending saves, 0 makes full writes.
    for (const int saveLimit : {10, 0}) {  // appending, then full writes
        SaveNew(path, {"a", "b"});
        const auto before = ReadAll(path);
        CCatalogue cat;
        ASSERT_EQ(cat.LoadFile(path), 0);
        cat.InsertItem(2, MakeItem("c", 9));
        cat.GetItem(0)->SetName("renamed");
        // The size the save needs, measured on a copy.
        std::filesystem::copy_file(path, dir / "probe.cat");
        CCatalogue probe;
        ASSERT_EQ(probe.LoadFile(dir / "probe.cat"), 0);
        probe.InsertItem(2, MakeItem("c", 9));
        probe.GetItem(0)->SetName("renamed");
        ASSERT_EQ(probe.SaveFile(saveLimit), 0);
        const auto needed = std::filesystem::file_size(dir / "probe.cat");
        // An appending save only grows the file past its old size, so the limits start there. A
        // full write starts from 0.
        const rlim_t from = saveLimit ? before.size() : 0;
        int failures = 0;
        // Up to about 40 limits spread between `from` and `needed`; at least 20 of them must fail.
        const rlim_t step = std::max<rlim_t>(1, (needed - from) / 40);
        for (rlim_t limit = from; limit < needed; limit += step) {
            ASSERT_EQ(SaveUnderSizeLimit(cat, saveLimit, limit), 1) << saveLimit << " " << limit;
            ++failures;
            ASSERT_EQ(ReadAll(path), before) << saveLimit << " " << limit;
            EXPECT_EQ(Names(path), (std::vector<std::string>{"a", "b"}));
        }
        EXPECT_GE(failures, 20);
        EXPECT_EQ(SaveUnderSizeLimit(cat, saveLimit, needed + 4096), 0);
        EXPECT_EQ(Names(path), (std::vector<std::string>{"renamed", "b", "c"}));
        std::filesystem::remove(dir / "probe.cat");
    }
}

// A folder at the target path makes the full write fail with a message and leaves the folder in
// place. Afterwards, an appending save to the real path must still work, which shows the failed
// save kept the offsets from the load.
TEST(CatalogueFile, FailedSaveInThisProcessKeepsOffsetsAndFile) {
    TempDir dir;
    SaveNew(dir / "c.cat", {"a"});
    CCatalogue cat;
    ASSERT_EQ(cat.LoadFile(dir / "c.cat"), 0);
    const auto before = ReadAll(dir / "c.cat");
    // A folder in the way of the file: the full write cannot rename over it.
    cat.SetPath(dir / "folder.cat");
    std::filesystem::create_directory(dir / "folder.cat");
    std::string message;
    EXPECT_EQ(cat.SaveFile(0, &message), -1);
    EXPECT_FALSE(message.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.cat"));
    cat.SetPath(dir / "c.cat");
    cat.GetItem(0)->SetName("b");
    ASSERT_EQ(cat.SaveFile(10), 0);
    EXPECT_EQ(Names(dir / "c.cat"), (std::vector<std::string>{"b"}));
}

// Both load the file; the first appends. The second's save is refused with a message because the
// file changed under it, so the first writer's item survives.
TEST(CatalogueFile, TwoWritersCannotDropEachOthersItems) {
    TempDir dir;
    SaveNew(dir / "c.cat", {"a"});
    CCatalogue first, second;
    ASSERT_EQ(first.LoadFile(dir / "c.cat"), 0);
    // The same file under another spelling.
    ASSERT_EQ(second.LoadFile(dir.Path() / "." / "c.cat"), 0);
    first.InsertItem(1, MakeItem("from first", 1));
    ASSERT_EQ(first.SaveFile(10), 0);
    second.InsertItem(1, MakeItem("from second", 2));
    std::string message;
    EXPECT_EQ(second.SaveFile(10, &message), -1);
    EXPECT_NE(message.find("changed by another program"), std::string::npos);
    EXPECT_EQ(Names(dir / "c.cat"), (std::vector<std::string>{"a", "from first"}));
}

// While the read-only attribute is set, SaveFile refuses; after it is cleared, the same save
// succeeds.
TEST(CatalogueFile, ReadOnlyAttributeAndSave) {
    TempDir dir;
    SaveNew(dir / "c.cat", {"a"});
    CCatalogue cat;
    ASSERT_EQ(cat.LoadFile(dir / "c.cat"), 0);
    EXPECT_FALSE(cat.IsReadOnly());
    EXPECT_EQ(cat.SetFileReadOnly(), 0);
    EXPECT_TRUE(cat.IsReadOnly());
    EXPECT_TRUE(CCatalogue::IsFileReadOnly(dir / "c.cat"));
    cat.GetItem(0)->SetName("b");
    EXPECT_EQ(cat.SaveFile(10), -1);  // even for a user who could write it
    EXPECT_EQ(cat.ClearFileReadOnly(), 0);
    EXPECT_FALSE(cat.IsReadOnly());
    EXPECT_EQ(cat.SaveFile(10), 0);
}

// CopyFrom keeps the header offsets but marks the items as needing a write and resets the save
// counter. The copy can then append to the original's file.
TEST(CatalogueFile, CopyFromKeepsHeadersButNotSectionsOrCounter) {
    TempDir dir;
    SaveNew(dir / "c.cat", {"a", "b"});
    CCatalogue cat;
    ASSERT_EQ(cat.LoadFile(dir / "c.cat"), 0);
    cat.GetItem(0)->SetName("x");
    ASSERT_EQ(cat.SaveFile(10), 0);
    CCatalogue copy;
    copy.CopyFrom(cat);
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetHeaderOffset(1), cat.GetHeaderOffset(1));
    EXPECT_TRUE(copy.GetItem(1)->NeedsWrite());
    EXPECT_EQ(copy.GetSaveCounter(), 0);
    EXPECT_EQ(copy.GetTitle(), "c");
    // The copy can take the original's place and save.
    copy.GetItem(1)->SetName("y");
    ASSERT_EQ(copy.SaveFile(10), 0);
    EXPECT_EQ(Names(dir / "c.cat"), (std::vector<std::string>{"x", "y"}));
}

namespace {

// A path below `base` holding `syllables` Hangul syllables in all: folders of up to 60 and a
// file name ending in ".cat".
std::filesystem::path KoreanPath(const std::filesystem::path& base, int syllables) {
    std::filesystem::path path = base;
    for (int left = syllables; left > 0; left -= 60) {
        const int here = std::min(left, 60);
        std::string part;
        // Each syllable is 3 bytes in UTF-8. Resizing to here * 3 keeps exactly `here` whole
        // syllables, dropping half a pair when `here` is odd: 61 gives a 60-syllable folder, then
        // a 1-syllable file name.
        for (int i = 0; i < here; ++i) part += "목록";  // two syllables
        part.resize(size_t(here) * 3);
        path /= part;
    }
    path += ".cat";
    return path;
}

}  // namespace

TEST(CatalogueFile, SavesUnderLongKoreanPathsSucceed) {
    TempDir dir;
    // The lengths cluster around 22 to 24 syllables and around the 60-syllable folder split.
    for (const int syllables : {10, 22, 23, 24, 40, 60, 61, 80, 120}) {
        const auto path = KoreanPath(dir.Path() / std::to_string(syllables), syllables);
        std::filesystem::create_directories(path.parent_path());
        CCatalogue cat;
        cat.InsertItem(0, MakeItem("a", 1));
        std::string message;
        ASSERT_EQ(cat.SaveAs(path, &message), 0) << syllables << ": " << message;
        cat.InsertItem(1, MakeItem("b", 2));
        // The second save appends to the file the first one wrote.
        ASSERT_EQ(cat.SaveFile(10, &message), 0) << syllables << ": " << message;  // appending
        EXPECT_EQ(Names(path), (std::vector<std::string>{"a", "b"})) << syllables;
    }
}

// A second process holds the lock of a catalogue under a long Korean path, taken under
// another spelling of the path: this process sees it held, and saves once it is let go.
TEST(CatalogueFile, TwoProcessesOnALongKoreanPathExcludeEachOther) {
    TempDir dir;
    const auto path = KoreanPath(dir.Path(), 120);
    std::filesystem::create_directories(path.parent_path());
    SaveNew(path, {"a"});
    // Lock names must match for two spellings of the same path, or the two processes would not
    // exclude each other.
    const std::string name = CCatalogue::LockName(path.parent_path() / "." / path.filename());
    ASSERT_EQ(name, CCatalogue::LockName(path));
    // The `held` pipe tells the parent the child owns the lock; the `release` pipe tells the child
    // to let it go and exit.
    int held[2], release[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ForkTestChild();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::NamedLock lock(name);
        lock.Lock();
        ::write(held[1], "H", 1);
        char c;
        ::read(release[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(held[0], &c, 1), 1);
    EXPECT_TRUE(platform::NamedLock::IsHeldElsewhere(CCatalogue::LockName(path)));
    CCatalogue cat;
    ASSERT_EQ(cat.LoadFile(path), 0);
    cat.InsertItem(1, MakeItem("b", 2));
    std::atomic<bool> saved{false};
    // The save runs on a thread because it waits for the lock that the child holds.
    std::thread saver([&] { saved = cat.SaveFile(10) == 0; });
    ::write(release[1], "g", 1);
    saver.join();
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(saved);
    EXPECT_EQ(Names(path), (std::vector<std::string>{"a", "b"}));
}

// Past the file-size limit the file is too large; the disk is not full.
TEST(CatalogueFile, ASaveOverTheFileSizeLimitSaysTheFileIsTooLarge) {
    TempDir dir;
    const auto path = dir / "c.cat";
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ForkTestChild();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A 512-byte file size limit applies only in the child, and the child reports the save's
        // message through the pipe.
        const rlimit small{512, 512};
        ::setrlimit(RLIMIT_FSIZE, &small);
        CCatalogue cat;
        cat.InsertItem(0, MakeItem("a", 1));
        std::string message;
        cat.SaveAs(path, &message);
        ::write(report[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(report[1]);
    std::string message;
    char buffer[256];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
    ::close(report[0]);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(message, "The file " + path.string() + " is too large.");
    // A failed SaveAs leaves no file at the target path.
    EXPECT_FALSE(std::filesystem::exists(path));
}
