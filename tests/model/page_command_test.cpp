/*
 * Exercises how CPage::DoObjectCommand walks a page's objects, what the selection and editing
 * commands do during that walk, and the SelectTextAbove/Below searches. The fixture builds three
 * layers through AddObject, each later object going on top of its layer. Every TestObject records
 * its name in log when the walk reaches it, so the log shows the visiting order. A per-object
 * answer lets a case make one object return 0 to a command. The undo test reads FakeContext's undo
 * record to see whether a command kept a step or dropped one.
 */
#include <gtest/gtest.h>

#include "devices/runtime_state.h"
#include "model/page.h"
#include "model_fakes.h"

namespace {

// Layer 2: C1 over C2; layer 1: T1 over T2; layer 0: B1.
class CommandWalkTest : public ::testing::Test {
protected:
    // Added bottom to top: B1 alone in layer 0, T2 then T1 in layer 1, C2 then C1 in layer 2, so
    // C1 and T1 come first in their layers.
    void SetUp() override {
        b1 = AddObject(page, OBJ_BACK_IMAGE, CRect(0, 0, 10, 10), "B1", &log);
        t2 = AddObject(page, OBJ_SHAPE, CRect(0, 0, 10, 10), "T2", &log);
        t1 = AddObject(page, OBJ_SHAPE, CRect(0, 0, 10, 10), "T1", &log);
        c2 = AddObject(page, OBJ_ANIM, CRect(0, 0, 10, 10), "C2", &log);
        c1 = AddObject(page, OBJ_ANIM, CRect(0, 0, 10, 10), "C1", &log);
    }
    std::vector<std::string> log;
    CPage page;
    TestObject *b1, *t2, *t1, *c2, *c1;
};

TEST_F(CommandWalkTest, WalksTopLayerFirstAndAZeroEndsOnlyItsLayer) {
    struct Case {
        const char* stopper;
        std::vector<std::string> expected;
    };
    // A 0 from C1 skips C2, but the walk still goes on to layers 1 and 0. A 0 from B1 changes
    // nothing, since B1 is last in its layer anyway.
    const Case cases[] = {
        {nullptr, {"C1", "C2", "T1", "T2", "B1"}},
        {"C1", {"C1", "T1", "T2", "B1"}},
        {"T1", {"C1", "C2", "T1", "B1"}},
        {"B1", {"C1", "C2", "T1", "T2", "B1"}},
    };
    for (const Case& c : cases) {
        for (TestObject* o : {b1, t2, t1, c2, c1}) {
            // Every object goes back to its default answer before a case sets the one stopper to
            // 0.
            o->answer.reset();
            if (c.stopper && o->Name() == c.stopper) o->answer = 0;
        }
        log.clear();
        page.DoObjectCommand(CMD_INVALIDATE);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(CommandWalkTest, MakeCurrentLeavesTheTopSelectedOfTheLowestLayer) {
    c1->SetFlags(OBJ_SELECTED);
    c2->SetFlags(OBJ_SELECTED);
    t2->SetFlags(OBJ_SELECTED);
    log.clear();
    // C2 never appears in the log once C1 is made current. T1 is still visited before the selected
    // T2, which then takes current over from C1, and B1 is visited afterwards.
    page.DoObjectCommand(CMD_MAKE_CURRENT);
    EXPECT_EQ(page.GetCurrentObject(), t2);
    const std::vector<std::string> expected = {
        "C1", "activate C1", "T1", "T2", "deactivate C1", "activate T2", "B1"};
    EXPECT_EQ(log, expected);
}

TEST_F(CommandWalkTest, DeleteRemovesEverySelectedObjectDuringTheWalk) {
    c1->SetFlags(OBJ_SELECTED);
    t1->SetFlags(OBJ_SELECTED);
    t2->SetFlags(OBJ_SELECTED);
    // Deleting C1, T1 and T2 mid-walk still lets the walk reach C2 and B1, and it leaves layer 1
    // empty.
    page.DoObjectCommand(CMD_DELETE);
    EXPECT_EQ(LayerNames(page, 2), std::vector<std::string>{"C2"});
    EXPECT_TRUE(page.GetLayer(1).empty());
    EXPECT_EQ(LayerNames(page, 0), std::vector<std::string>{"B1"});
}

TEST_F(CommandWalkTest, DeselectClearsEveryObject) {
    for (TestObject* o : {b1, t2, c1}) o->SetFlags(OBJ_SELECTED);
    page.DoObjectCommand(CMD_DESELECT);
    EXPECT_EQ(page.CountSelected(), 0);
}

TEST(PageCommandUndo, AlignAndSameSizeKeepAnUndoStepOnlyWhenSomethingChanged) {
    struct Case {
        int code;
        int flags;  // align flags or same-size bits
        bool document;
        size_t steps;
        int drops;
    };
    const Case cases[] = {
        {CMD_ALIGN, 0x01, true, 1, 0},  {CMD_ALIGN, 0x00, true, 0, 1},
        {CMD_ALIGN, 0x01, false, 0, 0}, {CMD_SAME_SIZE, SAME_WIDTH, true, 1, 0},
        {CMD_SAME_SIZE, 0, true, 0, 1}, {CMD_INVALIDATE, 0, true, 0, 0},
        {CMD_DESELECT, 0, true, 0, 0},
    };
    // Each case has a shape current at (0,0)-(50,50) and a second selected shape at
    // (100,100)-(110,110). Left-aligning (0x01) moves it to x 0 and SAME_WIDTH gives it width 50,
    // so one step is kept. Flags of 0 change nothing and the opened step is dropped. With no
    // document no step is opened, and invalidate and deselect never touch the undo record.
    for (const Case& c : cases) {
        FakeContext context;
        context.hasDocument = c.document;
        CPage page;
        TestObject* current = AddObject(page, OBJ_SHAPE, CRect(0, 0, 50, 50));
        TestObject* o = AddObject(page, OBJ_SHAPE, CRect(100, 100, 110, 110));
        current->SetFlags(OBJ_SELECTED);
        page.SetCurrentObject(current);
        o->SetFlags(OBJ_SELECTED);
        const AlignParam align{CRect(0, 0, 50, 50), c.flags};
        const CommandParam param = c.code == CMD_ALIGN ? PointerParam(&align) : c.flags;
        page.DoObjectCommand(c.code, param);
        EXPECT_EQ(context.undo.steps.size(), c.steps) << "code " << c.code;
        EXPECT_EQ(context.undo.drops, c.drops) << "code " << c.code;
        if (c.steps) {
            EXPECT_EQ(context.undo.steps[0], std::make_pair(0, -1));
        }
    }
}

TEST(PageCommandFind, NearestTextAboveAndBelowWithTheirTieRules) {
    CPage page;
    // Layer 1 top first: a (y 20), b (y 20), ref (y 40), shape (y 45), c (y 50), e (y 50),
    // clock in layer 2 at y 30.
    TestObject* e = AddObject(page, OBJ_TEXT, CRect(0, 50, 10, 60), "e");
    TestObject* c = AddObject(page, OBJ_TEXT, CRect(0, 50, 10, 60), "c");
    AddObject(page, OBJ_SHAPE, CRect(0, 45, 10, 55), "shape");
    TestObject* ref = AddObject(page, OBJ_TEXT, CRect(0, 40, 10, 50), "ref");
    AddObject(page, OBJ_TEXT, CRect(0, 20, 10, 30), "b");
    TestObject* a = AddObject(page, OBJ_TEXT, CRect(0, 20, 10, 30), "a");
    TestObject* clock = AddObject(page, OBJ_CLOCK, CRect(0, 30, 10, 40), "clock");
    ref->SetFlags(OBJ_SELECTED);
    page.SetCurrentObject(ref);

    // The nearest object above ref's y of 40 is the clock at 30, in another layer. It becomes
    // current and ref loses its selection.
    EXPECT_EQ(page.SelectTextAbove(ref), clock);
    EXPECT_EQ(page.GetCurrentObject(), clock);
    EXPECT_FALSE(ref->TestFlags(OBJ_SELECTED));
    // a and b both sit at y 20; a is met first in the top-down walk and is kept.
    EXPECT_EQ(page.SelectTextAbove(clock), a) << "among equal y the first met stays";
    // shape at 45 is not text and is passed over. c and e tie at 50, and e, met later, is
    // returned.
    EXPECT_EQ(page.SelectTextBelow(ref), e) << "among equal y the last met wins";
    // Nothing lies below e, so the search returns null and e stays current.
    EXPECT_EQ(page.SelectTextBelow(e), nullptr);
    EXPECT_EQ(page.GetCurrentObject(), e);
    (void)c;
}

}  // namespace
