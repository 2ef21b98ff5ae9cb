/*
 * Builds the snapshots that ApplyUndo and ApplyRedo restore. RecordUndo takes a new step's range
 * from the installed range source (the selection, else the current page) and adjusts it by kind.
 * It copies the existing pages only for edit and delete steps, and empties the redo list.
 * SaveStateForUndo and SaveStateForRedo build the opposite list's step from the newest one before
 * its pages change. Both lists keep the newest step at the front and lose the oldest at the back.
 */
#include "model/undo_manager.h"

#include <algorithm>

#include "model/page_clipboard.h"

namespace {

// Not owned; one source serves every manager.
IUndoRangeSource* g_undoRangeSource = nullptr;

}  // namespace

IUndoRangeSource* GetUndoRangeSource() {
    return g_undoRangeSource;
}

void SetUndoRangeSource(IUndoRangeSource* source) {
    g_undoRangeSource = source;
}

// A depth below 1 becomes 1, so MakeRoom never pops an empty list.
CUndoManager::CUndoManager(int maxDepth, int32_t flags)
    : m_flags(flags), m_maxDepth(std::max(1, maxDepth)) {}

CUndoManager::~CUndoManager() = default;

// Leaves depth - 1 steps so the push after it reaches the depth; e.g. depth 20 with 20 steps drops
// one.
void CUndoManager::MakeRoom(SnapshotList& list) const {
    while (static_cast<int>(list.size()) >= m_maxDepth) list.pop_back();
}

void CUndoManager::CopyRange(CUndoSnapshot& snapshot) {
    const CPageArray& pages = GetUndoPages();
    const int first = std::max(0, snapshot.m_nFirst);
    const int last = std::min(snapshot.m_nLast, pages.GetCount() - 1);
    if (first <= last) snapshot.CopyPages(0, pages, first, last);
}

void CUndoManager::RecordUndo(int kind, int page) {
    auto snapshot = std::make_unique<CUndoSnapshot>();
    snapshot->m_nKind = kind;
    MakeRoom(m_undo);

    const IUndoRangeSource* source = GetUndoRangeSource();
    const int current = source ? source->GetCurrentPageIndex() : -1;
    int first = current;
    int last = current;
    // Without a selection both ends are the current page, -1 when there is no source or no page
    // shown.
    if (source && !source->GetSelectedPageRange(first, last)) first = last = current;
    if (first > last) std::swap(first, last);

    switch (kind) {
        case UNDO_EDIT:
        case UNDO_DELETE: {
            // The page being edited is always part of what an edit step keeps, and only
            // pages that exist are copied.
            if (kind == UNDO_EDIT && current >= 0) {
                first = first < 0 ? current : std::min(first, current);
                last = std::max(last, current);
            }
            const int count = GetUndoPages().GetCount();
            first = std::max(first, 0);
            last = std::min(last, count - 1);
            // An empty range stays last = first - 1; e.g. no pages gives 0..-1 and nothing is
            // copied.
            if (last < first) last = first - 1;
            break;
        }
        case UNDO_PASTE:
            // The pages go in at the index the command gives (in front of the current page).
            if (page >= 0) first = page;
            first = std::max(first, 0);
            // The range spans the page clipboard's count, e.g. 3 pages pasted at 4 give 4..6 for
            // undo to delete.
            last = first + g_pageClipboard.GetCount() - 1;
            break;
        case UNDO_INSERT:
            if (page >= 0) first = last = page;
            break;
        case UNDO_SCRIPTURE:
            first = current;
            if (page >= 0) last = page;
            break;
        default:
            break;
    }
    snapshot->m_nFirst = first;
    snapshot->m_nLast = last;
    // Other kinds hold no pages, only the range an undo deletes.
    if (kind == UNDO_EDIT || kind == UNDO_DELETE) CopyRange(*snapshot);

    m_undo.push_front(std::move(snapshot));
    ClearRedo();
}

void CUndoManager::DropLastUndo() {
    if (!m_undo.empty()) m_undo.pop_front();
}

void CUndoManager::SaveStateForUndo(int kind) {
    const CUndoSnapshot* newest = GetNewestUndo();
    if (!newest) return;
    MakeRoom(m_redo);
    auto snapshot = std::make_unique<CUndoSnapshot>();
    snapshot->m_nKind = kind;
    snapshot->m_nFirst = newest->m_nFirst;
    snapshot->m_nLast = newest->m_nLast;
    if (kind == UNDO_DELETE) {
        // The undo re-inserts the copies: the redo deletes them again.
        snapshot->m_nLast = snapshot->m_nFirst + newest->GetCount() - 1;
    } else {
        // Edited pages, and the paste, insert or scripture pages the undo is about to delete, are
        // copied for the redo.
        CopyRange(*snapshot);
    }
    m_redo.push_front(std::move(snapshot));
}

void CUndoManager::SaveStateForRedo(int kind) {
    const CUndoSnapshot* newest = GetNewestRedo();
    if (!newest) return;
    MakeRoom(m_undo);
    auto snapshot = std::make_unique<CUndoSnapshot>();
    snapshot->m_nKind = kind;
    snapshot->m_nFirst = newest->m_nFirst;
    snapshot->m_nLast = newest->m_nLast;
    if (kind == UNDO_EDIT || kind == UNDO_DELETE) {
        CopyRange(*snapshot);
    } else if (kind == UNDO_PASTE) {
        // The redo re-inserts its copies, so the undo deletes just those: e.g. 3 copies at 2 give
        // 2..4.
        snapshot->m_nLast = snapshot->m_nFirst + newest->GetCount() - 1;
    }
    m_undo.push_front(std::move(snapshot));
}

void CUndoManager::ClearRedo() {
    m_redo.clear();
}

void CUndoManager::RemoveNewestUndo() {
    if (!m_undo.empty()) m_undo.pop_front();
}

void CUndoManager::RemoveNewestRedo() {
    if (!m_redo.empty()) m_redo.pop_front();
}
