// The undo and redo history of one document: two bounded lists of page snapshots, newest
// first. A step is always a whole-page copy: undoing an edit puts the copied pages back,
// undoing an insertion deletes the inserted pages, undoing a deletion re-inserts the copies.
// The restoring itself is done by ApplyUndo / ApplyRedo (undo_apply.h).
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "model/editor_hooks.h"
#include "model/page_array.h"

// Step kinds.
enum UndoKind : int {
    UNDO_EDIT = 0,       // a page was edited
    UNDO_DELETE = 1,     // pages were deleted
    UNDO_PASTE = 2,      // pages were pasted
    UNDO_INSERT = 3,     // a page was inserted
    UNDO_SCRIPTURE = 4,  // pages were inserted by the scripture link or an import
};

// Where the range of a new step comes from: the page list's selected range and the page
// the active view shows. The page list (or the view standing in for it) installs one.
class IUndoRangeSource {
public:
    virtual ~IUndoRangeSource() = default;
    // The selected range of pages; false when nothing is selected.
    virtual bool GetSelectedPageRange(int& first, int& last) const = 0;
    // The active view's current page index, -1 when none.
    virtual int GetCurrentPageIndex() const = 0;
};

IUndoRangeSource* GetUndoRangeSource();
// The caller keeps the source alive while installed; null removes it.
void SetUndoRangeSource(IUndoRangeSource* source);

// A snapshot: an owner-less page array holding page copies, with m_nKind, m_nFirst and
// m_nLast telling what it restores.
using CUndoSnapshot = CPageArray;

class CUndoManager : public IUndoSink {
public:
    static constexpr int kDefaultDepth = 20;
    static constexpr int32_t kDocumentFlags = 0x8000;

    CUndoManager(int maxDepth, int32_t flags);
    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;
    ~CUndoManager() override;

    // Takes a snapshot before an edit of the given kind; page -1 means none given. Empties
    // the redo list.
    void RecordUndo(int kind, int page) override;
    // Removes the newest undo step (an edit that changed nothing).
    void DropLastUndo() override;
    // Before an undo of the newest undo step: a snapshot for the redo list.
    void SaveStateForUndo(int kind);
    // Before a redo of the newest redo step: a snapshot for the undo list.
    void SaveStateForRedo(int kind);
    void ClearRedo();
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    int GetUndoCount() const { return static_cast<int>(m_undo.size()); }
    int GetRedoCount() const { return static_cast<int>(m_redo.size()); }

    // The newest snapshot of a list (null when empty), and its removal once restored.
    CUndoSnapshot* GetNewestUndo() const { return m_undo.empty() ? nullptr : m_undo.front().get(); }
    CUndoSnapshot* GetNewestRedo() const { return m_redo.empty() ? nullptr : m_redo.front().get(); }
    void RemoveNewestUndo();
    void RemoveNewestRedo();

    // Set while an undo or redo is being applied: appending a page then records no step.
    bool IsRestoring() const { return m_restoring; }
    void SetRestoring(bool restoring) { m_restoring = restoring; }

    // Asked before an undo or redo that would put pages back or take them away; true
    // refuses it and the step stays on its list.
    virtual bool RefusePageChanges() { return false; }

    int32_t GetUndoFlags() const { return m_flags; }
    int GetMaxDepth() const { return m_maxDepth; }

protected:
    // The pages of the document this history belongs to.
    virtual CPageArray& GetUndoPages() = 0;

private:
    using SnapshotList = std::list<std::unique_ptr<CUndoSnapshot>>;

    // Drops the oldest snapshot of a full list.
    void MakeRoom(SnapshotList& list) const;
    // Copies the document's pages first..last into the snapshot when they exist.
    void CopyRange(CUndoSnapshot& snapshot);

    int32_t m_flags;
    int32_t m_maxDepth;
    SnapshotList m_undo;
    SnapshotList m_redo;
    bool m_restoring = false;
};
