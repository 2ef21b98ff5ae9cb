/*
 * Undo and redo restore the newest step of one list. A missing or refused step changes nothing.
 * Otherwise the restoring flag is held, the opposite list gets a snapshot of the pages about to
 * change, and the pages are restored by the step's kind. A deletion step (kind 1) is undone by
 * re-inserting its copies and redone by deleting its range; paste, insert and scripture steps work
 * the other way round; edit steps and any other kind replace pages in place. The step leaves its
 * list only once it was applied.
 */
#include "model/undo_apply.h"

#include <algorithm>

#include "model/page_array.h"
#include "model/undo_manager.h"

namespace {

// Sets the restoring flag for the length of one undo or redo.
class RestoringScope {
public:
    explicit RestoringScope(CUndoManager& manager) : m_manager(manager) {
        m_manager.SetRestoring(true);
    }
    // Runs on every way out, an exception from a page operation included, so the flag never stays
    // set.
    ~RestoringScope() { m_manager.SetRestoring(false); }
    RestoringScope(const RestoringScope&) = delete;
    RestoringScope& operator=(const RestoringScope&) = delete;

private:
    CUndoManager& m_manager;
};

// With no pages this gives 0; e.g. index 7 with 5 pages gives 4.
int ClampToPages(int index, const CPageArray& pages) {
    return std::clamp(index, 0, std::max(0, pages.GetCount() - 1));
}

void InsertCopies(CPageArray& pages, const CUndoSnapshot& snapshot) {
    if (snapshot.GetCount() == 0) return;
    // e.g. m_nFirst 9 with 6 pages: the copies are appended at 6.
    const int at = std::clamp(snapshot.m_nFirst, 0, pages.GetCount());
    pages.CopyPages(at, snapshot, 0, snapshot.GetCount() - 1);
}

// Deletes the snapshot's range of pages and goes to its first index.
void DeleteRange(CPageArray& pages, const CUndoSnapshot& snapshot, IUndoView& view) {
    const int first = std::max(0, snapshot.m_nFirst);
    const int last = std::min(snapshot.m_nLast, pages.GetCount() - 1);
    if (first <= last) {
        const int current = view.GetCurrentPageIndex();
        // Told before the deletion, while its page still exists.
        if (current >= first && current <= last) view.ForgetCurrentPage();
        pages.DeletePages(first, last);
    }
    view.GoToPage(ClampToPages(snapshot.m_nFirst, pages));
}

// Puts every page copy of the snapshot in place of the document's page at its index.
void ReplacePages(CPageArray& pages, const CUndoSnapshot& snapshot, IUndoView& view) {
    if (snapshot.GetCount() == 0) return;
    const int first = std::clamp(snapshot.m_nFirst, 0, pages.GetCount());
    // e.g. 4 pages, first 3, two copies: only page 3 is deleted and both copies go in at 3, giving
    // 5 pages.
    const int last = std::min(first + snapshot.GetCount() - 1, pages.GetCount() - 1);
    const int current = view.GetCurrentPageIndex();
    if (current >= first && current <= last) view.ForgetCurrentPage();
    if (first <= last) pages.DeletePages(first, last);
    pages.CopyPages(first, snapshot, 0, snapshot.GetCount() - 1);
    view.GoToPage(first);
    view.UpdatePageCount();
    view.RedrawAll();
}

// Only an edit step restores pages in place; the others insert or delete pages.
bool Refused(CUndoManager& manager, const CUndoSnapshot& step) {
    return step.m_nKind != UNDO_EDIT && manager.RefusePageChanges();
}

}  // namespace

bool ApplyUndo(CUndoManager& manager, CPageArray& pages, IUndoView& view) {
    const CUndoSnapshot* step = manager.GetNewestUndo();
    if (!step || Refused(manager, *step)) return false;
    RestoringScope restoring(manager);
    const int kind = step->m_nKind;
    manager.SaveStateForUndo(kind);
    if (kind == 1) {
        InsertCopies(pages, *step);
        view.UpdatePageCount();
        const int current = view.GetCurrentPageIndex();
        // Pages put back at or before the current one shift it; e.g. current 5, two pages back at
        // 3: goes to 7.
        if (current >= step->m_nFirst) view.GoToPage(current + step->GetCount());
    } else if (kind >= 2 && kind <= 4) {
        DeleteRange(pages, *step, view);
        view.UpdatePageCount();
    } else {
        ReplacePages(pages, *step, view);
    }
    view.HideTextCaret();
    manager.RemoveNewestUndo();
    return true;
}

bool ApplyRedo(CUndoManager& manager, CPageArray& pages, IUndoView& view) {
    const CUndoSnapshot* step = manager.GetNewestRedo();
    if (!step || Refused(manager, *step)) return false;
    RestoringScope restoring(manager);
    const int kind = step->m_nKind;
    manager.SaveStateForRedo(kind);
    if (kind == 1) {
        DeleteRange(pages, *step, view);
        view.UpdatePageCount();
    } else if (kind >= 2 && kind <= 4) {
        const int current = view.GetCurrentPageIndex();
        InsertCopies(pages, *step);
        view.UpdatePageCount();
        // Redoing a page insertion shows the inserted page; the other kinds shift the current page
        // as the undo of a deletion does.
        if (kind == 3) {
            view.GoToPage(step->m_nFirst);
        } else if (current >= step->m_nFirst) {
            view.GoToPage(current + step->GetCount());
        }
    } else {
        ReplacePages(pages, *step, view);
    }
    view.HideTextCaret();
    manager.RemoveNewestRedo();
    return true;
}
