#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fake_document_host.h"
#include "model/page.h"
#include "model/page_clipboard.h"
#include "model/undo_apply.h"
#include "model/undo_manager.h"
#include "model/vexal_doc.h"
#include "model_fakes.h"

namespace {

// A page is told apart by the x of its one object; an empty page answers -1.
int Tag(const CPage& page) {
    for (int l = 0; l < kLayerCount; ++l)
        if (!page.GetLayer(l).empty()) return page.GetLayer(l).front()->GetPosition().x;
    return -1;
}

void AddTagged(CPage& page, int tag) {
    AddObject(page, OBJ_SHAPE, CRect(tag, 0, tag + 10, 10));
}

// The view and page list as the undo manager sees them: a current page, a selected range,
// and going past the last page appends one (recording a step unless restoring).
class UndoHarness : public IUndoRangeSource, public IUndoView {
public:
    explicit UndoHarness(int pages) {
        for (int i = 0; i < pages; ++i) {
            doc.GetPages().InsertNewPage(i);
            AddTagged(*doc.GetPage(i), i * 100);
        }
        SetUndoRangeSource(this);
    }
    ~UndoHarness() override {
        SetUndoRangeSource(nullptr);
        g_pageClipboard.DeletePages(0, g_pageClipboard.GetCount() - 1);
    }

    bool GetSelectedPageRange(int& first, int& last) const override {
        if (rangeFirst < 0) return false;
        first = rangeFirst;
        last = rangeLast;
        return true;
    }
    int GetCurrentPageIndex() const override { return current; }
    void ForgetCurrentPage() override {
        current = -1;
        ++forgotten;
    }
    void GoToPage(int index) override {
        if (index == doc.GetPageCount()) {
            if (!doc.IsRestoring() && index > 0) doc.RecordUndo(UNDO_INSERT, index);
            doc.GetPages().InsertNewPage(index);
        }
        current = index;
        rangeFirst = rangeLast = -1;
    }
    void UpdatePageCount() override { ++countUpdates; }
    void RedrawAll() override { ++redraws; }
    void HideTextCaret() override {}

    std::vector<int> Tags() const {
        std::vector<int> tags;
        for (int i = 0; i < doc.GetPageCount(); ++i) tags.push_back(Tag(*doc.GetPage(i)));
        return tags;
    }
    bool Undo() { return ApplyUndo(doc, doc.GetPages(), *this); }
    bool Redo() { return ApplyRedo(doc, doc.GetPages(), *this); }

    // An edit of the current page: its object moves right by one.
    void Edit() {
        doc.RecordUndo(UNDO_EDIT, -1);
        CPage* page = doc.GetPage(current);
        page->GetLayer(CPage::LayerOfType(OBJ_SHAPE)).front()->MoveBy(CPoint(1, 0));
    }
    // Paste Page: copies of the page clipboard go in front of the current page.
    void PastePages() {
        doc.RecordUndo(UNDO_PASTE, current);
        doc.GetPages().CopyPages(current, g_pageClipboard, 0, g_pageClipboard.GetCount() - 1);
    }
    // A step of `kind` over the selected pages first..last.
    void RecordOverRange(int kind, int first, int last) {
        rangeFirst = first;
        rangeLast = last;
        doc.RecordUndo(kind, -1);
    }
    // Cut Page of the selected range.
    void CutPages(int first, int last) {
        RecordOverRange(UNDO_DELETE, first, last);
        g_pageClipboard.DeletePages(0, g_pageClipboard.GetCount() - 1);
        g_pageClipboard.CopyPages(0, doc.GetPages(), first, last);
        if (current >= first && current <= last) ForgetCurrentPage();
        doc.GetPages().DeletePages(first, last);
        GoToPage(std::min(first, doc.GetPageCount() - 1));
    }

    CVexalDoc doc;
    int current = 0;
    int rangeFirst = -1;
    int rangeLast = -1;
    int forgotten = 0;
    int countUpdates = 0;
    int redraws = 0;
};

TEST(UndoManager, KeepsTheLastTwentyEdits) {
    UndoHarness h(1);
    for (int i = 0; i < 21; ++i) h.Edit();
    EXPECT_EQ(h.doc.GetUndoCount(), 20);
    int undone = 0;
    while (h.Undo()) ++undone;
    EXPECT_EQ(undone, 20);
    // The first edit stays: the page is one step right of where it began.
    EXPECT_EQ(h.Tags(), std::vector<int>({1}));
    EXPECT_EQ(h.doc.GetRedoCount(), 20);
    int redone = 0;
    while (h.Redo()) ++redone;
    EXPECT_EQ(redone, 20);
    EXPECT_EQ(h.Tags(), std::vector<int>({21}));
}

TEST(UndoManager, EachKindIsBoundedAtTwenty) {
    for (int kind = 0; kind <= 4; ++kind) {
        UndoHarness h(3);
        for (int i = 0; i < 25; ++i) h.doc.RecordUndo(kind, 1);
        EXPECT_EQ(h.doc.GetUndoCount(), 20) << kind;
        EXPECT_EQ(h.doc.GetNewestUndo()->m_nKind, kind);
    }
}

TEST(UndoManager, NewStepEmptiesRedoEvenWhenDropped) {
    UndoHarness h(2);
    h.Edit();
    h.Edit();
    ASSERT_TRUE(h.Undo());
    EXPECT_TRUE(h.doc.CanRedo());
    h.doc.RecordUndo(UNDO_EDIT, -1);
    h.doc.DropLastUndo();
    EXPECT_EQ(h.doc.GetUndoCount(), 1);
    EXPECT_FALSE(h.doc.CanRedo());
}

TEST(UndoManager, EmptyListsDoNothing) {
    UndoHarness h(2);
    EXPECT_FALSE(h.Undo());
    EXPECT_FALSE(h.Redo());
    EXPECT_EQ(h.Tags(), std::vector<int>({0, 100}));
    EXPECT_FALSE(h.doc.IsRestoring());
}

TEST(UndoManager, PasteThreePagesAtPageFiveUndoRedo) {
    UndoHarness h(8);
    for (int t : {900, 901, 902}) {
        g_pageClipboard.InsertNewPage(g_pageClipboard.GetCount());
        AddTagged(*g_pageClipboard.GetAt(g_pageClipboard.GetCount() - 1), t);
    }
    h.current = 5;
    h.PastePages();
    const std::vector<int> pasted = {0, 100, 200, 300, 400, 900, 901, 902, 500, 600, 700};
    ASSERT_EQ(h.Tags(), pasted);
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(h.Tags(), std::vector<int>({0, 100, 200, 300, 400, 500, 600, 700}));
    EXPECT_EQ(h.current, 5);
    // The clipboard may change in between: the redo brings back what was pasted.
    g_pageClipboard.DeletePages(0, g_pageClipboard.GetCount() - 1);
    ASSERT_TRUE(h.Redo());
    EXPECT_EQ(h.Tags(), pasted);
    EXPECT_EQ(h.current, 8);  // the page that was current stays shown
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(h.Tags(), std::vector<int>({0, 100, 200, 300, 400, 500, 600, 700}));
}

TEST(UndoManager, CutPagesTwoToFourWithPageThreeCurrent) {
    UndoHarness h(7);
    h.current = 3;
    h.CutPages(2, 4);
    const std::vector<int> cut = {0, 100, 500, 600};
    ASSERT_EQ(h.Tags(), cut);
    EXPECT_EQ(h.current, 2);
    EXPECT_EQ(Tag(*h.doc.GetPage(h.current)), 500);
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(h.Tags(), std::vector<int>({0, 100, 200, 300, 400, 500, 600}));
    EXPECT_EQ(h.current, 5);
    EXPECT_EQ(Tag(*h.doc.GetPage(h.current)), 500);
    // The page clipboard changes; the redo still deletes the same three pages.
    g_pageClipboard.DeletePages(0, g_pageClipboard.GetCount() - 1);
    ASSERT_TRUE(h.Redo());
    EXPECT_EQ(h.Tags(), cut);
    EXPECT_EQ(h.current, 2);
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(h.Tags(), std::vector<int>({0, 100, 200, 300, 400, 500, 600}));
}

TEST(UndoManager, AppendedPageUndoAndRedo) {
    UndoHarness h(2);
    h.current = 1;
    h.GoToPage(2);  // one past the last page
    ASSERT_EQ(h.doc.GetPageCount(), 3);
    ASSERT_EQ(h.doc.GetUndoCount(), 1);
    EXPECT_EQ(h.doc.GetNewestUndo()->m_nKind, UNDO_INSERT);
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(h.Tags(), std::vector<int>({0, 100}));
    EXPECT_EQ(h.current, 1);
    EXPECT_EQ(h.doc.GetUndoCount(), 0);  // no new step while restoring
    ASSERT_TRUE(h.Redo());
    EXPECT_EQ(h.Tags(), std::vector<int>({0, 100, -1}));
    EXPECT_EQ(h.current, 2);
}

TEST(UndoManager, AppendingTheFirstPageRecordsNothing) {
    UndoHarness h(0);
    h.current = -1;
    h.GoToPage(0);
    EXPECT_EQ(h.doc.GetPageCount(), 1);
    EXPECT_FALSE(h.doc.CanUndo());
}

TEST(UndoManager, UndoOfAMultiPageEditRestoresEveryPage) {
    UndoHarness h(5);
    h.current = 3;
    h.RecordOverRange(UNDO_EDIT, 1, 3);
    EXPECT_EQ(h.doc.GetNewestUndo()->GetCount(), 3);
    for (int i = 1; i <= 3; ++i)
        h.doc.GetPage(i)->GetLayer(CPage::LayerOfType(OBJ_SHAPE)).front()->MoveBy(CPoint(7, 0));
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(h.Tags(), std::vector<int>({0, 100, 200, 300, 400}));
    EXPECT_EQ(h.redraws, 1);
    ASSERT_TRUE(h.Redo());
    EXPECT_EQ(h.Tags(), std::vector<int>({0, 107, 207, 307, 400}));
}

TEST(UndoManager, RangeBeyondTheLastPageIsClamped) {
    UndoHarness h(2);
    h.current = 1;
    h.RecordOverRange(UNDO_EDIT, 1, 9);
    EXPECT_EQ(h.doc.GetNewestUndo()->GetCount(), 1);
    h.RecordOverRange(UNDO_DELETE, 4, 9);
    EXPECT_EQ(h.doc.GetNewestUndo()->GetCount(), 0);
}

TEST(UndoManager, ScriptureInsertionUndoesItsPages) {
    UndoHarness h(3);
    h.current = 1;
    h.doc.GetPages().InsertNewPage(2);
    h.doc.GetPages().InsertNewPage(2);
    h.doc.RecordUndo(UNDO_SCRIPTURE, 3);  // recorded after the insertion
    EXPECT_EQ(h.doc.GetNewestUndo()->m_nFirst, 1);
    EXPECT_EQ(h.doc.GetNewestUndo()->m_nLast, 3);
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(h.Tags(), std::vector<int>({0, 200}));
    ASSERT_TRUE(h.Redo());
    EXPECT_EQ(h.Tags(), std::vector<int>({0, 100, -1, -1, 200}));
}

// The page commands whose steps put pages back or take them away, each run as the view runs
// it on the four pages 0, 100, 200, 300.
struct PageCommand {
    const char* name;
    std::function<void(UndoHarness&)> run;
};

const PageCommand kPageCommands[] = {
    {"Cut Page", [](UndoHarness& h) { h.CutPages(1, 2); }},
    {"Paste Page",
     [](UndoHarness& h) {
         g_pageClipboard.CopyPages(0, h.doc.GetPages(), 3, 3);
         h.current = 1;
         h.PastePages();
     }},
    {"New Page",
     [](UndoHarness& h) {
         h.doc.RecordUndo(UNDO_INSERT, 1);
         h.doc.GetPages().InsertNewPage(1);
     }},
    {"Next page past the last",
     [](UndoHarness& h) {
         h.current = 3;
         h.GoToPage(4);
     }},
    {"an import",
     [](UndoHarness& h) {
         h.current = 1;
         h.doc.GetPages().InsertNewPage(1);
         h.doc.GetPages().InsertNewPage(1);
         h.doc.RecordUndo(UNDO_SCRIPTURE, 2);
     }},
};

// The run plays the pages by position: while the document is on air, a step that would put
// pages back or take them away is refused with the document's message and waits for the
// run to end.
TEST(UndoManager, OnAirStepsThatChangeThePagesAreRefusedAndKept) {
    for (const PageCommand& command : kPageCommands) {
        for (const bool redo : {false, true}) {
            SCOPED_TRACE(std::string(command.name) + (redo ? " redo" : " undo"));
            FakeHost host;
            UndoHarness h(4);
            command.run(h);
            if (redo) {
                ASSERT_TRUE(h.Undo());
            }
            const std::vector<int> pages = h.Tags();
            const CUndoSnapshot* undo = h.doc.GetNewestUndo();
            const CUndoSnapshot* redoStep = h.doc.GetNewestRedo();
            const int undos = h.doc.GetUndoCount(), redos = h.doc.GetRedoCount();
            const auto apply = [&] { return redo ? h.Redo() : h.Undo(); };

            host.playDocument = &h.doc;
            EXPECT_FALSE(apply());
            EXPECT_EQ(h.Tags(), pages);
            EXPECT_EQ(host.messages,
                      std::vector<std::string>{std::string(CVexalDoc::kOnAirRefusal)});
            EXPECT_EQ(h.doc.GetUndoCount(), undos);
            EXPECT_EQ(h.doc.GetRedoCount(), redos);
            EXPECT_EQ(h.doc.GetNewestUndo(), undo);
            EXPECT_EQ(h.doc.GetNewestRedo(), redoStep);
            EXPECT_FALSE(h.doc.IsRestoring());

            host.playDocument = nullptr;  // the run has ended: the same step applies
            EXPECT_TRUE(apply());
            EXPECT_NE(h.Tags(), pages);
            EXPECT_EQ(host.messages.size(), 1u);
        }
    }
}

// Edits inside pages are undone and redone on air as they are edited: in place.
TEST(UndoManager, OnAirEditsOfPagesAreUndoneAndRedone) {
    FakeHost host;
    UndoHarness h(4);
    h.current = 2;
    h.Edit();
    h.RecordOverRange(UNDO_EDIT, 0, 1);
    for (int i = 0; i <= 1; ++i)
        h.doc.GetPage(i)->GetLayer(CPage::LayerOfType(OBJ_SHAPE)).front()->MoveBy(CPoint(5, 0));
    host.playDocument = &h.doc;
    ASSERT_TRUE(h.Undo());
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(h.Tags(), std::vector<int>({0, 100, 200, 300}));
    ASSERT_TRUE(h.Redo());
    ASSERT_TRUE(h.Redo());
    EXPECT_EQ(h.Tags(), std::vector<int>({5, 105, 201, 300}));
    EXPECT_TRUE(host.messages.empty());
}

TEST(UndoManager, DocumentDepthAndFlags) {
    CVexalDoc doc;
    EXPECT_EQ(doc.GetMaxDepth(), 20);
    EXPECT_EQ(doc.GetUndoFlags(), 0x8000);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
}

}  // namespace
