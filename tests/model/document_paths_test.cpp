// Documents read in place from memory, value by value through a stream, and from a file give
// the same model, and fail alike on damaged bytes; documents written to memory, through a
// stream and to a file are the same bytes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "document_bytes.h"
#include "model/page.h"
#include "model/text_object.h"
#include "model/vexal_doc.h"
#include "platform/block_reader.h"
#include "platform/byte_stream.h"
#include "platform/file.h"
#include "platform/fw_archive.h"
#include "render/page_thumbnail.h"
#include "support/pass_through_stream.h"

namespace {

using docbytes::kFillA;
using docbytes::kFillB;
using docbytes::kLookA;

using docbytes::Bytes;
using docbytes::CellRecord;

using PassThrough = PassThroughStream;

// The document as far as a reader can tell: what it writes, and what writing leaves out
// (the sharing of attributes between cells, reference counts, thumbnail state).
std::string Describe(CVexalDoc& doc) {
    std::ostringstream out;
    const std::vector<uint8_t> bytes = doc.ToBytes();
    out << "bytes " << std::string(bytes.begin(), bytes.end()) << "\n";
    std::map<const void*, int> seen;
    auto number = [&seen](const void* p) {
        return seen.emplace(p, int(seen.size())).first->second;
    };
    for (int i = 0; i < doc.GetPageCount(); ++i) {
        const CPage& page = *doc.GetPage(i);
        const CPageThumbnail& thumb = page.GetThumbnail();
        const CRect dirty = thumb.GetDirtyRect();
        out << "page " << i << " thumb " << thumb.GetWidth() << "x" << thumb.GetHeight()
            << " dirty " << dirty.left << "," << dirty.top << "," << dirty.right << ","
            << dirty.bottom << "\n";
        for (int l = 0; l < kLayerCount; ++l) {
            for (const CPageObject* object : page.GetLayer(l)) {
                const CRect b = object->GetBounds();
                out << " layer " << l << " type " << object->GetType() << " bounds " << b.left
                    << "," << b.top << "," << b.right << "," << b.bottom << "\n";
                const auto* text = dynamic_cast<const CTextObject*>(object);
                if (!text) continue;
                for (const auto& cell : text->GetCells()) {
                    const CCharAttr* a = cell.GetCharAttr();
                    const CColorAttr* f = cell.GetColorAttr();
                    out << "  cell " << cell.GetCode() << " attr " << number(a) << "/"
                        << a->GetRefCount() << "/" << a->m_nHeight << "/" << a->m_nWidth << "/"
                        << a->m_nLineSpacing << "/" << a->m_nLetterSpacing << "/"
                        << a->HasValidMetrics() << " fill " << number(f) << "/" << f->GetRefCount()
                        << " placed " << cell.IsPlaced() << "\n";
                }
            }
        }
    }
    return out.str();
}

// In blocks: through a block reader of small blocks, so that values straddle refills.
enum class Path { InPlace, ThroughStream, InBlocks, FromFile };
constexpr Path kPaths[] = {Path::InPlace, Path::ThroughStream, Path::InBlocks, Path::FromFile};

// A target document of one page, the bytes inserted after it.
struct ReadResult {
    std::string model;  // or the failure
};

ReadResult ReadBy(Path path, const std::vector<uint8_t>& bytes) {
    CVexalDoc doc;
    doc.GetPages().InsertNewPage(0);
    try {
        if (path == Path::FromFile) {
            const auto file = std::filesystem::temp_directory_path() /
                              ("tovik_paths_" + std::to_string(::getpid()) + ".kvd");
            platform::File(file, platform::File::Mode::Create).Write(bytes.data(), bytes.size());
            struct Remover {
                std::filesystem::path p;
                ~Remover() { std::filesystem::remove(p); }
            } remover{file};
            doc.InsertDocument(1, file);
        } else {
            platform::MemoryView view(bytes);
            PassThrough through(view);
            platform::BlockReader blocks(through, 61);
            platform::ByteStream& stream =
                path == Path::InPlace         ? static_cast<platform::ByteStream&>(view)
                : path == Path::ThroughStream ? static_cast<platform::ByteStream&>(through)
                                              : blocks;
            platform::FwArchive ar(stream, platform::FwArchive::load);
            doc.SerializeAt(1, ar);
        }
    } catch (const platform::ArchiveException& e) {
        return {"archive error " + std::to_string(e.cause()) + "\n" + Describe(doc)};
    } catch (const std::exception& e) {
        return {std::string("error ") + e.what() + "\n" + Describe(doc)};
    }
    return {Describe(doc)};
}

// Out of the editor's ranges: bounded on reading.
const docbytes::CharLook kLookWide{0x0BADF00D, 0, 1,     1,    5000,
                                   -9000,      3, -9000, 9000, {0, 0, 4, 2, 5, 7}};

// Texts whose cells switch between attributes and fills, come back to earlier ones, and
// share them across objects of the page; a clock and shapes beside them.
std::vector<std::vector<uint8_t>> VariedObjects(int v) {
    const auto lookA = docbytes::CharAttrRecord(kLookA);
    const auto lookWide = docbytes::CharAttrRecord(kLookWide);
    const auto fillA = docbytes::ColorAttrRecord(kFillA);
    const auto fillB = docbytes::ColorAttrRecord(kFillB);
    const docbytes::Text first{
        100,
        200,
        300,
        80,
        TEXT_RIGHT,
        {CellRecord('H', 0, 1, v, Bytes().Add(lookA).Add(fillA).b), CellRecord('i', 0, 1, v),
         CellRecord(13, 2, 1, v, lookWide), CellRecord(0xB0A1, 0, 3, v, fillB),
         CellRecord(0xB0A2, 2, 3, v), CellRecord('!', 2, 1, v), CellRecord(0, 0, 1, v)}};
    const docbytes::Text second{
        50, 400, 120, 40, TEXT_CENTER, {CellRecord('X', 2, 3, v), CellRecord(0, 0, 3, v)}};
    const docbytes::Clock clock{
        6,  {5, 6, 70, 30, TEXT_LEFT, {CellRecord('1', 2, 4, v, fillA), CellRecord(0, 0, 4, v)}},
        2,  "HH:MM",
        3,  0,
        10, 20};
    const docbytes::Shape shape{10, 20, 30, 40, {1, 3, 2, 1, 4, 1, 3, 5}, 0xFFFF0000, "t.bmp"};
    return {docbytes::TextRecord(first, v), docbytes::ShapeRecord(shape, v),
            docbytes::TextRecord(second, v), docbytes::ClockRecord(clock, v)};
}

std::vector<uint8_t> VariedFile(int version) {
    docbytes::Doc d;
    d.version = version;
    d.fontTable = docbytes::ForeignFontTable();
    d.channels = {0, 5, 255};
    d.run[2] = 2;
    d.pages.push_back({{0, 16, 10, 30, 30, 10, 0}, 3, {}, VariedObjects(version)});
    d.pages.push_back({{1, 4, 5, 30, 1, 10, 0}, 9, {}, {}});
    d.pages.push_back({{0, 0, 10, 30, 0, 10, 0}, 5, {}, VariedObjects(version)});
    return docbytes::DocumentFile(d);
}

const int kVersions[] = {2, 5, 6, 7, 10, 11, 13};

TEST(DocumentPaths, EveryReadOfAVariedDocumentGivesTheSameModel) {
    for (int v : kVersions) {
        SCOPED_TRACE(v);
        const std::vector<uint8_t> file = VariedFile(v);
        const std::string inPlace = ReadBy(Path::InPlace, file).model;
        ASSERT_EQ(inPlace.find("error"), std::string::npos) << inPlace.substr(0, 200);
        for (Path p : kPaths) EXPECT_EQ(ReadBy(p, file).model, inPlace);

        // The look out of range is bounded wherever cells take it, the first time or again.
        CVexalDoc doc;
        platform::MemoryView view(file);
        platform::FwArchive ar(view, platform::FwArchive::load);
        doc.SerializeAt(0, ar);
        int wide = 0;
        for (const CPageObject* object : doc.GetPage(0)->GetLayer(1)) {
            const auto* text = dynamic_cast<const CTextObject*>(object);
            if (!text) continue;  // the shape
            for (const auto& cell : text->GetCells()) {
                const CCharAttr& a = *cell.GetCharAttr();
                if (a.m_nFontId != kLookWide.font) continue;
                ++wide;
                EXPECT_EQ(a.m_nHeight, 2000);
                EXPECT_EQ(a.m_nWidth, -1000);
                EXPECT_EQ(a.m_nLineSpacing, -2000);
                EXPECT_EQ(a.m_nLetterSpacing, 2000);
                EXPECT_FALSE(a.HasValidMetrics());
            }
        }
        EXPECT_EQ(wide, 4);
    }
}

// Cuts and changed bytes: every way of reading refuses the same files with the same cause
// and takes the same model from the rest. The thousands of reads are dealt out to shards
// that run side by side, none of them long on a busy machine.
constexpr int kDamageShards = 8;
class DamagedDocumentShard : public testing::TestWithParam<int> {};

TEST_P(DamagedDocumentShard, DamagedDocumentsFailAndReadAlikeOnEveryPath) {
    // Version 2 has no thumbnails: every byte is a count, a value or a record's.
    for (int v : {2, 13}) {
        const std::vector<uint8_t> file = VariedFile(v);
        std::vector<size_t> offsets;
        size_t index = 0;
        for (size_t i = 0; i < file.size(); i += (v == 2 || i + 1200 > file.size()) ? 1 : 499)
            if (static_cast<int>(index++ % kDamageShards) == GetParam()) offsets.push_back(i);
        int failures = 0;
        for (size_t at : offsets) {
            SCOPED_TRACE(testing::Message() << "version " << v << " byte " << at);
            const std::vector<uint8_t> cut(file.begin(), file.begin() + at);
            const std::string expected = ReadBy(Path::InPlace, cut).model;
            failures += expected.rfind("archive error", 0) == 0;
            EXPECT_EQ(ReadBy(Path::ThroughStream, cut).model, expected);
            EXPECT_EQ(ReadBy(Path::InBlocks, cut).model, expected);
            for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x07}}) {
                std::vector<uint8_t> changed = file;
                changed[at] = value;
                const std::string read = ReadBy(Path::InPlace, changed).model;
                EXPECT_EQ(ReadBy(Path::ThroughStream, changed).model, read);
                EXPECT_EQ(ReadBy(Path::InBlocks, changed).model, read);
            }
        }
        // Every cut short of the whole file is refused.
        EXPECT_EQ(failures, static_cast<int>(offsets.size()));
    }
}
INSTANTIATE_TEST_SUITE_P(DocumentPaths, DamagedDocumentShard, testing::Range(0, kDamageShards));

// A document made in code: texts in several looks, shapes, a crawl page, thumbnails.
// Pages in a cycle of four kinds; enough of them fill several of a save's blocks.
void BuildVaried(CVexalDoc& doc, int pageCount = 4) {
    CPageArray& pages = doc.GetPages();
    for (int p = 0; p < pageCount; ++p) {
        pages.InsertNewPage(p);
        CPage& page = *doc.GetPage(p);
        std::vector<WORD> pixels(static_cast<size_t>(CPageThumbnail::kSize.cx) *
                                 CPageThumbnail::kSize.cy);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<WORD>((i * 37 + p) & 0x7FFF);
        page.GetThumbnail().SetPixels(pixels.data());
        if (p % 4 == 1) page.SetEffectType(PAGE_CRAWL);
        if (p % 4 == 3) continue;
        page.InsertShape(CPoint(30 + p, 40));
        for (int line = 0; line < 3; ++line) {
            CTextObject* text = page.InsertText(CPoint(60, 40 + line * 44));
            CCharCell& end = text->GetCells().back();
            end.GetCharAttr()->Set(0x1234ABCD + line, line % 2, 0, 0, 30 + line, 100, line, 4, 0, 3,
                                   1, 2, 0, 3, 4);
            text->SetText("\xBF\xC0\xB4\xC3 News " + std::to_string(p * 10 + line));
            // A second look and fill for every other cell, a line end in the middle.
            auto* other = new CCharAttr(*end.GetCharAttr());
            other->m_nHeight = 48;
            auto* otherFill = new CColorAttr(*end.GetColorAttr());
            int i = 0, whole = 0;
            for (auto it = text->GetCells().begin(); std::next(it) != text->GetCells().end();
                 ++it, ++i) {
                if (i % 2) it->ApplyAttrField(other, ATTR_WHOLE, whole);
                if (i % 3 == 0) it->SetColorAttr(otherFill);
            }
            text->InsertCell(std::next(text->GetCells().begin(), 3),
                             std::make_unique<CCharCell>(CELL_LINE_END, other, otherFill));
        }
    }
    doc.GetRunSettings() = RunSettings{2, 1, 2, 100, 999};
}

TEST(DocumentPaths, SavingToMemoryThroughAStreamAndToAFileGivesTheSameBytes) {
    for (int pageCount : {4, 150}) {
        SCOPED_TRACE(pageCount);
        CVexalDoc doc;
        BuildVaried(doc, pageCount);
        const std::vector<uint8_t> inMemory = doc.ToBytes();

        platform::MemoryStream stream;
        PassThrough through(stream);
        {
            platform::FwArchive ar(through, platform::FwArchive::store);
            doc.SerializeAt(0, ar);
            ar.Flush();
        }
        EXPECT_EQ(stream.Bytes(), inMemory);

        // The file is written a block at a time on a thread of its own, with the thumbnails
        // sent from where they lie.
        const auto file = std::filesystem::temp_directory_path() /
                          ("tovik_paths_save_" + std::to_string(::getpid()) + ".kvd");
        doc.WriteFile(file);
        EXPECT_EQ(platform::File::ReadAll(file), inMemory);
        // Read back, the thumbnails stay in the blocks read from the file; saved over that
        // very file, they go out as they came in.
        CVexalDoc loaded;
        loaded.InsertDocument(0, file);
        loaded.WriteFile(file);
        EXPECT_EQ(platform::File::ReadAll(file), inMemory);
        std::filesystem::remove(file);

        // And what was saved reads back the same on every path.
        const std::string model = ReadBy(Path::InPlace, inMemory).model;
        ASSERT_EQ(model.find("error"), std::string::npos);
        for (Path p : kPaths) EXPECT_EQ(ReadBy(p, inMemory).model, model);
    }
}

}  // namespace
