/*
 * Exercises CPage editing behaviour on fake objects: z-order moves, grouping, duplication,
 * switching the current object, hit tests and type queries, page effects, change stamps,
 * external-file checks and captions. Most tests build layer 1 with BuildLayer, whose pattern lists
 * objects top first, and read it back with LayerNames; an object inserted later lies above those
 * inserted earlier. The stamp counter serves as the change signal: a test takes it before a call
 * and compares it afterwards. PictureStub and TextStub script the answers to file checks and the
 * text that captions are read from.
 */
#include "model/page.h"

#include <gtest/gtest.h>

#include <string>

#include "model/page_array.h"
#include "model_fakes.h"

namespace {

// Builds layer 1 from a pattern such as "A*BC*D" (top first, * = selected).
void BuildLayer(CPage& page, const std::string& pattern) {
    // The first pass turns the pattern into names with selection marks; a '*' applies to the
    // letter before it, so a pattern begins with a letter.
    std::vector<std::pair<std::string, bool>> items;
    for (char ch : pattern) {
        if (ch == '*')
            items.back().second = true;
        else
            items.push_back({std::string(1, ch), false});
    }
    // Each insert goes on top, so the items go in from the last letter up and the first letter
    // ends on top.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        TestObject* o = AddObject(page, OBJ_SHAPE, CRect(0, 0, 10, 10), it->first);
        if (it->second) o->SetFlags(OBJ_SELECTED);
    }
}

// Concatenates the names so a layer reads like a pattern without marks, e.g. {"A'", "C'"} gives
// "A'C'".
std::string Joined(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names) s += n;
    return s;
}

TEST(PageZOrder, ModesMoveSelectedObjectsPastTheirAnchor) {
    struct Case {
        int mode;
        const char* before;
        const char* after;
        bool moved;
    };
    // Worked cases: FRONT on "A*BC*D" lifts A and C above the rest in their order, giving "ACBD";
    // FORWARD on "AB*CD*" moves B above A and D above C, giving "BADC"; when the selected objects
    // already sit at their end, as in "A*B*CD" for FRONT, nothing moves and false is returned.
    const Case cases[] = {
        {ZORDER_FRONT, "A*BC*D", "ACBD", true},    {ZORDER_FRONT, "A*B*CD", "ABCD", false},
        {ZORDER_FRONT, "AB*C*D*", "BCDA", true},   {ZORDER_BACK, "A*BC*D", "BDAC", true},
        {ZORDER_BACK, "ABC*D*", "ABCD", false},    {ZORDER_FORWARD, "AB*CD*", "BADC", true},
        {ZORDER_FORWARD, "A*BC", "ABC", false},    {ZORDER_FORWARD, "AB*C*", "BCA", true},
        {ZORDER_BACKWARD, "A*BC*D", "BADC", true}, {ZORDER_BACKWARD, "AB*C*", "ABC", false},
        {ZORDER_BACKWARD, "A*B*C", "CAB", true},   {ZORDER_FRONT, "ABCD", "ABCD", false},
    };
    for (const Case& c : cases) {
        CPage page;
        BuildLayer(page, c.before);
        const int stamp = page.GetStampCounter();
        EXPECT_EQ(page.ChangeZOrder(c.mode), c.moved) << c.before << " mode " << c.mode;
        EXPECT_EQ(Joined(LayerNames(page, 1)), c.after) << c.before << " mode " << c.mode;
        // The stamp changes exactly when the order did.
        EXPECT_EQ(page.GetStampCounter() != stamp, c.moved);
    }
}

TEST(PageGrouping, ChainsSelectedObjectsTopLayerFirst) {
    CPage page;
    // t2 goes in first, so t1 lies above it in layer 1, while the clocks go to another layer.
    TestObject* t2 = AddObject(page, OBJ_SHAPE, CRect(0, 0, 10, 10), "t2");
    TestObject* t1 = AddObject(page, OBJ_SHAPE, CRect(0, 0, 10, 10), "t1");
    TestObject* c2 = AddObject(page, OBJ_CLOCK, CRect(0, 0, 10, 10), "c2");
    AddObject(page, OBJ_CLOCK, CRect(0, 0, 10, 10), "c1");
    for (TestObject* o : {t2, t1, c2}) o->SetFlags(OBJ_SELECTED);
    // The chain starts in the clocks' layer and runs top to bottom within each layer: c2, then t1,
    // then t2.
    page.GroupSelected();
    EXPECT_EQ(c2->GetGroupPrevious(), nullptr);
    EXPECT_EQ(c2->GetGroupNext(), t1);
    EXPECT_EQ(t1->GetGroupPrevious(), c2);
    EXPECT_EQ(t1->GetGroupNext(), t2);
    EXPECT_EQ(t2->GetGroupPrevious(), t1);
    EXPECT_EQ(t2->GetGroupNext(), nullptr);
    // The group now selects and deselects as one.
    page.DoObjectCommand(CMD_DESELECT);
    t2->SetFlags(OBJ_SELECTED);
    // Selecting one member selected all three.
    EXPECT_EQ(page.CountSelected(), 3);
    page.UngroupSelected();
    for (TestObject* o : {t2, t1, c2}) EXPECT_FALSE(o->IsGrouped());

    CPage single;
    TestObject* only = AddObject(single, OBJ_SHAPE, CRect(0, 0, 10, 10));
    only->SetFlags(OBJ_SELECTED);
    // Grouping a single selected object leaves it ungrouped.
    single.GroupSelected();
    EXPECT_FALSE(only->IsGrouped());
}

TEST(PageDuplicate, CopiesLieAboveTheLayerAndFollowTheCurrentObject) {
    CPage page;
    BuildLayer(page, "A*BC*");
    CPageObject* a = page.GetLayer(1).front();
    page.SetCurrentObject(a);
    // Every object in layer 1 gets the same handle call, so A's frame becomes 5,0,15,10 before
    // duplication and its copy inherits that frame.
    for (CPageObject* o : page.GetLayer(1)) o->ResizeByHandle(5, 0, 0, 0);
    // The copies of A and C get primed names, go above the whole layer in the layer's order and
    // take the selection from their sources; the current object follows A to its copy.
    page.DuplicateSelected();
    EXPECT_EQ(Joined(LayerNames(page, 1)), "A'C'ABC");
    CPageObject* aCopy = page.GetLayer(1).front();
    EXPECT_EQ(page.GetCurrentObject(), aCopy);
    EXPECT_EQ(aCopy->PageFrame(), CRect(5, 0, 15, 10));
    EXPECT_EQ(page.CountSelected(), 2);
    EXPECT_FALSE(a->TestFlags(OBJ_SELECTED));
}

TEST(PageCurrent, SettingTheCurrentObjectAgainOnlyActivatesIt) {
    std::vector<std::string> log;
    CPage page;
    TestObject* a = AddObject(page, OBJ_SHAPE, CRect(0, 0, 10, 10), "a", &log);
    TestObject* b = AddObject(page, OBJ_SHAPE, CRect(0, 0, 10, 10), "b", &log);
    page.SetCurrentObject(a);
    page.SetCurrentObject(a);
    page.SetCurrentObject(b);
    // Setting a as current twice activates it twice with no deactivate in between; switching to b
    // deactivates a before activating b.
    const std::vector<std::string> expected = {"activate a", "activate a", "deactivate a",
                                               "activate b"};
    EXPECT_EQ(log, expected);
}

TEST(PageCurrent, AnEmptyObjectDeletesItselfWhenItStopsBeingCurrent) {
    CPage page;
    // Constructed without a frame rectangle, unlike AddObject's objects, so this object is empty.
    auto* empty = new TestObject(&page, OBJ_SHAPE, "empty");
    page.InsertObject(empty);
    TestObject* other = AddObject(page, OBJ_SHAPE, CRect(0, 0, 10, 10), "other");
    page.SetCurrentObject(empty);
    // Switching away from the empty object removes it from the layer.
    page.SetCurrentObject(other);
    EXPECT_EQ(LayerNames(page, 1), std::vector<std::string>{"other"});
    EXPECT_EQ(page.GetCurrentObject(), other);
    // Deleting the current object leaves no dangling current pointer.
    page.DoObjectCommand(CMD_DELETE);
    EXPECT_EQ(page.GetCurrentObject(), nullptr);
    EXPECT_TRUE(page.IsEmpty());
}

TEST(PageQueries, HitTestsTypesAndExtent) {
    CPage page;
    TestObject* back = AddObject(page, OBJ_BACK_IMAGE, CRect(0, 0, 100, 100), "back");
    TestObject* shape = AddObject(page, OBJ_SHAPE, CRect(10, 10, 30, 30), "shape");
    TestObject* text = AddObject(page, OBJ_TEXT, CRect(20, 20, 40, 40), "text");
    TestObject* clock = AddObject(page, OBJ_CLOCK, CRect(25, 25, 35, 35), "clock");
    // Hit tests return the topmost object under the point: the clock over the text, the text over
    // the shape, and the background at the bottom.
    EXPECT_EQ(page.ObjectFromPoint(CPoint(26, 26)), clock);
    EXPECT_EQ(page.ObjectFromPoint(CPoint(21, 21)), text);
    EXPECT_EQ(page.ObjectFromPoint(CPoint(11, 11)), shape);
    EXPECT_EQ(page.ObjectFromPoint(CPoint(90, 90)), back);
    // 100,100 is the background's right-bottom corner, and the test expects no object there.
    EXPECT_EQ(page.ObjectFromPoint(CPoint(100, 100)), nullptr);

    // Counts the objects whose type is any of those listed: one text plus one clock.
    EXPECT_EQ(page.CountObjectsOfType(OBJ_TEXT, OBJ_CLOCK), 2);
    EXPECT_EQ(page.CountObjectsOfType(OBJ_IMAGE), 0);
    // Bottom-up through layers 0, 1, 2.
    EXPECT_EQ(page.GetObjectOfType(0, OBJ_SHAPE, OBJ_TEXT, OBJ_CLOCK), shape);
    EXPECT_EQ(page.GetObjectOfType(1, OBJ_SHAPE, OBJ_TEXT, OBJ_CLOCK), text);
    EXPECT_EQ(page.GetObjectOfType(2, OBJ_SHAPE, OBJ_TEXT, OBJ_CLOCK), clock);
    EXPECT_EQ(page.GetObjectOfType(3, OBJ_SHAPE, OBJ_TEXT, OBJ_CLOCK), nullptr);

    EXPECT_TRUE(page.GetObjectsRect().IsRectEmpty()) << "unselected base objects have no bounds";
    shape->SetFlags(OBJ_SELECTED);
    text->SetFlags(OBJ_SELECTED);
    // The selected frames join to 10,10,40,40, and the result is that union widened by 6 on each
    // side.
    EXPECT_EQ(page.GetObjectsRect(), CRect(4, 4, 46, 46));
}

TEST(PageEffectType, SwitchingTypesSetsTheirTransitionsAndMarksAChange) {
    CPage page;
    const int stamp = page.GetStampCounter();
    // A new page already has PAGE_CUT, so this call changes nothing.
    page.SetEffectType(PAGE_CUT);
    EXPECT_EQ(page.GetStampCounter(), stamp) << "the same type changes nothing";
    page.SetEffectType(PAGE_ROLL);
    EXPECT_NE(page.GetStampCounter(), stamp);
    // Each type sets its own in and out effects and speed; switching back to PAGE_CUT resets them
    // to 0, 0 and 10.
    EXPECT_EQ(page.GetEffect().inEffect, 4);
    EXPECT_EQ(page.GetEffect().outEffect, 1);
    EXPECT_EQ(page.GetEffect().inSpeed, 60);
    page.SetEffectType(PAGE_CUT);
    EXPECT_EQ(page.GetEffect().inEffect, 0);
    EXPECT_EQ(page.GetEffect().outEffect, 0);
    EXPECT_EQ(page.GetEffect().inSpeed, 10);
    page.SetEffectType(PAGE_CRAWL);
    EXPECT_EQ(page.GetEffect().inEffect, 5);
    // SetEffect copies without recording a change.
    const int before = page.GetStampCounter();
    // A default effect with only hold changed; SetEffect copies it without marking the page
    // changed.
    CPageEffect e;
    e.hold = 99;
    page.SetEffect(e);
    EXPECT_EQ(page.GetEffect().hold, 99);
    EXPECT_EQ(page.GetStampCounter(), before);
}

// Keeps only the last modified flag it was given, so a test can see whether a page reached its
// owning document.
class ModifiedDocument : public IDocumentOwner {
public:
    void SetModifiedFlag(bool m) override { modified = m; }
    bool modified = false;
};

TEST(PageStamp, PagesStartWithDistinctStampsAndClonesShareTheirSource) {
    ModifiedDocument doc;
    CPageArray pages(&doc);
    // Two fresh pages, each with its own stamp; inserting them leaves the document unmodified.
    pages.InsertNewPage(0);
    pages.InsertNewPage(1);
    CPage& first = *pages[0];
    EXPECT_TRUE(first.StampDiffers(*pages[1]));
    EXPECT_FALSE(doc.modified) << "inserting pages is no change";
    AddObject(first, OBJ_SHAPE, CRect(0, 0, 10, 10), "a");
    AddObject(first, OBJ_CLOCK, CRect(0, 0, 10, 10), "c");
    // Adding objects and changing the effect type reach the owner and set its modified flag.
    first.SetEffectType(PAGE_ROLL);
    EXPECT_TRUE(doc.modified);

    // The ownerless clone keeps its source's stamp, copies the objects into the same layers with
    // primed names, takes the effect and has no current object, and its objects point to the
    // clone.
    auto clone = first.Clone(nullptr);
    EXPECT_FALSE(clone->StampDiffers(first));
    EXPECT_EQ(LayerNames(*clone, 1), std::vector<std::string>{"a'"});
    EXPECT_EQ(LayerNames(*clone, 2), std::vector<std::string>{"c'"});
    EXPECT_TRUE(clone->GetEffect().Equals(first.GetEffect()));
    EXPECT_EQ(clone->GetCurrentObject(), nullptr);
    EXPECT_EQ(clone->GetLayer(1).front()->GetPage(), clone.get());

    // Changes to a copy without an owner reach no document.
    doc.modified = false;
    // The clone's stamp moves on its own, and with no owner, no document hears of it.
    clone->MarkChanged();
    EXPECT_TRUE(clone->StampDiffers(first));
    EXPECT_FALSE(doc.modified);
}

TEST(PageMeasure, MeasuringAfterLoadingIsNoChange) {
    ModifiedDocument doc;
    CPageArray pages(&doc);
    pages.InsertNewPage(0);
    CPage& page = *pages[0];
    EXPECT_TRUE(page.IsMeasured());
    // A freshly inserted page is already measured, so measuring again does not mark the document.
    page.EnsureMeasured();
    EXPECT_FALSE(doc.modified);
}

}  // namespace

namespace {

// A picture whose file check answers as scripted; it can delete itself when asked.
class PictureStub : public TestObject {
public:
    // answer is what the check returns unless deleteWhenAsked is set; exists is what FileExists
    // reports.
    PictureStub(CPage* page, int type, std::string name, std::vector<std::string>* log, int answer,
                bool exists = true, bool deleteWhenAsked = false)
        : TestObject(page, type, std::move(name), log),
          m_answer(answer),
          m_exists(exists),
          m_delete(deleteWhenAsked) {}
    // Logs "<name> quiet" or "<name> ask", then either deletes itself and reports 1, or, when
    // m_reenter is set, calls the page's check from inside the prompt and expects 1; in that case
    // it still returns the scripted answer afterwards.
    int ResolveMissingFile(bool quiet) override {
        m_log->push_back(Name() + (quiet ? " quiet" : " ask"));
        if (m_delete) {
            Delete();
            return 1;
        }
        if (m_reenter) {
            EXPECT_EQ(GetPage()->CheckExternalFiles(false), 1);
        }
        return m_answer;
    }
    bool FileExists() const override { return m_exists; }
    bool m_reenter = false;
    // Set by AddPicture; ResolveMissingFile writes each of its calls into this log.
    std::vector<std::string>* m_log = nullptr;

private:
    int m_answer;
    bool m_exists;
    bool m_delete;
};

class TextStub : public TestObject {
public:
    TextStub(CPage* page, std::string text) : TestObject(page, OBJ_TEXT), m_text(std::move(text)) {}
    // Appends a NUL character to the stored text, so captions are read from NUL-terminated text.
    std::string GetText() const override { return m_text + '\0'; }

private:
    std::string m_text;
};

// Inserts the stub on top of its layer and points its log at the caller's vector.
PictureStub* AddPicture(CPage& page, int type, const std::string& name,
                        std::vector<std::string>& log, int answer, bool exists = true,
                        bool deleteWhenAsked = false) {
    auto* p = new PictureStub(&page, type, name, &log, answer, exists, deleteWhenAsked);
    p->m_log = &log;
    page.InsertObject(p);
    return p;
}

TEST(PageFiles, OneRefusalMakesTheRestQuiet) {
    std::vector<std::string> log;
    CPage page;
    // Each goes on top of its layer: "first" lies lowest.
    AddPicture(page, OBJ_IMAGE, "first", log, 1);
    AddPicture(page, OBJ_IMAGE, "refused", log, 0);
    AddPicture(page, OBJ_IMAGE, "gone", log, 1, true, true);
    AddPicture(page, OBJ_IMAGE, "top", log, 1);
    AddPicture(page, OBJ_BACK_IMAGE, "back", log, 1);
    AddObject(page, OBJ_SHAPE, CRect(0, 0, 5, 5), "shape", &log);
    // The background is asked first, then the pictures from the bottom up; after "refused" answers
    // 0, each later picture is asked quietly, "gone" deletes itself, and the page's answer is 0.
    EXPECT_EQ(page.CheckExternalFiles(false), 0);
    const std::vector<std::string> expected = {"back ask", "first ask", "refused ask", "gone quiet",
                                               "top quiet"};
    EXPECT_EQ(log, expected);
    // first, refused and top remain, because gone removed itself during the check.
    EXPECT_EQ(page.CountObjectsOfType(OBJ_IMAGE), 3) << "the deleted picture left the page";

    log.clear();
    CPage fine;
    PictureStub* p = AddPicture(fine, OBJ_IMAGE, "p", log, 1);
    p->m_reenter = true;  // a call from inside a prompt answers 1 at once
    EXPECT_EQ(fine.CheckExternalFiles(false), 1);
    // The nested call does not ask again, so the log holds a single entry.
    EXPECT_EQ(log, std::vector<std::string>{"p ask"});
}

TEST(PageFiles, AllFilesExistOnlyWhenEveryPictureFindsItsFile) {
    std::vector<std::string> log;
    CPage page;
    AddPicture(page, OBJ_BACK_IMAGE, "back", log, 1, true);
    EXPECT_TRUE(page.HasAllExternalFiles());
    AddPicture(page, OBJ_IMAGE, "missing", log, 1, false);
    // A single picture whose file does not exist makes the answer false.
    EXPECT_FALSE(page.HasAllExternalFiles());
}

TEST(PageCaption, TwoLinesFromTheBottomMostTexts) {
    struct Case {
        std::vector<std::string> texts;  // bottom first
        std::string caption;
    };
    // Only two lines count, taken from the bottom text up: empty lines and empty texts are
    // skipped, each line taken ends with '\r', and no text gives an empty caption.
    const Case cases[] = {
        {{"First\rSecond\rThird", "Other"}, "First\rSecond\r"},
        {{"One", "Two", "Three"}, "One\rTwo\r"},
        {{"\r\rA\r\r"}, "A\r"},
        {{"", "B"}, "B\r"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        CPage page;
        for (const std::string& t : c.texts) page.InsertObject(new TextStub(&page, t));
        // A shape on top adds nothing to the caption.
        AddObject(page, OBJ_SHAPE, CRect(0, 0, 5, 5));
        EXPECT_EQ(page.GetCaptionText(), c.caption);
    }
}

}  // namespace

namespace {

TEST(PageDuplicate, AnEmptyCurrentObjectAtTheTopIsDuplicatedSafely) {
    CPage page;
    BuildLayer(page, "AB*");
    auto* empty = new TestObject(&page, OBJ_SHAPE, "E");
    page.InsertObject(empty);  // the head of the layer
    empty->SetFlags(OBJ_SELECTED);
    page.SetCurrentObject(empty);
    // Duplicates E and B; when E' becomes current, E stops being current and, being empty, removes
    // itself.
    page.DuplicateSelected();
    // The empty source went when its copy became current; the copies lie on top.
    EXPECT_EQ(Joined(LayerNames(page, 1)), "E'B'AB");
    EXPECT_EQ(static_cast<TestObject*>(page.GetCurrentObject())->Name(), "E'");
}

}  // namespace
