// Undo and Redo as the editing view runs them: the newest snapshot of a list is restored
// into the document's pages and the view is moved to the page the step concerns.
#pragma once

class CPageArray;
class CUndoManager;

// What the restoring asks of the view that runs it.
class IUndoView {
public:
    virtual ~IUndoView() = default;
    virtual int GetCurrentPageIndex() const = 0;
    // The current page is about to be deleted: the view shows no page afterwards.
    virtual void ForgetCurrentPage() = 0;
    // Goes to a page (through the application context).
    virtual void GoToPage(int index) = 0;
    // Publishes the new page count.
    virtual void UpdatePageCount() = 0;
    // A page was replaced by its copy: repaint everything and update the document's views.
    virtual void RedrawAll() = 0;
    virtual void HideTextCaret() = 0;
};

// Each answers false (and does nothing) when its list is empty, or when its step would put
// pages back or take them away and the manager refuses that.
bool ApplyUndo(CUndoManager& manager, CPageArray& pages, IUndoView& view);
bool ApplyRedo(CUndoManager& manager, CPageArray& pages, IUndoView& view);
