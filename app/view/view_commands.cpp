// The page and object commands of the view, with the rule that enables each.
#include <QApplication>
#include <algorithm>

#include "app/frame/app_context.h"
#include "app/frame/context_hooks.h"
#include "app/view/vexal_view.h"

#include "app/commands/import_commands.h"
#include "app/attributes/clock_dialogs.h"
#include "app/view/view_hooks.h"
#include "app/view/view_surroundings.h"
#include "devices/frame_geometry.h"
#include "model/clock_object.h"
#include "model/image_object.h"
#include "model/page.h"
#include "model/page_clipboard.h"
#include "model/text_object.h"
#include "model/undo_manager.h"
#include "model/vexal_doc.h"

namespace {

// The page list's selected range, or the current page alone.
bool SelectedPages(const CVexalDoc& doc, int current, int& first, int& last) {
    // The list's range may come reversed, so min and max order it, and both ends are then clamped
    // to the document. With no current page (-1) and no list range, first becomes 0 and last stays
    // -1, so the result is false; an empty document gives last -1 as well.
    first = last = current;
    if (const IUndoRangeSource* source = GetUndoRangeSource()) {
        int f = 0, l = 0;
        if (source->GetSelectedPageRange(f, l)) {
            first = std::min(f, l);
            last = std::max(f, l);
        }
    }
    first = std::max(first, 0);
    last = std::min(last, doc.GetPageCount() - 1);
    return first <= last;
}

}  // namespace

void CVexalView::OnPageFirst() {
    GoTo(0);
}

void CVexalView::OnPagePrevious() {
    if (m_currentPage > 0) GoTo(m_currentPage - 1);
}

void CVexalView::OnPageNext() {
    // The next page may be one past the last; IsCommandEnabled allows this when the current page
    // has objects.
    GoTo(m_currentPage + 1);
}

void CVexalView::OnPageLast() {
    if (m_doc) GoTo(std::max(0, m_doc->GetPageCount() - 1));
}

void CVexalView::OnPageNew() {
    if (!m_doc || m_doc->IsOnAir()) return;
    // With no current page (-1) the index clamps to 0. The new page takes the current index, so
    // the page shown moves back one place.
    const int index = std::clamp(m_currentPage, 0, m_doc->GetPageCount());
    // The undo step is recorded before the list changes, and LeavePage runs before the insert.
    m_doc->RecordUndo(UNDO_INSERT, index);
    LeavePage();
    m_doc->GetPages().InsertNewPage(index);
    m_doc->SetModifiedFlag(true);
    g_appContext.UpdatePageCount();
    GoTo(index);
}

void CVexalView::OnPageCut() {
    if (!m_doc || m_doc->IsOnAir()) return;
    int first = 0, last = 0;
    if (!SelectedPages(*m_doc, m_currentPage, first, last)) return;
    m_doc->RecordUndo(UNDO_DELETE, -1);
    // The current page's objects are deselected before OnPageCopy, which takes the range again for
    // itself.
    if (m_page) {
        m_page->SetCurrentObject(nullptr);
        m_page->DoObjectCommand(CMD_DESELECT);
    }
    OnPageCopy();
    // When the shown page is among those cut, the view drops it and its index so nothing refers to
    // a deleted page.
    if (m_currentPage >= first && m_currentPage <= last) {
        LeavePage();
        m_currentPage = -1;
    }
    m_doc->GetPages().DeletePages(first, last);
    m_doc->SetModifiedFlag(true);
    g_appContext.UpdatePageCount();
    // For example, cutting pages 3 to 4 of five leaves three, and min(3, 2) shows page 2. Cutting
    // every page gives max(0, -1), so page 0 is shown.
    GoTo(std::max(0, std::min(first, m_doc->GetPageCount() - 1)));
}

void CVexalView::OnPageCopy() {
    if (!m_doc) return;
    int first = 0, last = 0;
    if (!SelectedPages(*m_doc, m_currentPage, first, last)) return;
    // The page clipboard is emptied first, so it holds only this range, starting at its index 0.
    if (g_pageClipboard.GetCount() > 0) g_pageClipboard.DeletePages(0, g_pageClipboard.GetCount() - 1);
    g_pageClipboard.CopyPages(0, m_doc->GetPages(), first, last);
}

void CVexalView::OnPagePaste() {
    if (!m_doc || g_pageClipboard.GetCount() == 0 || m_doc->IsOnAir()) return;
    const int index = std::clamp(m_currentPage, 0, m_doc->GetPageCount());
    m_doc->RecordUndo(UNDO_PASTE, index);
    LeavePage();
    // Every clipboard page goes in at the current index, in front of the page that was shown
    // there.
    m_doc->GetPages().CopyPages(index, g_pageClipboard, 0, g_pageClipboard.GetCount() - 1);
    m_doc->SetModifiedFlag(true);
    g_appContext.UpdatePageCount();
    // The view holds no index until GoTo shows the first pasted page, which now sits at the same
    // index.
    m_currentPage = -1;
    GoTo(index);
}

void CVexalView::OnInsertImage() {
    if (!m_page || !m_doc) return;
    m_doc->RecordUndo(UNDO_EDIT, -1);
    m_page->DoObjectCommand(CMD_DESELECT);
    if (CPageObject* image = m_page->InsertImage(std::string())) {
        m_page->SetCurrentObject(image);
    } else {
        // A failed insert takes its undo step back, so cancelling leaves no empty step;
        // OnInsertBackImage does the same.
        m_doc->DropLastUndo();
    }
}

void CVexalView::OnInsertBackImage() {
    if (!m_page || !m_doc) return;
    m_doc->RecordUndo(UNDO_EDIT, -1);
    m_page->DoObjectCommand(CMD_DESELECT);
    if (CPageObject* image = m_page->InsertBackImage()) {
        m_page->SetCurrentObject(image);
    } else {
        m_doc->DropLastUndo();
    }
}

void CVexalView::OnInsertClock() {
    if (!m_page || !m_doc) return;
    CClockDlg dialog(this);
    // Nothing is recorded unless the dialog is accepted; the clock is then built from the dialog's
    // mode, format, duration, start and end.
    if (dialog.exec() != QDialog::Accepted) return;
    m_doc->RecordUndo(UNDO_EDIT, -1);
    m_page->DoObjectCommand(CMD_DESELECT);
    CPageObject* clock = m_page->InsertClock(dialog.GetMode(), dialog.GetFormat(),
                                             dialog.GetDuration(), dialog.GetStart(),
                                             dialog.GetEnd());
    if (clock) m_page->SetCurrentObject(clock);
}

void CVexalView::OnGroup() {
    if (m_page) m_page->GroupSelected();
    viewport()->update();
}

void CVexalView::OnUngroup() {
    if (!m_page) return;
    // The current object is remembered across the ungroup and the deselect, then made current
    // again.
    CPageObject* current = m_page->GetCurrentObject();
    m_page->UngroupSelected();
    m_page->DoObjectCommand(CMD_DESELECT);
    if (current) m_page->SetCurrentObject(current);
    viewport()->update();
}

void CVexalView::OnTextAlign(int alignment) {
    if (!m_page || !m_doc) return;
    m_doc->RecordUndo(UNDO_EDIT, -1);
    m_page->DoObjectCommand(CMD_TEXT_ALIGN, alignment);
}

void CVexalView::OnSameSize(int bits) {
    if (m_page) m_page->DoObjectCommand(CMD_SAME_SIZE, bits);
}

void CVexalView::PlaceSelection(int commandId, int code) {
    if (!m_page) return;
    CPageObject* current = m_page->GetCurrentObject();
    if (!current) return;
    // Code 0 asks the palette for a placement, and a palette answer of 0 leaves the selection
    // untouched.
    if (code == 0) {
        code = viewsurroundings::PickPosition(commandId);
        if (code == 0) return;
    }
    AlignParam param;
    param.flags = code;
    if (commandId == viewcmd::kPlaceSafeArea) {
        // The safe area is the frame at the view origin inset by a tenth on each side: a 720x480
        // frame is inset by 72 and 48, leaving 576x384.
        param.reference = CRect(m_origin, g_frameSize);
        param.reference.DeflateRect(g_frameSize.cx / 10, g_frameSize.cy / 10);
    } else if (commandId == viewcmd::kPlaceRulerMarks) {
        if (!viewsurroundings::GetRulerRange(this, param.reference)) return;
    } else {
        // Relative placement uses the current object's own frame as the reference.
        param.reference = current->PageFrame();
    }
    // The parameter lives on this stack frame and is passed by pointer, so it is valid only for
    // the duration of this call.
    m_page->DoObjectCommand(CMD_ALIGN, PointerParam(&param));
}

void CVexalView::OnZOrder(int mode) {
    if (!m_page || !m_doc) return;
    m_doc->RecordUndo(UNDO_EDIT, -1);
    // A z-order change that moves nothing takes its undo step back.
    if (!m_page->ChangeZOrder(mode)) m_doc->DropLastUndo();
}

void CVexalView::OnSelectMode() {
    // Select mode leaves the drawing mode alone, so it keeps the last of text or shape.
    m_editMode = EDIT_SELECT;
}

void CVexalView::OnTextMode() {
    m_editMode = m_drawingMode = EDIT_TEXT;
    viewsurroundings::ShowPanesFor(OBJ_TEXT);
}

void CVexalView::OnShapeMode() {
    m_editMode = m_drawingMode = EDIT_SHAPE;
    viewsurroundings::ShowPanesFor(OBJ_SHAPE);
}

void CVexalView::OnCharSize(int commandId) {
    CCharAttr& a = *m_charAttr;
    int field = ATTR_HEIGHT;
    switch (commandId) {
        case viewcmd::kHeightUp:
            // The height steps by a fifteenth of itself: 30 becomes 32 and 300 becomes 320, while
            // 16 going down becomes 15 and clamps back to 16. Heights stay between 16 and 999.
            a.m_nHeight = std::clamp(a.m_nHeight + a.m_nHeight / 15, 16, 999);
            break;
        case viewcmd::kHeightDown:
            a.m_nHeight = std::clamp(a.m_nHeight - a.m_nHeight / 15, 16, 999);
            break;
        case viewcmd::kWidthUp:
        case viewcmd::kWidthDown:
            // The width moves by 5 within 20 to 500, and the letter spacing moves by 1 within -100
            // to 100.
            a.m_nWidth = std::clamp(a.m_nWidth + (commandId == viewcmd::kWidthUp ? 5 : -5), 20, 500);
            field = ATTR_WIDTH;
            break;
        case viewcmd::kSpacingUp:
        case viewcmd::kSpacingDown:
            a.m_nLetterSpacing =
                std::clamp(a.m_nLetterSpacing + (commandId == viewcmd::kSpacingUp ? 1 : -1), -100, 100);
            field = ATTR_LETTER_SPACING;
            break;
        default:
            // An unknown id returns before the metrics are invalidated or anything is sent to the
            // page.
            return;
    }
    a.InvalidateMetrics();
    // The field tells the page which character attribute to apply to its objects.
    if (m_page) m_page->DoObjectCommand(CMD_CHAR_ATTR, field);
    RefreshAttributeSheet();
}

void CVexalView::OnViewGuides() {
    SetGuidesShown(!m_guidesShown);
}

void CVexalView::OnViewGrid() {
    SetGridShown(!m_gridShown);
}

void CVexalView::OnPreviewWindow() {
    // Without an on-air bar there is no preview window to open.
    IPreviewHost* host = GetPreviewHost();
    if (!host) return;
    if (m_previewShown) {
        m_previewShown = false;
        host->ClosePreviewWindow();
    } else {
        m_previewShown = true;
        host->ShowPreviewWindow();
    }
}

bool CVexalView::IsCommandEnabled(int id) const {
    using namespace viewcmd;
    // Without a document the count is 0, so the last-page rule becomes -1 != -1, which is false.
    const int count = m_doc ? m_doc->GetPageCount() : 0;
    const int selected = m_page ? m_page->CountSelected() : 0;
    switch (id) {
        case kFirstPage:
        case kPreviousPage:
            return m_currentPage > 0;
        case kNextPage:
            // On the last page, Next stays enabled while that page has objects, which lets
            // OnPageNext go one past the end.
            return m_currentPage < count - 1 || (m_page && !m_page->IsEmpty());
        case kLastPage:
            return m_currentPage != count - 1;
        case kPastePage:
            return g_pageClipboard.GetCount() > 0;
        case kSameWidth:
        case kSameHeight:
        case kSameSize:
        case kPlaceRelative:
            return selected >= 2;
        case kPlaceSafeArea:
        case kPlaceRulerMarks:
        case kBringToFront:
        case kSendToBack:
        case kBringForward:
        case kSendBackward:
        case kCopy:
        case kCut:
        case kDelete:
            return selected >= 1;
        case kPaste:
            return CanPaste();
        case kUndo:
            return m_doc && m_doc->CanUndo();
        case kRedo:
            return m_doc && m_doc->CanRedo();
        case kPreviewWindow:
            return GetPreviewHost() != nullptr;
        default:
            // Any command without a rule here, including the page, insert and mode commands, is
            // always enabled.
            return true;
    }
}

bool CVexalView::IsCommandChecked(int id) const {
    switch (id) {
        case viewcmd::kSelectMode:
            return m_editMode == EDIT_SELECT;
        case viewcmd::kTextMode:
            return m_editMode == EDIT_TEXT;
        case viewcmd::kShapeMode:
            return m_editMode == EDIT_SHAPE;
        case viewcmd::kGuides:
            return m_guidesShown;
        case viewcmd::kGrid:
            return m_gridShown;
        case viewcmd::kPreviewWindow:
            return m_previewShown;
        default:
            return false;
    }
}

namespace {

bool IsViewCommand(int id) {
    using namespace viewcmd;
    // Only ids in this list are routed to the view; OnUpdateCommand and OnCommand return false for
    // every other id so another target can take it.
    static constexpr int kIds[] = {
        kFirstPage,    kPreviousPage, kNextPage,       kLastPage,      kNewPage,
        kCutPage,      kCopyPage,     kPastePage,      kInsertImage,   kInsertBackImage,
        kInsertClock,  kGroup,        kUngroup,        kAlignLeft,     kAlignCenter,
        kAlignRight,   kSameWidth,    kSameHeight,     kSameSize,      kPlaceSafeArea,
        kPlaceRulerMarks, kPlaceRelative, kBringToFront, kSendToBack,  kBringForward,
        kSendBackward, kSelectMode,   kTextMode,       kShapeMode,     kHeightUp,
        kHeightDown,   kWidthUp,      kWidthDown,      kSpacingUp,     kSpacingDown,
        kCopy,         kCut,          kPaste,          kDelete,        kUndo,
        kRedo,         kGuides,       kGrid,           kPreviewWindow,
    };
    return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

bool IsChecked(int id) {
    using namespace viewcmd;
    // Only these commands carry a check state; the others leave the UI's check untouched.
    return id == kSelectMode || id == kTextMode || id == kShapeMode || id == kGuides ||
           id == kGrid || id == kPreviewWindow;
}

}  // namespace

bool CVexalView::OnUpdateCommand(int id, CCmdUI& ui) {
    // Import commands are claimed before the view's own and are always enabled.
    if (IsImportCommand(id)) {
        ui.Enable(true);
        return true;
    }
    if (!IsViewCommand(id)) return false;
    ui.Enable(IsCommandEnabled(id));
    if (IsChecked(id)) ui.SetCheck(IsCommandChecked(id));
    return true;
}

bool CVexalView::OnCommand(int id) {
    if (RunImportCommand(*this, id)) return true;
    if (!IsViewCommand(id)) return false;
    // A view command is reported as handled even when disabled, because DoCommand checks the
    // enable rule itself and then does nothing.
    DoCommand(id);
    return true;
}

bool CVexalView::OnToolbarDropDown(int id) {
    if (id != viewcmd::kPlaceSafeArea && id != viewcmd::kPlaceRulerMarks &&
        id != viewcmd::kPlaceRelative)
        return false;
    // The dropdown of the three placement commands opens the palette through code 0. It is
    // reported as handled even when disabled, so no other target receives it.
    if (IsCommandEnabled(id)) PlaceSelection(id, 0);
    return true;
}

bool CVexalView::DoCommand(int id) {
    using namespace viewcmd;
    if (!IsCommandEnabled(id)) return false;
    switch (id) {
        case kFirstPage: OnPageFirst(); break;
        case kPreviousPage: OnPagePrevious(); break;
        case kNextPage: OnPageNext(); break;
        case kLastPage: OnPageLast(); break;
        case kNewPage: OnPageNew(); break;
        case kCutPage: OnPageCut(); break;
        case kCopyPage: OnPageCopy(); break;
        case kPastePage: OnPagePaste(); break;
        case kInsertImage: OnInsertImage(); break;
        case kInsertBackImage: OnInsertBackImage(); break;
        case kInsertClock: OnInsertClock(); break;
        case kGroup: OnGroup(); break;
        case kUngroup: OnUngroup(); break;
        case kAlignLeft: OnTextAlign(TEXT_LEFT); break;
        case kAlignCenter: OnTextAlign(TEXT_CENTER); break;
        case kAlignRight: OnTextAlign(TEXT_RIGHT); break;
        case kSameWidth: OnSameSize(SAME_WIDTH); break;
        case kSameHeight: OnSameSize(SAME_HEIGHT); break;
        case kSameSize: OnSameSize(SAME_WIDTH | SAME_HEIGHT); break;
        case kPlaceSafeArea:
        case kPlaceRulerMarks:
        // The button itself passes the fixed code 34, so no palette is shown.
        case kPlaceRelative: PlaceSelection(id, 34); break;
        case kBringToFront: OnZOrder(ZORDER_FRONT); break;
        case kSendToBack: OnZOrder(ZORDER_BACK); break;
        case kBringForward: OnZOrder(ZORDER_FORWARD); break;
        case kSendBackward: OnZOrder(ZORDER_BACKWARD); break;
        case kSelectMode: OnSelectMode(); break;
        case kTextMode: OnTextMode(); break;
        case kShapeMode: OnShapeMode(); break;
        case kHeightUp:
        case kHeightDown:
        case kWidthUp:
        case kWidthDown:
        case kSpacingUp:
        case kSpacingDown: OnCharSize(id); break;
        case kCopy: OnEditCopy(); break;
        case kCut: OnEditCut(); break;
        case kPaste: OnEditPaste(); break;
        case kDelete: OnEditDelete(); break;
        case kUndo: OnEditUndo(); break;
        case kRedo: OnEditRedo(); break;
        case kGuides: OnViewGuides(); break;
        case kGrid: OnViewGrid(); break;
        case kPreviewWindow: OnPreviewWindow(); break;
        default: return false;
    }
    // The status bar is refreshed after every command that ran, not after refused ones.
    ShowStatus();
    return true;
}
