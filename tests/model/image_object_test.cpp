/*
 * Checks how image, background and animation objects draw, find their missing files and carry
 * their records. Pictures are tiny Targa files written into each test's folder, drawn through Row
 * onto a 64 by 32 canvas and read back pixel by pixel. The fixture holds a PromptContext whose
 * FakePrompt and FakeKeys tests set, giving the chosen file, the yes/no answer and the Alt key,
 * and then count questions and chooser calls. g_imageCache, g_sysState and g_imageDir outlive a
 * test, so SetUp, TearDown and the tests themselves reset what they change.
 */
#include "model/image_object.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "devices/frame_geometry.h"
#include "devices/runtime_state.h"
#include "devices/working_folders.h"
#include "document_bytes.h"
#include "model/page.h"
#include "model/text_object.h"
#include "model/vexal_doc.h"
#include "model_fakes.h"
#include "platform/byte_stream.h"
#include "platform/cp949.h"
#include "platform/fw_archive.h"
#include "render/image_cache.h"
#include "render/render_canvas.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::FwArchive;

// A top-down Targa of 2 x 1 pixels: the first one coloured, the second black.
std::string WriteTarga(const std::filesystem::path& path, int bits, uint8_t alpha) {
    std::vector<uint8_t> b = {0,
                              0,
                              2,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              2,
                              0,
                              1,
                              0,
                              static_cast<uint8_t>(bits),
                              static_cast<uint8_t>(bits == 32 ? 0x28 : 0x20)};
    // Each pixel is written as its first bits / 8 bytes, so a 24-bit file drops the alpha. The
    // colour bytes 0x30, 0x20, 0x10 read back as 0x102030 in the tests, and the second pixel is
    // all zero.
    const uint8_t pixels[2][4] = {{0x30, 0x20, 0x10, alpha}, {0, 0, 0, alpha}};
    for (const auto& p : pixels) b.insert(b.end(), p, p + bits / 8);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
    return path.string();
}

class FakePrompt : public IUserPrompt {
public:
    // Records the filter, folder and name of each chooser call and returns choice. With choice
    // empty, the tests below see no file taken, and the yes/no question follows.
    std::string ChoosePictureFile(const std::string& filter, const std::string& folder,
                                  const std::string& name) override {
        ++chooses;
        lastFilter = filter;
        lastFolder = folder;
        lastName = name;
        return choice;
    }
    PromptAnswer AskYesNoNoToAll(const std::string&) override {
        ++questions;
        return answer;
    }
    void ShowMessage(const std::string&) override {}
    std::string ChooseSavePath(const std::string&) override { return {}; }
    std::string choice;
    std::string lastFilter, lastFolder, lastName;
    PromptAnswer answer = PromptAnswer::no;
    int chooses = 0, questions = 0;
};

class FakeKeys : public IKeyState {
public:
    bool AltDown() const override { return alt; }
    bool ShiftDown() const override { return false; }
    bool CtrlDown() const override { return false; }
    bool alt = false;
};

class PromptContext : public FakeContext {
public:
    // Replaces FakeContext's prompt and key accessors with the fakes held here.
    IUserPrompt* Prompt() override { return &prompt; }
    IKeyState* Keys() override { return &keys; }
    FakePrompt prompt;
    FakeKeys keys;
};

class ImageObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The 720 by 486 frame bounds where the animation test lets objects land.
        SetFrameGeometry(720, 486, 0);
        // The cache outlives tests, so it is emptied and each test loads its own files.
        g_imageCache.RemoveAll();
        page.SetView(&view);
    }
    void TearDown() override {
        page.SetView(nullptr);
        // Puts back the globals a test may have set.
        g_sysState.bLiveOutput = 0;
        g_sysState.nAnimPlayMix = 0;
    }
    // Draws the object over transparent black; the frame is 4 x 2 at (10, 10).
    template <class T>
    T* Add(const std::string& path, int transparency = 0) {
        // SetFile sizes the frame from the picture, and the frame set afterwards overrides that,
        // so every picture is drawn into 4 by 2.
        auto* o = new T(&page, CPoint(10, 10));
        o->SetFile(path);
        o->SetFrame(CRect(0, 0, 4, 2));
        o->SetTransparency(transparency);
        page.InsertObject(o);
        return o;
    }
    std::vector<DWORD> Row(CPageObject& o) {
        // Marks the whole canvas dirty, draws only o, and returns row 10 from x 10 to 13, the top
        // row of the frame Add places.
        CRenderCanvas canvas(CSize(64, 32), CSize(8, 8));
        canvas.GetImage(0).AddDirtyRect(CRect(0, 0, 64, 32));
        o.Draw(canvas);
        std::vector<DWORD> row;
        for (int x = 10; x < 14; ++x) row.push_back(canvas.GetImage(0).GetPixel(CPoint(x, 10)));
        return row;
    }

    TempFolder folder;
    PromptContext context;
    FakeView view;
    CPage page;
};

TEST_F(ImageObjectTest, AlphaFollowsTheTransparency) {
    const std::string rgb = WriteTarga(folder.Path() / "rgb.tga", 24, 0);
    const std::string argb = WriteTarga(folder.Path() / "argb.tga", 32, 200);
    struct Case {
        std::string path;
        int t;
        DWORD alpha;
    };
    // Alpha scales with 100 - transparency. For 255 at 50 that gives 127.5, seen as 128, and a
    // 32-bit picture's 200 at 50 gives 100. When alpha is 0 the colour bytes are 0 as well.
    for (const Case& c : {Case{rgb, 0, 255}, Case{rgb, 100, 0}, Case{rgb, 50, 128},
                          Case{argb, 50, 100}, Case{argb, 0, 200}, Case{argb, 100, 0}}) {
        CImageObject* o = Add<CImageObject>(c.path, c.t);
        EXPECT_EQ(Row(*o)[0] >> 24, c.alpha) << c.path << " " << c.t;
        EXPECT_EQ(Row(*o)[0] & 0xFFFFFF, c.alpha ? 0x102030u : 0u) << c.path << " " << c.t;
    }
    // The cached picture itself is never changed.
    EXPECT_EQ(g_imageCache.Lookup(argb)->GetPixels()[0] >> 24, 200u);
}

TEST_F(ImageObjectTest, BlackIsLeftOutOfImagesButNotOfBackgrounds) {
    const std::string rgb = WriteTarga(folder.Path() / "rgb.tga", 24, 0);
    CImageObject* image = Add<CImageObject>(rgb);
    CBackImageObject* back = Add<CBackImageObject>(rgb);
    // Index 2 falls on the black pixel. A 24-bit picture's black is left fully clear in an image
    // but drawn opaque in a background.
    EXPECT_EQ(Row(*image)[2], 0u);
    EXPECT_EQ(Row(*back)[2], 0xFF000000u);
    // A 32-bit picture's black stays.
    CImageObject* argb = Add<CImageObject>(WriteTarga(folder.Path() / "a.tga", 32, 255));
    EXPECT_EQ(Row(*argb)[2], 0xFF000000u);
}

TEST_F(ImageObjectTest, AMissingPictureShowsItsPlaceholderOnlyInTheEditor) {
    CImageObject* o = Add<CImageObject>((folder.Path() / "gone.tga").string());
    o->SetFrame(CRect(0, 0, 40, 20));
    auto drawn = [&](RenderPurpose purpose) {
        CRenderCanvas canvas(CSize(64, 32), CSize(8, 8), purpose);
        canvas.GetImage(0).AddDirtyRect(CRect(0, 0, 64, 32));
        o->Draw(canvas);
        // Counts the non-zero pixels of the whole canvas.
        int n = 0;
        for (int i = 0; i < 64 * 32; ++i) n += canvas.GetImage(0).GetBits()[i] != 0;
        return n;
    };
    // The editor draws a placeholder over the 40 by 20 frame; output draws nothing.
    EXPECT_GT(drawn(RenderPurpose::editor), 100);
    EXPECT_EQ(drawn(RenderPurpose::output), 0);
    // Only the render says who sees it: live output does not change the editor's.
    g_sysState.bLiveOutput = 1;
    EXPECT_GT(drawn(RenderPurpose::editor), 100);
    // A canvas made without a purpose renders for output.
    EXPECT_EQ(CRenderCanvas(CSize(8, 8), CSize(0, 0)).GetPurpose(), RenderPurpose::output);
}

TEST_F(ImageObjectTest, SetFileSizesTheFrameAndRenamesForEverySharer) {
    const std::string first = WriteTarga(folder.Path() / "one.tga", 24, 0);
    const std::string second = WriteTarga(folder.Path() / "two.tga", 24, 0);
    auto* a = new CImageObject(&page, CPoint(5, 6));
    // Without Add's frame override, SetFile leaves the picture's own 2 by 1 size and marks the
    // object placed.
    a->SetFile(first);
    EXPECT_EQ(a->GetFrame(), CRect(0, 0, 2, 1));
    EXPECT_TRUE(a->TestFlags(OBJ_PLACED));
    page.InsertObject(a);
    std::unique_ptr<CPageObject> b(a->Clone(&page));
    auto* copy = static_cast<CImageObject*>(b.get());
    // The clone shares the original's file reference, so renaming through the copy changes the
    // path a reports.
    EXPECT_EQ(copy->GetFileRef(), a->GetFileRef());
    copy->SetFile(second);
    EXPECT_EQ(a->GetFilePath(), second);
}

TEST_F(ImageObjectTest, MissingFilesAreLocatedDeclinedOrDeleted) {
    const std::string gone = (folder.Path() / "gone.tga").string();
    const std::string found = WriteTarga(folder.Path() / "found.tga", 24, 0);
    FakePrompt& prompt = context.prompt;

    CImageObject* a = Add<CImageObject>(gone);
    // A chosen file replaces the missing one and the call returns 1.
    prompt.choice = found;
    EXPECT_EQ(a->ResolveMissingFile(false), 1);
    EXPECT_EQ(a->GetFilePath(), found);
    EXPECT_EQ(prompt.lastFilter,
              "Image Files (*.tga;*.bmp;*.jpg)|*.tga;*.bmp;*.jpg|All Files (*.*)|*.*||");

    prompt.choice.clear();
    CImageObject* b = Add<CImageObject>(gone + "2");
    // With nothing chosen the question follows. Answering no keeps the object and marks its file
    // reference declined.
    prompt.answer = PromptAnswer::no;
    EXPECT_EQ(b->ResolveMissingFile(false), 1);
    EXPECT_EQ(g_imageFileList.GetDeclined(b->GetFileRef()), 1);
    // Once declined it is not asked again.
    EXPECT_EQ(b->ResolveMissingFile(false), 1);
    EXPECT_EQ(prompt.questions, 1);

    CImageObject* c = Add<CImageObject>(gone + "3");
    prompt.answer = PromptAnswer::noToAll;
    // Answering no to all makes the call return 0.
    EXPECT_EQ(c->ResolveMissingFile(false), 0);

    Add<CImageObject>(gone + "4");
    prompt.answer = PromptAnswer::yes;
    // Answering yes removes an object: four were added and three remain in layer 1.
    EXPECT_EQ(page.GetLayer(1).front()->ResolveMissingFile(false), 1);
    EXPECT_EQ(page.GetLayer(1).size(), 3u);

    // Quietly, or off the editor's thread, nothing is asked.
    CImageObject* d = Add<CImageObject>(gone + "5");
    // Quiet calls return 0 without asking, and so do calls from another thread; the chooser count
    // stays where it was.
    const int asked = prompt.chooses;
    EXPECT_EQ(d->ResolveMissingFile(true), 0);
    CImageObject* e = Add<CImageObject>(gone + "6");
    int answer = -1;
    std::thread([&] { answer = e->ResolveMissingFile(false); }).join();
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(prompt.chooses, asked);
}

// The chooser names the missing file and opens in its folder while that folder is there, so
// the operator sees what is sought; else it opens where pictures were last chosen.
TEST_F(ImageObjectTest, TheChooserOpensOnTheMissingFile) {
    FakePrompt& prompt = context.prompt;
    prompt.answer = PromptAnswer::no;
    fs::create_directories(folder.Path() / "Logos");
    g_imageDir = folder.Path() / "last";
    // Each case gives the stored path, the folder the chooser is expected to open in and the name
    // it shows. Paths are compared in CP949, so all three are converted.
    const struct {
        std::string stored, folder, name;
    } cases[] = {
        {(folder.Path() / "Logos" / "gone.tga").string(), (folder.Path() / "Logos").string(),
         "gone.tga"},
        // A stored Windows path, matched without regard to case.
        {"C:" + (folder.Path() / "LOGOS").string() + "\\밤 뉴스.bmp",
         (folder.Path() / "Logos").string(), "밤 뉴스.bmp"},
        {"C:\\No Such Folder\\logo.tga", g_imageDir.string(), "logo.tga"},
        {"D:\\logo.jpg", g_imageDir.string(), "logo.jpg"},
        {"bare.tga", g_imageDir.string(), "bare.tga"},
    };
    for (const auto& c : cases) {
        const std::string stored = platform::cp949::FromUtf8(c.stored).value();
        CImageObject* object = Add<CImageObject>(stored);
        EXPECT_EQ(object->ResolveMissingFile(false), 1) << c.stored;
        EXPECT_EQ(prompt.lastFolder, platform::cp949::FromUtf8(c.folder).value()) << c.stored;
        EXPECT_EQ(prompt.lastName, platform::cp949::FromUtf8(c.name).value()) << c.stored;
    }
    g_imageDir.clear();
}

// However a picture comes onto a page, the page's file check finds it: pages of text alone
// are not walked for files.
TEST_F(ImageObjectTest, EveryWayOntoAPageLeavesAPictureToTheFileCheck) {
    const std::string gone = (folder.Path() / "gone.tga").string();
    auto withText = [](CPage& p) { p.InsertObject(new CTextObject(&p)); };
    CPage texts;
    withText(texts);
    EXPECT_TRUE(texts.HasAllExternalFiles());
    // A page of text alone passes the check, which returns 1; a page with a missing picture fails
    // it and returns 0.
    EXPECT_EQ(texts.CheckExternalFiles(true), 1);
    Add<CImageObject>(gone);
    EXPECT_FALSE(page.HasAllExternalFiles()) << "inserted";
    EXPECT_EQ(page.CheckExternalFiles(true), 0) << "inserted";

    EXPECT_FALSE(page.Clone(nullptr)->HasAllExternalFiles()) << "copied with its page";

    // Storing and loading the objects through an archive brings the picture into a page that held
    // only text.
    platform::MemoryStream out;
    FwArchive w(out, FwArchive::store);
    page.SerializeObjects(w, false);
    w.Flush();
    const std::vector<uint8_t> bytes = out.TakeBytes();
    CPage pasted;
    withText(pasted);
    platform::MemoryView in(bytes.data(), bytes.size());
    FwArchive r(in, FwArchive::load);
    pasted.SerializeObjects(r, false);
    EXPECT_FALSE(pasted.HasAllExternalFiles()) << "read from a stream";

    // Opening a document asks about it.
    docbytes::Doc d;
    d.fontTable = docbytes::ForeignFontTable();
    d.channels = {255};
    // The page record holds one image record naming the missing file. Opening the document asks
    // about it once, and the question is answered no.
    d.pages.push_back(
        {{0, 0, 10, 30, 0, 10, 0}, 1, {}, {docbytes::ImageRecord({3, 0, 0, 4, 2, gone, 0}, 13)}});
    const std::filesystem::path file = folder.Path() / "pictured.kvd";
    const std::vector<uint8_t> doc = docbytes::DocumentFile(d);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(doc.data()), static_cast<std::streamsize>(doc.size()));
    context.prompt.answer = PromptAnswer::no;
    CVexalDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(file));
    EXPECT_EQ(context.prompt.questions, 1) << "opened";
}

CImageObject* FirstImage(const CVexalDoc& doc) {
    // Searches every layer of the first page and returns the first picture found, or null.
    for (int l = 0; l < kLayerCount; ++l)
        for (CPageObject* o : doc.GetPage(0)->GetLayer(l))
            if (o->GetType() == OBJ_IMAGE) return static_cast<CImageObject*>(o);
    return nullptr;
}

// While a document loads its pages have no view yet: their pictures belong to the active
// view, so that each open document keeps its own answers about missing files.
TEST_F(ImageObjectTest, PicturesOfDocumentsLoadedUnderDifferentViewsKeepTheirOwnAnswers) {
    const std::string gone = (folder.Path() / "gone.tga").string();
    docbytes::Doc d;
    d.fontTable = docbytes::ForeignFontTable();
    d.channels = {255};
    d.pages.push_back(
        {{0, 0, 10, 30, 0, 10, 0}, 1, {}, {docbytes::ImageRecord({3, 0, 0, 4, 2, gone, 0}, 13)}});
    const std::vector<uint8_t> bytes = docbytes::DocumentFile(d);
    FakeView first, second;
    CVexalDoc docs[2];
    // The same bytes are loaded twice, each while a different view is active.
    for (int i = 0; i < 2; ++i) {
        context.activeView = i == 0 ? &first : &second;
        platform::MemoryView in(bytes);
        FwArchive ar(in, FwArchive::load);
        docs[i].SerializeAt(0, ar);
    }
    context.activeView = nullptr;
    CImageObject* a = FirstImage(docs[0]);
    CImageObject* b = FirstImage(docs[1]);
    ASSERT_TRUE(a && b);
    ASSERT_NE(a->GetFileRef(), b->GetFileRef());

    context.prompt.answer = PromptAnswer::no;
    EXPECT_EQ(a->ResolveMissingFile(false), 1);
    EXPECT_EQ(g_imageFileList.GetDeclined(a->GetFileRef()), 1);
    // Declining in one document leaves the other document's reference undeclined.
    EXPECT_EQ(g_imageFileList.GetDeclined(b->GetFileRef()), 0);
    EXPECT_EQ(b->ResolveMissingFile(false), 1);  // asked again for the other document
    EXPECT_EQ(context.prompt.questions, 2);
}

TEST_F(ImageObjectTest, ViewOfAnObject) {
    FakeView active;
    context.activeView = &active;
    CImageObject* own = Add<CImageObject>("x.tga");
    // On a page with a view the object uses that view. Without a page, or on a document page with
    // no view, it uses the active view.
    EXPECT_EQ(own->GetView(), &view);
    CImageObject building(nullptr);
    EXPECT_EQ(building.GetView(), &active);
    CVexalDoc doc;
    doc.GetPages().InsertNewPage(0);
    CImageObject onDocumentPage(doc.GetPage(0));
    EXPECT_EQ(onDocumentPage.GetView(), &active);
    // A copy outside every document (playout, undo) stays away from the views.
    const std::unique_ptr<CPage> copy = page.Clone(nullptr);
    CImageObject onCopy(copy.get());
    EXPECT_EQ(onCopy.GetView(), nullptr);
    context.activeView = nullptr;
}

TEST_F(ImageObjectTest, RecordCarriesTransparencyFromVersion13) {
    CImageObject* o = Add<CImageObject>("C:\\Pictures\\Logo.tga", 40);
    platform::MemoryStream out;
    FwArchive w(out, FwArchive::store);
    w.SetVersion(13);
    o->Serialize(w);
    w.Flush();
    std::vector<uint8_t> bytes = out.TakeBytes();
    auto read = [&](int version, const std::vector<uint8_t>& b) {
        platform::MemoryView in(b.data(), b.size());
        FwArchive ar(in, FwArchive::load);
        ar.SetVersion(version);
        CImageObject back(&page);
        back.Serialize(ar);
        return std::pair(back.GetFilePath(), back.GetTransparency());
    };
    // Version 13 writes the transparency as the last four bytes, after the path.
    EXPECT_EQ(read(13, bytes), std::pair(std::string("C:\\Pictures\\Logo.tga"), 40));
    ASSERT_GE(bytes.size(), 4u);
    // Without those bytes, a version 12 read gives transparency 0.
    bytes.erase(bytes.end() - 4, bytes.end());
    EXPECT_EQ(read(12, bytes).second, 0);
    // Out-of-range transparencies are brought into 0..100.
    std::vector<uint8_t> big = bytes;
    const int32_t t = 1000;
    // The appended value is in the machine's byte order; 1000 comes down to 100.
    big.insert(big.end(), reinterpret_cast<const uint8_t*>(&t),
               reinterpret_cast<const uint8_t*>(&t) + 4);
    EXPECT_EQ(read(13, big).second, 100);
    // In a package import only the file name is kept, inside the package folder.
    g_sysState.bPackageImport = 1;
    // Package import keeps only the file name, placed in the package folder.
    const std::string mapped = read(12, bytes).first;
    g_sysState.bPackageImport = 0;
    EXPECT_EQ(std::filesystem::path(mapped).filename(), "Logo.tga");
}

TEST_F(ImageObjectTest, BackgroundsAreHitOnlyWithAlt) {
    CBackImageObject* back = Add<CBackImageObject>("x.tga");
    // Without Alt a background ignores hits. Its type belongs to layer 0.
    EXPECT_FALSE(back->HitTest(CPoint(11, 11)));
    context.keys.alt = true;
    EXPECT_TRUE(back->HitTest(CPoint(11, 11)));
    EXPECT_EQ(page.LayerOfType(back->GetType()), 0);
}

TEST_F(ImageObjectTest, AnimationsOnlyMoveAndLandOnEvenLines) {
    auto* anim = new CAnimObject(&page, CPoint(100, 100));
    anim->SetFrame(CRect(0, 0, 80, 60));
    anim->SetFlags(OBJ_SELECTED | OBJ_PLACED);
    page.InsertObject(anim);
    struct Case {
        CRect tracking;
        CPoint position;
    };
    // A 720 by 486 frame and an 80 by 60 animation allow positions up to (640, 426). A y of 101
    // lands on 100, an x of -40 on 0, and (700, 470) on (640, 426). The last tracking is 120 wide,
    // a resize, and leaves position and frame as they were.
    for (const Case& c : {Case{CRect(200, 101, 280, 161), CPoint(200, 100)},
                          Case{CRect(-40, 50, 40, 110), CPoint(0, 50)},
                          Case{CRect(700, 470, 780, 530), CPoint(640, 426)},
                          Case{CRect(0, 0, 120, 60), CPoint(640, 426)}}) {
        anim->SetTracking(c.tracking);
        page.DoObjectCommand(CMD_APPLY_TRACK);
        EXPECT_EQ(anim->GetPosition(), c.position);
        EXPECT_EQ(anim->GetFrame(), CRect(0, 0, 80, 60));
    }
}

TEST_F(ImageObjectTest, InsertingKeepsOnlyUsablePictures) {
    view.origin = CPoint(30, 40);
    const std::string rgb = WriteTarga(folder.Path() / "rgb.tga", 24, 0);
    // The picture is placed at the view's origin at its own size: 2 by 1 from (30, 40).
    CImageObject* image = page.InsertImage(rgb);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->PageFrame(), CRect(30, 40, 32, 41));
    // A missing file inserts nothing.
    EXPECT_EQ(page.InsertImage((folder.Path() / "none.tga").string()), nullptr);
    context.prompt.choice.clear();
    // With no file chosen, no background is inserted. With a file chosen, the background goes into
    // layer 0, and layer 1 still holds just the image.
    EXPECT_EQ(page.InsertBackImage(), nullptr);
    context.prompt.choice = rgb;
    CBackImageObject* back = page.InsertBackImage();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(page.GetLayer(0).front(), back);
    EXPECT_EQ(page.GetLayer(1).size(), 1u);
}

}  // namespace
