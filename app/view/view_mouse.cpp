// The mouse: selecting, moving, resizing, copying and creating objects, the marquee, text
// selection by dragging, and the cursor over objects and handles.
#include <QCursor>
#include <QMouseEvent>
#include <algorithm>
#include <cstdlib>

#include "app/view/object_tip.h"
#include "app/view/tracker_overlay.h"
#include "app/view/vexal_view.h"
#include "app/view/view_cursors.h"
#include "app/view/view_surroundings.h"
#include "model/image_object.h"
#include "model/page.h"
#include "model/text_object.h"
#include "model/vexal_doc.h"
#include "platform/cp949.h"

void CVexalView::mousePressEvent(QMouseEvent* event) {
    // Taking focus on any press lets the view receive keys afterwards.
    setFocus(Qt::MouseFocusReason);
    const CPoint point = FramePoint(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        OnLButtonDown(point, event->modifiers());
    } else if (event->button() == Qt::RightButton) {
        // While the right button is held, a left press uses the drawing mode. A right press counts
        // toward the context menu only if the left button was up.
        m_rightHeld = true;
        if (!m_leftDown) m_rightPress = true;
        // A drag ends where it last was, without being applied.
        if (m_track.mode) CancelTracking();
    }
    event->accept();
}

void CVexalView::mouseReleaseEvent(QMouseEvent* event) {
    const CPoint point = FramePoint(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        // A left release with no left press recorded by this view is ignored.
        if (m_leftDown) OnLButtonUp(point, event->modifiers());
    } else if (event->button() == Qt::RightButton) {
        m_rightHeld = false;
    }
    event->accept();
}

void CVexalView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is no new press: only the hit test.
    if (m_page) m_page->ObjectFromPoint(FramePoint(event->position().toPoint()));
    event->accept();
}

void CVexalView::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(FramePoint(event->position().toPoint()), event->modifiers());
    event->accept();
}

// Decides what a left press does and starts the matching tracking: mode 1 is the marquee, mode 2
// moves or resizes a hit object, mode 3 creates a shape. Placing text needs no tracking at all.
void CVexalView::OnLButtonDown(CPoint point, Qt::KeyboardModifiers modifiers) {
    m_newTextCreated = m_newShapeCreated = false;
    m_pressHitNothing = true;
    m_leftDown = true;
    m_rightPress = false;
    m_altAtPress = modifiers & Qt::AltModifier;
    if (!m_page) return;
    CPageObject* hit = m_page->ObjectFromPoint(point);
    // With the right button held, the drawing mode wins. Otherwise a hit object is always
    // selected, even in text or shape mode, and only an empty spot uses the edit mode.
    const int action = m_rightHeld ? m_drawingMode : (hit ? EDIT_SELECT : m_editMode);
    if (hit) {
        m_pressHitNothing = false;
    } else {
        m_clickOnEmpty = true;
    }
    const bool shiftOrCtrl = modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
    // Tracking is reset before any branch, so nothing from an earlier drag carries over.
    m_track = Tracking{};
    if (action == EDIT_TEXT) {
        m_page->DoObjectCommand(CMD_DESELECT);
        // New text is placed at once, with no tracking. m_newTextCreated later keeps the release
        // from recording an undo step.
        CTextObject* text = m_page->InsertText(point);
        text->SetFlags(OBJ_PLACED);
        m_page->SetCurrentObject(text);
        m_newTextCreated = true;
        return;
    }
    if (action == EDIT_SHAPE) {
        m_newShapeCreated = true;
        m_page->DoObjectCommand(CMD_DESELECT);
        CPageObject* shape = m_page->InsertShape(point);
        m_page->SetCurrentObject(shape);
        // The new shape is tracked from its press point with handle 5 and threshold 8. It counts
        // as dragged only once the pointer moves more than 8 pixels along x or y.
        BeginTracking(3, point, 5, 8, modifiers);
        return;
    }
    if (hit) {
        if (hit->GetType() == OBJ_TEXT) {
            auto* text = static_cast<CTextObject*>(hit);
            // Puts the caret in the clicked cell and collapses the selection to it.
            text->SetCaret(text->CellFromPoint(point));
            text->SetSelection(nullptr, text->GetCaret());
        }
        const bool wasSelected = hit->TestFlags(OBJ_SELECTED);
        // Without Shift or Ctrl, clicking an unselected object clears the other selections.
        // Clicking an already selected one keeps the group, so the whole group can be dragged.
        if (!shiftOrCtrl) {
            if (!wasSelected) m_page->DoObjectCommand(CMD_DESELECT);
        }
        // Handle 9 on text in text mode starts a text selection by dragging. Any other handle 9,
        // or a code of 0 or less, becomes a move and is tracked as handle 0. The remaining codes
        // resize by that handle.
        int handle = hit->HitTestHandle(point);
        if (handle == 9 && m_editMode == EDIT_TEXT && hit->GetType() == OBJ_TEXT &&
            !(modifiers & (Qt::AltModifier | Qt::ControlModifier))) {
            m_textDragSelect = true;
            m_anchor = point;
        } else if (handle == 9 || handle <= 0) {
            m_objectDrag = true;
            SetCursorKind(2);
            handle = 0;
        }
        if (m_page->GetCurrentObject() != hit) m_page->SetCurrentObject(hit);
        viewsurroundings::ShowPanesFor(hit->GetType());
        BeginTracking(2, point, handle, 0, modifiers);
        // A Shift or Ctrl click on an object already selected is marked here. If no drag follows,
        // EndTracking deselects that object.
        m_track.reselect = shiftOrCtrl && wasSelected;
        return;
    }
    // A press on empty space clears the current object and, unless Shift is held, the selection.
    // It then starts a marquee with threshold 0.
    m_page->SetCurrentObject(nullptr);
    if (!(modifiers & Qt::ShiftModifier)) m_page->DoObjectCommand(CMD_DESELECT);
    BeginTracking(1, point, 0, 0, modifiers);
}

void CVexalView::BeginTracking(int mode, CPoint point, int handle, int threshold,
                               Qt::KeyboardModifiers modifiers) {
    m_track.mode = mode;
    // Both the start flags and the last flags begin as the press modifiers. TrackTo compares
    // against the last flags to tell whether to redraw.
    m_track.keyFlags = m_track.lastFlags = KeyFlags(modifiers);
    m_track.start = m_track.lastPoint = point;
    m_track.handle = handle;
    m_track.threshold = threshold;
    m_track.lastOffset = CPoint(0, 0);
    m_track.dragStarted = false;
    // A move shows cursor kind 3 with Control and kind 2 otherwise.
    if (mode == 2 && handle == 0 && m_leftDown)
        SetCursorKind(modifiers & Qt::ControlModifier ? 3 : 2);
}

void CVexalView::TrackTo(CPoint point, Qt::KeyboardModifiers modifiers, bool final) {
    if (!m_page) return;
    // The offset is always measured from the press point. For example, with threshold 8, an offset
    // of (5,9) passes the test because 9 is greater than 8.
    CPoint offset = point - m_track.start;
    const int flags = KeyFlags(modifiers);
    const int threshold = m_track.threshold;
    auto beyond = [threshold](CPoint d) {
        return std::abs(d.x) > threshold || std::abs(d.y) > threshold;
    };
    if (m_track.mode == 1) {
        CRect r(m_track.start.x, m_track.start.y, point.x, point.y);
        r.NormalizeRect();
        // The final call clears the marquee instead of drawing it.
        m_trackers->SetMarquee(final ? CRect() : r);
        if (beyond(offset)) m_track.dragStarted = true;
    } else {
        // For example, an offset of (12,-5) with Shift becomes (12,0). Ties go to the vertical
        // axis.
        if (m_track.handle == 0 && (modifiers & Qt::ShiftModifier)) {
            // Only along the dominant axis.
            if (std::abs(offset.x) > std::abs(offset.y)) {
                offset.y = 0;
            } else {
                offset.x = 0;
            }
        }
        // Redraws only when the offset or the modifiers change, or on the final call.
        if (offset != m_track.lastOffset || flags != m_track.lastFlags || final) {
            // The old outline is withdrawn with the same offset, handle and flags it was drawn
            // with, and only then drawn at the new offset. On the final call it is only withdrawn.
            if (m_track.dragStarted && !m_textDragSelect)
                m_page->EndTrackSelected(*m_trackers, m_track.lastOffset, m_track.handle,
                                         m_track.lastFlags);
            if (beyond(offset)) m_track.dragStarted = true;
            if (m_track.dragStarted && !m_textDragSelect && !final)
                m_page->TrackSelected(*m_trackers, offset, m_track.handle, flags);
        }
    }
    // These values feed the next comparison, as well as CancelTracking and EndTracking.
    m_track.lastPoint = point;
    m_track.lastFlags = flags;
    m_track.lastOffset = offset;
    ShowStatus();
}

void CVexalView::EndTracking() {
    // The copy is taken because the mode is cleared first; everything after reads the copy.
    const Tracking track = m_track;
    m_track.mode = 0;
    if (!m_page) return;
    CPageObject* current = m_page->GetCurrentObject();
    if (track.dragStarted) {
        if (track.mode == 1) {
            m_trackers->SetMarquee(CRect());
            CRect r(track.start.x, track.start.y, track.lastPoint.x, track.lastPoint.y);
            r.NormalizeRect();
            m_page->DoObjectCommand(CMD_MARQUEE, PointerParam(&r));
            m_page->DoObjectCommand(CMD_MAKE_CURRENT);
        } else if (track.mode == 2 && !m_textDragSelect) {
            // A move whose last key flags include RESIZE_SYMMETRIC duplicates the selection rather
            // than moving it.
            if (track.handle == 0 && (track.lastFlags & RESIZE_SYMMETRIC)) {
                m_page->DuplicateSelected();
            } else {
                m_page->DoObjectCommand(CMD_APPLY_TRACK);
            }
        } else if (track.mode == 3) {
            if (current) current->SetFlags(OBJ_PLACED);
            m_page->DoObjectCommand(CMD_APPLY_TRACK);
        }
    } else if (track.mode == 2 && track.reselect && current) {
        current->DoCommand(CMD_DESELECT, 0);
        m_page->SetCurrentObject(nullptr);
        m_page->DoObjectCommand(CMD_MAKE_CURRENT);
    } else if (track.mode == 3) {
        // A click without a drag creates no shape.
        m_page->SetCurrentObject(nullptr);
    }
    // The trackers are cleared on every path that reaches this point.
    m_trackers->Clear();
}

void CVexalView::CancelTracking() {
    if (!m_track.mode) return;
    // The final TrackTo withdraws the outline without drawing a new one. With dragStarted cleared,
    // EndTracking then applies nothing.
    TrackTo(m_track.lastPoint, Qt::NoModifier, true);
    m_track.dragStarted = false;
    EndTracking();
}

void CVexalView::OnLButtonUp(CPoint point, Qt::KeyboardModifiers modifiers) {
    const bool tracking = m_track.mode != 0;
    if (tracking) TrackTo(point, modifiers, true);
    // The undo step is taken before EndTracking applies the change, and only for drags that alter
    // objects. New text, text selection, and a marquee started on empty space are left out, while
    // a new shape is recorded.
    if (tracking && m_track.dragStarted && !m_newTextCreated && !m_textDragSelect &&
        (!m_pressHitNothing || m_newShapeCreated) && m_doc) {
        m_doc->RecordUndo(UNDO_EDIT, -1);
    }
    SetCursorKind(0);
    if (tracking) EndTracking();
    // The anchor is parked off the page until the next text drag sets it.
    m_anchor = CPoint(-100, -100);
    m_textDragSelect = m_objectDrag = false;
    m_leftDown = false;
    ShowStatus();
}

void CVexalView::OnMouseMove(CPoint point, Qt::KeyboardModifiers modifiers) {
    if (!m_page) return;
    CPageObject* under = m_page->ObjectFromPoint(point);
    // A picture whose file is missing names it while the pointer is inside its frame.
    if (under && (under->GetType() == OBJ_IMAGE || under->GetType() == OBJ_BACK_IMAGE) &&
        !under->FileExists() && under->PageFrame().PtInRect(point)) {
        const auto* image = static_cast<const CImageObject*>(under);
        m_tip->Point(QString::fromStdString(platform::cp949::ToUtf8(image->GetFilePath())),
                     QCursor::pos());
    } else {
        m_tip->Leave();
    }
    CTextObject* text = CurrentText();
    // When the pointer is over no object, the selection snaps. If this text lies on the anchor's
    // column at the pointer's height, it goes to that line's start or end depending on the side of
    // the anchor. Otherwise it goes to the first or last cell depending on whether the pointer is
    // above or below the anchor.
    if (m_textDragSelect && m_leftDown && text && !m_objectDrag) {
        CellPos pos;
        if (!under) {
            CPageObject* column = m_page->ObjectFromPoint(CPoint(m_anchor.x, point.y));
            if (column == text) {
                const CPoint onColumn(m_anchor.x, point.y);
                pos = point.x < m_anchor.x ? text->LineStartFromPoint(onColumn)
                                           : text->LineEndFromPoint(onColumn);
            } else {
                pos = point.y < m_anchor.y ? text->GetCells().begin()
                                           : std::prev(text->GetCells().end());
            }
        } else {
            pos = text->CellFromPoint(point);
        }
        CellPos caret = text->GetCaret();
        // Sets the selection between the caret and the new cell, then moves the caret there.
        text->SetSelection(&caret, pos);
        text->SetCaret(pos);
    }
    UpdateCursor(point, modifiers);
    // The cursor is set before tracking runs, so during a drag the cursor follows UpdateCursor's
    // choice.
    if (m_track.mode) TrackTo(point, modifiers, false);
}

// Only a selected object with a non-empty frame changes the cursor; anywhere else, kind 0 restores
// the default. Handle codes 1 and 5, 2 and 6, 3 and 7, and 4 and 8 share a cursor kind. Code 9
// keeps its own cursor only over text in text mode; elsewhere it counts as the body.
void CVexalView::UpdateCursor(CPoint point, Qt::KeyboardModifiers modifiers) {
    int kind = 0;
    CPageObject* under = m_page ? m_page->ObjectFromPoint(point) : nullptr;
    if (under && under->TestFlags(OBJ_SELECTED) && !under->GetFrame().IsRectEmpty()) {
        int code = under->HitTestHandle(point);
        if (code == 9 && !(m_editMode == EDIT_TEXT && under->GetType() == OBJ_TEXT)) code = 0;
        switch (code) {
            case 1:
            case 5:
                kind = 7;
                break;
            case 2:
            case 6:
                kind = 6;
                break;
            case 3:
            case 7:
                kind = 8;
                break;
            case 4:
            case 8:
                kind = 5;
                break;
            case 9:
                kind = 4;
                break;
            default:
                // Over the body, kind 1 shows while hovering; with the left button down, kind 3
                // shows with Control and kind 2 otherwise.
                kind = m_leftDown ? (modifiers & Qt::ControlModifier ? 3 : 2) : 1;
                break;
        }
    }
    SetCursorKind(kind);
}

void CVexalView::SetCursorKind(int kind) {
    m_cursorKind = kind;
    // Kind 0 unsets the cursor so the viewport inherits its parent's cursor.
    if (kind == 0) {
        viewport()->unsetCursor();
    } else {
        viewport()->setCursor(ViewCursor(kind));
    }
}
