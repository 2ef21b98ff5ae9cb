/*
 * Tests FwArchive, which stores or loads little-endian fixed-width values, length-prefixed
 * strings, counts, arrays and object graphs over any ByteStream. Objects derive from FwObject,
 * report an FwClassInfo holding a class name and a schema number, and serialize themselves in both
 * directions. FwClassRegistry maps class names to factories so that loading can create objects,
 * which is why both test classes are registered during static initialization. Store and LoadCause
 * wrap an archive around a MemoryStream or a MemoryView, while Concat, Text and NewClassRecord
 * build the expected bytes. Malformed input must raise ArchiveException with a precise cause, and
 * nesting depth and map size are bounded.
 */
#include "platform/fw_archive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/file_exception.h"

namespace {

using platform::ArchiveException;
using platform::FwArchive;
using platform::FwClassInfo;
using platform::FwObject;
using platform::MemoryStream;
using platform::MemoryView;
using Bytes = std::vector<uint8_t>;

// A container with a value, a name and two references, like a catalogue item with its images.
class TestItem : public FwObject {
public:
    static const FwClassInfo kClass;
    const FwClassInfo& GetClassInfo() const override { return kClass; }
    // Reads must happen in the same order as writes, field by field, since the format carries no
    // field names.
    void Serialize(FwArchive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteInt(value);
            ar.WriteString(name);
            // References go through WriteObject, so an object reached twice is written in full
            // once and as a back-reference after that.
            ar.WriteObject(first.get());
            ar.WriteObject(second.get());
        } else {
            value = ar.ReadInt();
            name = ar.ReadString();
            first = ar.ReadObject();
            second = ar.ReadObject();
        }
    }
    int32_t value = 0;
    std::string name;
    std::shared_ptr<FwObject> first, second;
};
// The schema number is stored in the class record; loading compares it, and the "other schema"
// case below expects badSchema when it differs.
const FwClassInfo TestItem::kClass{"CTestItem", 0};

class TestImage : public FwObject {
public:
    static const FwClassInfo kClass;
    const FwClassInfo& GetClassInfo() const override { return kClass; }
    void Serialize(FwArchive& ar) override {
        if (ar.IsStoring())
            ar.WriteByte(tag);
        else
            tag = ar.ReadByte();
    }
    uint8_t tag = 0;
};
const FwClassInfo TestImage::kClass{"CTestImage", 2};

// Runs during static initialization, so the registry knows both classes before any test body loads
// an object; the bool itself is never read.
const bool kRegistered = [] {
    auto& registry = platform::FwClassRegistry::Instance();
    registry.Register(TestItem::kClass, [] { return std::make_shared<TestItem>(); });
    registry.Register(TestImage::kClass, [] { return std::make_shared<TestImage>(); });
    return true;
}();

// Runs write against a fresh storing archive over an in-memory stream and returns the bytes it
// produced.
Bytes Store(const std::function<void(FwArchive&)>& write) {
    MemoryStream stream;
    FwArchive ar(stream, FwArchive::store);
    write(ar);
    return stream.TakeBytes();
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// Returns none when read finishes without throwing, so a case that expects none passes only if the
// load succeeds.
ArchiveException::Cause LoadCause(const Bytes& bytes, const std::function<void(FwArchive&)>& read) {
    MemoryView view(bytes);
    FwArchive ar(view, FwArchive::load);
    try {
        read(ar);
    } catch (const ArchiveException& e) {
        return e.cause();
    }
    return ArchiveException::none;
}

TEST(FwArchiveTest, FixedWidthValuesAreLittleEndian) {
    const Bytes bytes = Store([](FwArchive& ar) {
        ar.WriteByte(0xAB);
        ar.WriteWord(0x1234);
        ar.WriteDword(0x89ABCDEF);
        ar.WriteInt(-2);
        ar.WriteInt64(0x0102030405060708);
        ar.WriteDouble(1.0);
    });
    // 0xAB; the word as 34 12; the dword as EF CD AB 89; -2 in two's complement as FE FF FF FF;
    // the int64 lowest byte first; then the eight bytes of the IEEE double 1.0. That is 27 bytes
    // in all.
    EXPECT_EQ(bytes, (Bytes{0xAB, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0xFE, 0xFF,
                            0xFF, 0xFF, 8,    7,    6,    5,    4,    3,    2,
                            1,    0,    0,    0,    0,    0,    0,    0xF0, 0x3F}));
    MemoryView view(bytes);
    FwArchive ar(view, FwArchive::load);
    EXPECT_EQ(ar.ReadByte(), 0xAB);
    EXPECT_EQ(ar.ReadWord(), 0x1234);
    EXPECT_EQ(ar.ReadDword(), 0x89ABCDEFu);
    EXPECT_EQ(ar.ReadInt(), -2);
    EXPECT_EQ(ar.ReadInt64(), 0x0102030405060708);
    EXPECT_EQ(ar.ReadDouble(), 1.0);
    // No bytes left shows that each read consumed exactly what the matching write produced.
    EXPECT_EQ(ar.BytesLeft(), 0u);
}

TEST(FwArchiveTest, StringPrefixAtEachBoundary) {
    struct Case {
        size_t length;
        Bytes prefix;
    };
    // Lengths below 255 take one byte. Up to 0xFFFD, the length is FF followed by a 16-bit word.
    // From 0xFFFE on, the escape FF FF FF is followed by a 32-bit length, because the word 0xFFFE
    // is taken as a marker (see the "unicode marker" case) and 0xFFFF escapes. For example, 255
    // gives FF FF 00.
    const Case cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::string s(c.length, 'x');
        // The last byte is 0xB0, which checks that string bytes are stored unchanged with no
        // conversion.
        if (!s.empty()) s.back() = '\xB0';  // bytes travel as they are
        const Bytes bytes = Store([&](FwArchive& ar) { ar.WriteString(s); });
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);
        MemoryView view(bytes);
        FwArchive ar(view, FwArchive::load);
        EXPECT_EQ(ar.ReadString(), s);
        EXPECT_EQ(ar.BytesLeft(), 0u);
    }
}

TEST(FwArchiveTest, CountPrefixAtEachBoundary) {
    struct Case {
        uint32_t count;
        Bytes bytes;
    };
    // Counts below 0xFFFF take one word; from 0xFFFF on, the word FF FF is followed by a 32-bit
    // count, so 0x12345678 gives FF FF 78 56 34 12.
    const Case cases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(Store([&](FwArchive& ar) { ar.WriteCount(c.count); }), c.bytes);
        MemoryView view(c.bytes);
        FwArchive ar(view, FwArchive::load);
        EXPECT_EQ(ar.ReadCount(), c.count);
    }
}

TEST(FwArchiveTest, ArraysRoundTripWithTheirCounts) {
    const std::vector<uint32_t> dwords{1, 0xFFFFFFFF};
    const std::vector<std::string> strings{"Bitmap", "", std::string(300, 'a')};
    const Bytes bytes = Store([&](FwArchive& ar) {
        ar.WriteDwordArray(dwords);
        ar.WriteStringArray(strings);
    });
    // The dword count 2 as a word, the two dwords, then the string count 3 as a word; each string
    // follows with its own prefix, and the 300-byte one takes FF 2C 01.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12),
              (Bytes{2, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0}));
    MemoryView view(bytes);
    FwArchive ar(view, FwArchive::load);
    EXPECT_EQ(ar.ReadDwordArray(), dwords);
    EXPECT_EQ(ar.ReadStringArray(), strings);
}

// A catalogue-like item: class 1, object 2; image class 3, object 4; second image 0x8003,
// object 5; the item again is a back-reference to object 2.
TEST(FwArchiveTest, ObjectReferencesAreNumberedInPreOrder) {
    auto item = std::make_shared<TestItem>();
    item->value = 7;
    item->name = "ab";
    auto colour = std::make_shared<TestImage>();
    colour->tag = 0xC0;
    auto mask = std::make_shared<TestImage>();
    mask->tag = 0x3A;
    item->first = colour;
    item->second = mask;

    // The item is written twice, then a null, then mask, which the item has already written.
    const Bytes bytes = Store([&](FwArchive& ar) {
        ar.WriteObject(item.get());
        ar.WriteObject(item.get());
        ar.WriteObject(nullptr);
        ar.WriteObject(mask.get());
    });
    // FF FF starts a new class record: schema word, name length word, name. After the item's
    // fields, the second image's class is already known as number 3, so its tag is 0x8003 (bytes
    // 03 80), with the high bit marking a class number, followed directly by its tag byte. A null
    // is 00 00.
    const Bytes expected = Concat({
        {0xFF, 0xFF, 0x00, 0x00, 0x09, 0x00},
        Text("CTestItem"),
        {0x07, 0, 0, 0, 0x02, 'a', 'b'},
        {0xFF, 0xFF, 0x02, 0x00, 0x0A, 0x00},
        Text("CTestImage"),
        {0xC0},
        {0x03, 0x80, 0x3A},
        {0x02, 0x00},
        {0x00, 0x00},
        {0x05, 0x00},
    });
    EXPECT_EQ(bytes, expected);

    MemoryView view(bytes);
    FwArchive ar(view, FwArchive::load);
    // ReadObjectAs checks the stored class against the one asked for and returns the object with
    // that type.
    auto loaded = ar.ReadObjectAs<TestItem>(TestItem::kClass);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->value, 7);
    EXPECT_EQ(loaded->name, "ab");
    auto first = std::dynamic_pointer_cast<TestImage>(loaded->first);
    auto second = std::dynamic_pointer_cast<TestImage>(loaded->second);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->tag, 0xC0);
    EXPECT_EQ(second->tag, 0x3A);
    // A back-reference returns the same shared_ptr as the first read, so shared objects keep their
    // identity after loading.
    EXPECT_EQ(ar.ReadObject(), loaded);
    EXPECT_EQ(ar.ReadObject(), nullptr);
    // When a class is given, a back-reference is checked against it too; mask is an image, so this
    // one passes.
    EXPECT_EQ(ar.ReadObject(&TestImage::kClass), second);
    EXPECT_EQ(ar.BytesLeft(), 0u);
}

// After ResetMaps, the writer has forgotten every number, so the second write repeats the full
// class record and contents instead of a back-reference.
TEST(FwArchiveTest, ResetMapsRestartsTheNumbering) {
    TestImage image;
    const Bytes bytes = Store([&](FwArchive& ar) {
        ar.WriteObject(&image);
        ar.ResetMaps();
        ar.WriteObject(&image);
    });
    const Bytes one = Concat({{0xFF, 0xFF, 0x02, 0x00, 0x0A, 0x00}, Text("CTestImage"), {0x00}});
    EXPECT_EQ(bytes, Concat({one, one}));
}

// Two distinct objects get two numbers and load as two distinct objects; the null entry loads as
// null.
TEST(FwArchiveTest, ObjectArrayCountsThenReferences) {
    TestImage a, b;
    const Bytes bytes = Store([&](FwArchive& ar) { ar.WriteObjectArray({&a, &b, nullptr}); });
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 2), (Bytes{3, 0}));
    MemoryView view(bytes);
    FwArchive ar(view, FwArchive::load);
    const auto objects = ar.ReadObjectArray(&TestImage::kClass);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_TRUE(objects[0] && objects[1] && objects[0] != objects[1]);
    EXPECT_EQ(objects[2], nullptr);
}

// Builds the bytes of a new-class record: FF FF, the schema as a little-endian word, and the name
// length as a word whose high byte is always 0, followed by the name.
Bytes NewClassRecord(std::string_view name, uint16_t schema) {
    return Concat({{0xFF, 0xFF, static_cast<uint8_t>(schema), static_cast<uint8_t>(schema >> 8),
                    static_cast<uint8_t>(name.size()), 0},
                   Text(name)});
}

// Truncated values and lengths or counts far larger than the data present all give endOfFile; for
// example, a count of 0xFFFFFFFF dwords is backed by only 4 bytes.
TEST(FwArchiveTest, MalformedInputRaisesTheFrameworkCause) {
    auto readString = [](FwArchive& ar) { ar.ReadString(); };
    auto readObject = [](FwArchive& ar) { ar.ReadObject(); };
    auto readImage = [](FwArchive& ar) { ar.ReadObject(&TestImage::kClass); };
    auto readTwoObjects = [](FwArchive& ar) {
        ar.ReadObject();
        ar.ReadObject();
    };
    struct Case {
        const char* what;
        Bytes bytes;
        std::function<void(FwArchive&)> read;
        ArchiveException::Cause cause;
    };
    // For object tags, 0x8000 plus n names class n, and a smaller value names object n. Class 0,
    // class 5, object 3 before it exists and 0x7FFF all give badIndex. After one record whose
    // class is 1 and object is 2, tag 1 names a class as an object and 0x8002 names an object as a
    // class; both give badIndex.
    const Case cases[] = {
        {"byte from nothing",
         {},
         [](FwArchive& ar) { ar.ReadByte(); },
         ArchiveException::endOfFile},
        {"half a dword",
         {1, 2},
         [](FwArchive& ar) { ar.ReadDword(); },
         ArchiveException::endOfFile},
        {"string past the end", {10, 'a', 'b'}, readString, ArchiveException::endOfFile},
        {"long string past the end",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
         readString,
         ArchiveException::endOfFile},
        {"unicode marker",
         {0xFF, 0xFE, 0xFF, 0xFF, 2, 'a', 0, 'b', 0},
         readString,
         ArchiveException::generic},
        {"string over its capacity",
         {4, 'a', 'b', 'c', 'd'},
         [](FwArchive& ar) { ar.ReadString(3); },
         ArchiveException::generic},
        {"huge dword array",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4},
         [](FwArchive& ar) { ar.ReadDwordArray(); },
         ArchiveException::endOfFile},
        {"huge string array",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0},
         [](FwArchive& ar) { ar.ReadStringArray(); },
         ArchiveException::endOfFile},
        {"huge object array",
         {0xFF, 0xFF, 0, 0, 1, 0, 0, 0},
         [](FwArchive& ar) { ar.ReadObjectArray(); },
         ArchiveException::endOfFile},
        {"huge raw block",
         {1, 2, 3},
         [](FwArchive& ar) { ar.ReadBytes(size_t{1} << 40); },
         ArchiveException::endOfFile},
        {"skip past the end",
         {1, 2, 3},
         [](FwArchive& ar) { ar.Skip(4); },
         ArchiveException::endOfFile},
        {"unknown class", NewClassRecord("CNoSuchClass", 0), readObject,
         ArchiveException::badClass},
        {"other schema", NewClassRecord("CTestImage", 1), readObject, ArchiveException::badSchema},
        {"unexpected class", NewClassRecord("CTestItem", 0), readImage, ArchiveException::badClass},
        {"class name too long", NewClassRecord(std::string(64, 'C'), 0), readObject,
         ArchiveException::badClass},
        {"class name cut short",
         {0xFF, 0xFF, 0, 0, 10, 0, 'C', 'T'},
         readObject,
         ArchiveException::endOfFile},
        {"unknown class number", {0x05, 0x80}, readObject, ArchiveException::badIndex},
        {"class number zero", {0x00, 0x80}, readObject, ArchiveException::badIndex},
        {"object never read", {0x03, 0x00}, readObject, ArchiveException::badIndex},
        {"big object tag", {0xFF, 0x7F}, readObject, ArchiveException::badIndex},
        {"class number as object", Concat({NewClassRecord("CTestImage", 2), {0, 1, 0}}),
         readTwoObjects, ArchiveException::badIndex},
        {"object number as class", Concat({NewClassRecord("CTestImage", 2), {0, 0x02, 0x80}}),
         readTwoObjects, ArchiveException::badIndex},
        {"back-reference of another class", Concat({NewClassRecord("CTestImage", 2), {0, 2, 0}}),
         [](FwArchive& ar) {
             // The first read creates the image as object 2.
             ar.ReadObject();
             // Asking for an item gets the back-reference to that image, so the class does not
             // match.
             ar.ReadObject(&TestItem::kClass);
         },
         ArchiveException::badClass},
        // An item naming itself as its own child would own itself.
        {"reference to an object being read",
         Concat({NewClassRecord("CTestItem", 0), {0, 0, 0, 0, 0, 0x02, 0x00, 0, 0}}), readObject,
         ArchiveException::badIndex},
        {"object cut short", Concat({NewClassRecord("CTestItem", 0), {0, 0}}), readObject,
         ArchiveException::endOfFile},
    };
    // Each case loads from a fresh view, so one failure cannot leave state for the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadCause(c.bytes, c.read), c.cause);
    }
}

// A storing archive refuses reads with writeOnly, and a loading archive refuses writes with
// readOnly.
TEST(FwArchiveTest, WrongDirectionIsRefused) {
    MemoryStream stream;
    FwArchive storing(stream, FwArchive::store);
    try {
        storing.ReadByte();
        FAIL();
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.cause(), ArchiveException::writeOnly);
    }
    MemoryView view(nullptr, 0);
    FwArchive loading(view, FwArchive::load);
    try {
        loading.WriteByte(1);
        FAIL();
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.cause(), ArchiveException::readOnly);
    }
}

// A chain of items, each holding the next as its first reference.
Bytes Chain(int depth) {
    // Items are built from the last to the first, so each can point at the next one already made;
    // the vector keeps them all alive until Store returns.
    std::vector<std::shared_ptr<TestItem>> items(depth);
    for (int k = depth - 1; k >= 0; --k) {
        items[k] = std::make_shared<TestItem>();
        if (k + 1 < depth) items[k]->first = items[k + 1];
    }
    return Store([&](FwArchive& ar) { ar.WriteObject(items[0].get()); });
}

TEST(FwArchiveTest, NestingIsLimited) {
    // Exactly kMaxDepth nested objects load; one level more raises generic.
    EXPECT_EQ(LoadCause(Chain(FwArchive::kMaxDepth), [](FwArchive& ar) { ar.ReadObject(); }),
              ArchiveException::none);
    EXPECT_EQ(LoadCause(Chain(FwArchive::kMaxDepth + 1), [](FwArchive& ar) { ar.ReadObject(); }),
              ArchiveException::generic);
}

TEST(FwArchiveTest, WriterRefusesMoreEntriesThanAWordTagCarries) {
    // The class record and every image each take one map entry, so kMaxMapEntries images overflow
    // by exactly one.
    std::vector<TestImage> images(FwArchive::kMaxMapEntries);
    MemoryStream stream;
    FwArchive ar(stream, FwArchive::store);
    // The class takes number 1, so one object fewer than the entries fits.
    for (size_t k = 0; k + 1 < images.size(); ++k) ar.WriteObject(&images[k]);
    try {
        ar.WriteObject(&images.back());
        FAIL();
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.cause(), ArchiveException::generic);
    }
}

// Records the order of flushes and seeks of a storing archive.
class RecordingStream : public platform::ByteStream {
public:
    size_t Read(void* dst, size_t n) override { return m_inner.Read(dst, n); }
    void Write(const void* src, size_t n) override { m_inner.Write(src, n); }
    uint64_t Tell() const override { return m_inner.Tell(); }
    void Seek(uint64_t pos) override {
        log += "seek ";
        m_inner.Seek(pos);
    }
    uint64_t Size() const override { return m_inner.Size(); }
    // Flush is only logged, not passed on, because the log order is what the test checks.
    void Flush() override { log += "flush "; }
    std::string log;
    MemoryStream m_inner;
};

// Seek on a storing archive must first flush what is buffered, or the patched dword would land
// before the earlier bytes reached the stream. Tell counts buffered bytes: 4 for the dword plus 1
// prefix and 2 characters gives 7.
TEST(FwArchiveTest, SeekWhileStoringFlushesFirstAndPatchesInPlace) {
    RecordingStream stream;
    FwArchive ar(stream, FwArchive::store);
    ar.WriteDword(0);
    ar.WriteString("xy");
    const uint64_t end = ar.Tell();
    ar.Seek(0);
    ar.WriteDword(static_cast<uint32_t>(end));
    ar.Seek(end);
    EXPECT_EQ(stream.log, "flush seek flush seek ");
    EXPECT_EQ(stream.m_inner.Bytes(), (Bytes{7, 0, 0, 0, 2, 'x', 'y'}));
}

TEST(FwArchiveTest, FileBackedArchiveReadsWhatWasCommitted) {
    // Written through AtomicFile, so the file holds the bytes only after Commit.
    const auto path = std::filesystem::path(::testing::TempDir()) / "fw_archive_file_test.bin";
    {
        platform::AtomicFile out(path);
        FwArchive ar(out, FwArchive::store);
        ar.SetVersion(13);
        ar.WriteString("Orvane");
        TestImage image;
        image.tag = 9;
        ar.WriteObject(&image);
        // Flush comes before Commit so that bytes still buffered in the archive are part of what
        // is committed.
        ar.Flush();
        out.Commit();
    }
    platform::File in(path, platform::File::Mode::Read);
    FwArchive ar(in, FwArchive::load);
    // The version set while storing is not part of the stored bytes, so the loading archive starts
    // at 0.
    EXPECT_EQ(ar.GetVersion(), 0);
    EXPECT_EQ(ar.ReadString(), "Orvane");
    auto image = ar.ReadObjectAs<TestImage>(TestImage::kClass);
    EXPECT_EQ(image->tag, 9);
    // Reading past the committed data throws, which shows nothing extra was written.
    EXPECT_THROW(ar.ReadByte(), ArchiveException);
    std::filesystem::remove(path);
}

}  // namespace
