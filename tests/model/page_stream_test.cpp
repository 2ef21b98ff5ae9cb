// The page record and its object stream: byte layout, order on reading, stray bytes, the
// selection flag, and clones that render like their source.
#include <gtest/gtest.h>

#include <cstring>

#include "devices/frame_geometry.h"
#include "model/page.h"
#include "model/shape_object.h"
#include "document_bytes.h"
#include "model_fakes.h"
#include "platform/byte_stream.h"
#include "platform/fw_archive.h"
#include "render/render_canvas.h"

namespace {

using docbytes::Bytes;

// Describes one shape for both AddShape and ShapeBytes, so a page built from it and the bytes
// expected for it come from the same values; texture goes only into the border fill's path.
struct ShapeSpec {
    CPoint pos;
    CSize size;
    int form, thickness, border, kind, density, shadowKind, direction, distance;
    uint32_t face;
    std::string texture;  // of the border fill
};

// Inserts the shape on top of its page's layer, with a one-colour face at angle -45, fixed black
// and white border colours and a half-transparent black shadow; ShapeBytes must mirror each of
// these constants.
CShapeObject* AddShape(CPage& page, const ShapeSpec& s) {
    auto* o = new CShapeObject(&page);
    o->SetPosition(s.pos);
    o->SetFrame(CRect(CPoint(0, 0), s.size));
    o->GetShapeAttr().Set(s.form, s.thickness, s.border, s.kind, s.density, s.shadowKind,
                          s.direction, s.distance);
    ColorSet face, border, shadow;
    face.color1 = face.color2 = s.face;
    face.angle = -45;
    border.color1 = 0xFF000000;
    border.color2 = 0xFFFFFFFF;
    border.SetPath(s.texture);
    shadow.color1 = shadow.color2 = 0x80000000;
    o->GetColorAttr().SetAll(face, border, shadow);
    o->SetFlags(OBJ_PLACED);
    page.InsertObject(o);
    return o;
}

// The record a shape must have: type byte, base record, shape attribute, three fills.
std::vector<uint8_t> ShapeBytes(const ShapeSpec& s) {
    // Layout traced: 1 type byte, six ints (position x and y, frame left 0, top 0, right = width,
    // bottom = height) and eight attribute bytes, so 33 bytes precede the fills; each fill then
    // carries two colours, a string and an angle.
    Bytes r;
    r.U8(OBJ_SHAPE).I32(s.pos.x).I32(s.pos.y).I32(0).I32(0).I32(s.size.cx).I32(s.size.cy);
    r.U8(s.form).U8(s.thickness).U8(s.border).U8(s.kind).U8(s.density).U8(s.shadowKind);
    r.U8(s.direction).U8(s.distance);
    r.I32(s.face).I32(s.face).Str("").I32(-45);
    r.I32(0xFF000000).I32(0xFFFFFFFF).Str(s.texture).I32(0);
    r.I32(0x80000000).I32(0x80000000).Str("").I32(0);
    return r.b;
}

// kB has a negative x and a texture path, and kC has a face alpha below 0xFF, so the three records
// differ in sign, string length and alpha.
const ShapeSpec kA{{10, 20}, {30, 40}, 0, 0, 2, 1, 3, 1, 5, 7, 0xFFFF0000, ""};
const ShapeSpec kB{{-5, 7}, {12, 9}, 3, 2, 0, 0, 0, 2, 1, 4, 0xFF00FF00, "tex\\a.bmp"};
const ShapeSpec kC{{100, 50}, {60, 30}, 1, 4, 1, 0, 2, 0, 7, 3, 0x7F0000FF, ""};

// Flushes before taking the bytes, so the returned vector holds the whole stream, end byte
// included.
std::vector<uint8_t> WriteObjects(CPage& page, bool selectedOnly) {
    platform::MemoryStream stream;
    platform::FwArchive out(stream, platform::FwArchive::store);
    page.SerializeObjects(out, selectedOnly);
    out.Flush();
    return stream.Bytes();
}

// Version defaults to 13; the tests for older records pass 6 here, or read a whole page at version
// 2, to reach the layout with the extra rectangle.
void ReadObjects(CPage& page, const std::vector<uint8_t>& bytes, bool selectedOnly,
                 int version = 13) {
    platform::MemoryStream stream(bytes);
    platform::FwArchive in(stream, platform::FwArchive::load);
    in.SetVersion(version);
    page.SerializeObjects(in, selectedOnly);
}

// Each new shape goes on top, so kA, added last, is written first.
TEST(PageStream, ShapesAreWrittenTopFirstAndEndWithZero) {
    CPage page;
    AddShape(page, kB);
    AddShape(page, kA);  // top
    Bytes expected;
    expected.Add(ShapeBytes(kA)).Add(ShapeBytes(kB)).U8(0);
    EXPECT_EQ(WriteObjects(page, false), expected.b);

    // With the selection flag only the selected objects, and still the end byte.
    page.GetLayer(1).back()->SetFlags(OBJ_SELECTED);
    Bytes selected;
    selected.Add(ShapeBytes(kB)).U8(0);
    EXPECT_EQ(WriteObjects(page, true), selected.b);
    // After deselecting, nothing qualifies, and the stream is the single zero end byte.
    page.DoObjectCommand(CMD_DESELECT);
    EXPECT_EQ(WriteObjects(page, true), std::vector<uint8_t>{0});
}

TEST(PageStream, ReadObjectsGoAboveTheOldOnesInStreamOrderAndStrayBytesAreSkipped) {
    Bytes stream;
    // The bytes 9, 0x80 and 0xFF stand where a type byte is expected, and the reader passes over
    // them; the 0 then ends the list.
    stream.U8(9).Add(ShapeBytes(kA)).U8(9).U8(0x80).Add(ShapeBytes(kB)).U8(0xFF).U8(0);
    stream.U8(2);  // after the end: not read
    CPage page;
    CShapeObject* old = AddShape(page, kC);
    ReadObjects(page, stream.b, false);
    // The two shapes read from the stream, plus the old kC.
    ASSERT_EQ(page.GetLayer(1).size(), 3u);
    auto it = page.GetLayer(1).begin();
    // Read objects go above the existing ones and keep the stream's order, so the first record
    // (kA) ends up on top and kC stays at the bottom.
    const CPageObject* first = *it++;
    const CPageObject* second = *it++;
    EXPECT_EQ(*it, old);
    EXPECT_EQ(first->GetPosition(), kA.pos);
    EXPECT_EQ(second->GetPosition(), kB.pos);
    // Loading leaves only the placed flag set, because this read does not select.
    EXPECT_EQ(first->GetFlags(), OBJ_PLACED);
    EXPECT_EQ(second->GetPage(), &page);
    // A successful load leaves the page unmeasured, while the failing loads below keep it
    // measured.
    EXPECT_FALSE(page.IsMeasured());
    const auto* b = static_cast<const CShapeObject*>(second);
    EXPECT_EQ(b->GetColorAttr().GetColorSet(1).GetPath(), "tex\\a.bmp");
    EXPECT_EQ(b->GetShapeAttr().m_nForm, 3);
    EXPECT_EQ(b->GetShapeAttr().m_nShadowDistance, 4);

    // The selection flag selects what was read, and only that.
    CPage clip;
    CShapeObject* kept = AddShape(clip, kC);
    // With the selection flag set while reading, the two new shapes come in selected, and kC,
    // already on the page, stays unselected.
    ReadObjects(clip, stream.b, true);
    EXPECT_EQ(clip.CountSelected(), 2);
    EXPECT_FALSE(kept->TestFlags(OBJ_SELECTED));
}

TEST(PageStream, WrittenStreamReadsBackEqual) {
    CPage page;
    AddShape(page, kC);
    AddShape(page, kB);
    AddShape(page, kA);
    // Round trip: the written bytes, read into an empty page, must write back identical, which
    // covers order, strings and negative coordinates.
    const std::vector<uint8_t> bytes = WriteObjects(page, false);
    CPage back;
    ReadObjects(back, bytes, false);
    EXPECT_EQ(WriteObjects(back, false), bytes);
}

TEST(PageStream, OlderObjectRecordsCarryARectangleThatIsSkipped) {
    Bytes v6;
    std::vector<uint8_t> rec = ShapeBytes(kA);
    // After type byte and the 24 bytes of position and frame.
    rec.insert(rec.begin() + 25, 16, 0xEE);
    v6.Add(rec).U8(0);
    CPage page;
    // Version 6 expects the 16-byte rectangle after the frame; its contents are ignored, so the
    // 0xEE filler cannot reach the object.
    ReadObjects(page, v6.b, false, 6);
    ASSERT_EQ(page.GetLayer(1).size(), 1u);
    CPage expected;
    AddShape(expected, kA);
    // The loaded page must write the same bytes as one built from kA, so the skipped rectangle
    // leaves no trace.
    EXPECT_EQ(WriteObjects(page, false), WriteObjects(expected, false));
}

TEST(PageStream, ABrokenStreamLeavesThePageAsItWas) {
    Bytes good;
    good.Add(ShapeBytes(kA)).Add(ShapeBytes(kB)).U8(0);
    std::vector<std::vector<uint8_t>> bad;
    for (size_t cut :
         {size_t(0), size_t(1), size_t(30), ShapeBytes(kA).size() + 5, good.b.size() - 1}) {
        bad.emplace_back(good.b.begin(), good.b.begin() + cut);
    }
    // A texture path too long for a fill.
    Bytes longPath;
    std::vector<uint8_t> rec = ShapeBytes(kA);
    // Keeps the 33 header bytes, kA's 13-byte face fill (two colours, a one-byte empty string and
    // the angle) and the border's two colours, so the appended bytes replace the border path.
    longPath.Add(std::vector<uint8_t>(rec.begin(), rec.begin() + 33 + 13 + 8));
    longPath.U8(0xFF).U8(0x10).U8(0x01);
    longPath.Add(std::vector<uint8_t>(0x110 + 40, 'a')).U8(0);
    bad.push_back(longPath.b);
    // A coordinate no frame can have.
    Bytes far;
    far.Add(ShapeBytes(kA));
    // Offset 1 + 16 + 3 is the high byte of the little-endian frame right, so kA's right of 30
    // becomes 0x4000001E.
    far.b[1 + 4 * 4 + 3] = 0x40;  // frame right
    far.U8(0);
    bad.push_back(far.b);
    // Each bad stream is read over a page that already holds kC; the read must throw, leave the
    // written bytes unchanged and keep the page measured, so a failed load adds nothing.
    for (const auto& bytes : bad) {
        CPage page;
        AddShape(page, kC);
        const std::vector<uint8_t> before = WriteObjects(page, false);
        EXPECT_THROW(ReadObjects(page, bytes, false), platform::ArchiveException)
            << bytes.size() << " bytes";
        EXPECT_EQ(WriteObjects(page, false), before);
        EXPECT_TRUE(page.IsMeasured());
    }
}

TEST(PageRecord, EffectThumbnailAndObjectsInThatOrder) {
    CPage page;
    CPageEffect e{PAGE_CRAWL, 5, 60, 45, 1, 10, 3};
    page.SetEffect(e);
    AddShape(page, kA);
    platform::MemoryStream stream;
    platform::FwArchive out(stream, platform::FwArchive::store);
    page.Serialize(out);
    out.Flush();
    const std::vector<uint8_t>& bytes = stream.Bytes();
    Bytes head;
    head.I32(PAGE_CRAWL).I32(5).I32(60).I32(45).I32(1).I32(10).I32(3);
    // The thumbnail is a block of fixed length between the seven effect ints and the objects; only
    // its length is checked.
    const size_t thumb = 120 * 90 * 2;
    Bytes tail;
    tail.Add(ShapeBytes(kA)).U8(0);
    ASSERT_EQ(bytes.size(), head.b.size() + thumb + tail.b.size());
    EXPECT_TRUE(std::equal(head.b.begin(), head.b.end(), bytes.begin()));
    EXPECT_TRUE(std::equal(tail.b.begin(), tail.b.end(), bytes.end() - tail.b.size()));

    // A version-2 record has no thumbnail, and its objects carry one more rectangle.
    std::vector<uint8_t> oldShape = ShapeBytes(kA);
    // Zero filler for the extra rectangle that version-2 objects carry after the frame.
    oldShape.insert(oldShape.begin() + 25, 16, 0);
    Bytes v2;
    v2.Add(head.b).Add(oldShape).U8(0);
    platform::MemoryStream in2(v2.b);
    platform::FwArchive ar2(in2, platform::FwArchive::load);
    ar2.SetVersion(2);
    CPage old;
    old.Serialize(ar2);
    // Reading at version 2 turns the third field from 60 into 50 and the fifth from 1 into 9,
    // while the other fields pass through.
    const CPageEffect upgraded{PAGE_CRAWL, 5, 50, 45, 9, 10, 3};
    EXPECT_TRUE(old.GetEffect().Equals(upgraded));
    EXPECT_EQ(old.GetLayer(1).size(), 1u);
    // The version-2 reader must consume the record exactly, with no thumbnail read between the
    // effect and the objects.
    EXPECT_EQ(in2.Remaining(), 0u);
}

TEST(PageClone, RendersTheSameBytesAsItsSource) {
    SetFrameGeometry(720, 486, 0);
    CPage page;
    AddShape(page, kC);
    AddShape(page, kB);
    AddShape(page, kA)->SetFlags(OBJ_SELECTED);
    // Cloned with no owner; drawing source and clone into two canvases of the same size must give
    // identical pixels.
    auto clone = page.Clone(nullptr);
    CRenderCanvas a(CSize(200, 150), CSize(20, 20)), b(CSize(200, 150), CSize(20, 20));
    page.Render(a, RENDER_ALL);
    clone->Render(b, RENDER_ALL);
    const size_t n = 200 * 150;
    const DWORD* pa = a.GetImage(0).GetBits();
    const DWORD* pb = b.GetImage(0).GetBits();
    EXPECT_TRUE(std::equal(pa, pa + n, pb));
    // At least one pixel is non-zero, so two blank images cannot satisfy the comparison.
    EXPECT_TRUE(std::any_of(pa, pa + n, [](DWORD p) { return p != 0; }));
    EXPECT_EQ(WriteObjects(*clone, false), WriteObjects(page, false));
}

TEST(PageRender, ModesLeaveOutClocksAndHeldBackText) {
    SetFrameGeometry(720, 486, 0);
    struct Case {
        int mode;
        int text, clock, resident, shape, back;
    };
    // The columns give each object's expected draw count per mode: RENDER_NO_CLOCKS leaves out
    // both clock types, and RENDER_REVEAL leaves out the text as well.
    const Case cases[] = {
        {RENDER_ALL, 1, 1, 1, 1, 1},
        {RENDER_NO_CLOCKS, 1, 0, 0, 1, 1},
        {RENDER_REVEAL, 0, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        CPage page;
        TestObject* text = AddObject(page, OBJ_TEXT, CRect(0, 0, 10, 10));
        TestObject* clock = AddObject(page, OBJ_CLOCK, CRect(0, 0, 10, 10));
        TestObject* resident = AddObject(page, OBJ_RESIDENT_CLOCK, CRect(0, 0, 10, 10));
        TestObject* shape = AddObject(page, OBJ_SHAPE, CRect(0, 0, 10, 10));
        TestObject* back = AddObject(page, OBJ_BACK_IMAGE, CRect(0, 0, 10, 10));
        // It lies at 300,300, outside the 100 by 100 canvas, so no mode draws it.
        TestObject* hidden = AddObject(page, OBJ_SHAPE, CRect(300, 300, 310, 310));
        for (TestObject* o : {text, clock, resident, shape, back, hidden})
            o->SetFlags(OBJ_SELECTED);
        CRenderCanvas canvas(CSize(100, 100), CSize(10, 10));
        // Render returns 1 in each of these modes.
        EXPECT_EQ(page.Render(canvas, c.mode), 1);
        EXPECT_EQ(text->draws, c.text) << "mode " << c.mode;
        EXPECT_EQ(clock->draws, c.clock) << "mode " << c.mode;
        EXPECT_EQ(resident->draws, c.resident) << "mode " << c.mode;
        EXPECT_EQ(shape->draws, c.shape) << "mode " << c.mode;
        EXPECT_EQ(back->draws, c.back) << "mode " << c.mode;
        EXPECT_EQ(hidden->draws, 0) << "outside the dirty area";
    }
}

TEST(PageRender, RevealRectClearsAndRedrawsOnlyItsRectangle) {
    SetFrameGeometry(720, 486, 0);
    CPage page;
    AddShape(page, kA);
    CRenderCanvas canvas(CSize(200, 150), CSize(20, 20));
    // Paints the whole canvas in a marker colour, so cleared, redrawn and untouched pixels can be
    // told apart.
    canvas.GetImage(0).FillRect(CRect(0, 0, 200, 150), 0xFF123456);
    // The rectangle spans x 0 to 14 and y 0 to 24; kA starts at 10,20, so only its corner from
    // 10..14 by 20..24 falls inside.
    page.RenderRevealRect(canvas, CRect(0, 0, 15, 25));
    const CArgbSurface& s = canvas.GetImage(0);
    EXPECT_EQ(s.GetPixel({2, 2}), 0u) << "cleared";
    EXPECT_EQ(s.GetPixel({12, 22}), 0xFFFF0000u) << "the shape inside the rectangle";
    EXPECT_EQ(s.GetPixel({20, 30}), 0xFF123456u) << "outside left alone";
    // A rectangle lying wholly off the frame neither clears nor draws anything.
    page.RenderRevealRect(canvas, CRect(-50, -50, -10, -10));  // off the frame: nothing
    EXPECT_EQ(s.GetPixel({20, 30}), 0xFF123456u);
}

}  // namespace
