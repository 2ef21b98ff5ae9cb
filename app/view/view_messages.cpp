// What reaches the view from other windows: the attribute window's private messages, the
// context menu and fills dropped on objects.
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <span>

#include "app/common/clipboard_formats.h"
#include "app/common/private_message.h"
#include "app/frame/app_context.h"
#include "app/view/vexal_view.h"
#include "devices/runtime_state.h"
#include "model/clipboard_records.h"
#include "model/page.h"
#include "model/page_object.h"
#include "model/ui_language.h"
#include "model/vexal_doc.h"

namespace {

// A pane's record, sent as a value or as a pointer to the pane's own.
template <class T>
const T* RecordOf(const std::any& record) {
    // Tries the record as a value, then as a const pointer, then as a non-const pointer. Any other
    // type, or an empty std::any, yields nullptr, and each caller then skips its copy step.
    if (const T* value = std::any_cast<T>(&record)) return value;
    if (const T* const* pointer = std::any_cast<const T*>(&record)) return *pointer;
    if (T* const* pointer = std::any_cast<T*>(&record)) return *pointer;
    return nullptr;
}

QString FillMime() {
    // The clipboard formats are registered the first time this runs with cfColorSet still empty.
    // That string then serves as the MIME type for both drags and drops.
    if (cfColorSet.empty()) RegisterClipboardFormats();
    return QString::fromStdString(cfColorSet);
}

}  // namespace

// Each case copies the pane's record, if one came, into the view's own attribute object, then has
// the page apply it through an object command. Without a page, only the copy happens. ShowStatus
// runs after every message, including unknown ones.
void CVexalView::OnPrivateMessage(int message, intptr_t, intptr_t lParam,
                                  const std::any& record) {
    switch (message) {
        case WM_USER_EFFECT:
            if (const CPageEffect* effect = RecordOf<CPageEffect>(record)) {
                // The view keeps its own effect type; every other field is taken from the pane's
                // record.
                const int type = m_effect.type;
                m_effect.CopyFrom(*effect);
                m_effect.type = type;
            } else {
                // With no record, lParam is read as a page type and handed to the application
                // context.
                g_appContext.SetPageType(static_cast<int>(lParam));
            }
            if (m_page) m_page->SetEffect(m_effect);
            break;
        case WM_USER_CHAR_ATTR:
            if (const CCharAttr* attr = RecordOf<CCharAttr>(record)) m_charAttr->Assign(*attr);
            // lParam is passed on unchanged as the command's parameter.
            if (m_page) m_page->DoObjectCommand(CMD_CHAR_ATTR, lParam);
            break;
        case WM_USER_TEXT_FILL:
        case WM_USER_SHAPE_FILL: {
            // A fill arriving mid-drag makes the drag count as not started, so EndTracking applies
            // no move. The current object's frame is then invalidated so its old look gets
            // repainted.
            m_track.dragStarted = false;
            if (m_page)
                if (CPageObject* current = m_page->GetCurrentObject())
                    current->InvalidateOnView(current->GetFrame());
            // The text fill message updates the text fills and the shape fill message the shape
            // fills. Only the pane's first three colour sets are copied.
            CColorAttr& fills = message == WM_USER_TEXT_FILL ? *m_textFill : *m_shapeFill;
            if (const CColorAttr* pane = RecordOf<CColorAttr>(record))
                fills.SetAll(pane->GetColorSet(0), pane->GetColorSet(1), pane->GetColorSet(2));
            if (m_page)
                m_page->DoObjectCommand(message == WM_USER_TEXT_FILL ? CMD_TEXT_FILL : CMD_SHAPE_FILL);
            break;
        }
        case WM_USER_SHAPE_ATTR:
            if (const CShapeAttr* attr = RecordOf<CShapeAttr>(record)) m_shapeAttr->Assign(*attr);
            if (m_page) m_page->DoObjectCommand(CMD_SHAPE_ATTR);
            break;
        default:
            break;
    }
    ShowStatus();
}

void CVexalView::contextMenuEvent(QContextMenuEvent* event) {
    // Only a right press made while the left button was up opens the menu.
    if (!m_rightPress) return;
    // Clearing the flag here means each right press opens at most one menu.
    m_rightPress = false;
    using namespace viewcmd;
    struct Item {
        int id;
        const char* english;
        const char* korean;
    };
    // An entry with id 0 is a separator. Each entry holds both labels, and UiIsKorean picks one
    // each time the menu is built.
    static constexpr Item kItems[] = {
        {kUndo, "Undo", "실행 취소"},
        {kRedo, "Redo", "다시 실행"},
        {0, nullptr, nullptr},
        {kSelectMode, "Select Mode", "선택 모드"},
        {kTextMode, "Text Mode", "텍스트 모드"},
        {kShapeMode, "Shape Mode", "도형 모드"},
        {0, nullptr, nullptr},
        {kCut, "Cut", "잘라내기"},
        {kCopy, "Copy", "복사"},
        {kPaste, "Paste", "붙여넣기"},
        {kDelete, "Delete", "삭제"},
        {0, nullptr, nullptr},
        {kInsertImage, "Insert Image", "그림 삽입"},
        {kInsertBackImage, "Insert Background Image", "배경그림 삽입"},
        {kInsertClock, "Insert Clock/Timer", "시계/계수기 삽입"},
    };
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("EditView"));
    for (const Item& item : kItems) {
        if (!item.id) {
            menu.addSeparator();
            continue;
        }
        QAction* action =
            menu.addAction(QString::fromUtf8(UiIsKorean() ? item.korean : item.english));
        action->setData(item.id);
        action->setEnabled(IsCommandEnabled(item.id));
        // Only the three mode entries are checkable, and the check shows which mode is current.
        if (item.id == kSelectMode || item.id == kTextMode || item.id == kShapeMode) {
            action->setCheckable(true);
            action->setChecked(IsCommandChecked(item.id));
        }
    }
    // exec blocks until the menu closes. A dismissed menu returns null and runs no command;
    // otherwise the action's data holds the command id.
    if (QAction* chosen = menu.exec(event->globalPos())) DoCommand(chosen->data().toInt());
    event->accept();
}

void CVexalView::dragEnterEvent(QDragEnterEvent* event) {
    // Entry accepts any fill payload wherever it enters. Whether an object lies under the pointer
    // is decided per move.
    if (event->mimeData()->hasFormat(FillMime())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void CVexalView::dragMoveEvent(QDragMoveEvent* event) {
    const bool overObject =
        m_page && m_page->ObjectFromPoint(FramePoint(event->position().toPoint()));
    if (overObject && event->mimeData()->hasFormat(FillMime())) {
        // Forcing the copy action tells the source to keep its data.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CVexalView::dropEvent(QDropEvent* event) {
    if (DropData(event->position().toPoint(), event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

bool CVexalView::DropData(QPoint windowPoint, const QMimeData* data) {
    // Refuses the drop when there is no page, no data, or no fill format, and returns false so
    // dropEvent ignores the event.
    if (!m_page || !data || !data->hasFormat(FillMime())) return false;
    const CPoint point = FramePoint(windowPoint);
    // Drops that miss every object are refused.
    if (!m_page->ObjectFromPoint(point)) return false;
    ApplyDroppedFill(point, data->data(FillMime()));
    return true;
}

void CVexalView::ApplyDroppedFill(CPoint point, const QByteArray& bytes) {
    // A record that ReadColorSetRecord cannot read yields an empty result, and the function
    // returns without changing anything.
    const auto fill = ReadColorSetRecord(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                 static_cast<size_t>(bytes.size())));
    CPageObject* object = m_page ? m_page->ObjectFromPoint(point) : nullptr;
    if (!fill || !object || !m_doc) return;
    const int type = object->GetType();
    // Only these four object types get an undo step for a dropped fill.
    const bool undoable = type == OBJ_TEXT || type == OBJ_SHAPE || type == OBJ_CLOCK ||
                          type == OBJ_RESIDENT_CLOCK;
    // The flag is cleared before the command so that afterwards it tells whether the object really
    // changed. If it did not, the undo step just recorded is dropped, and a fill that changes
    // nothing leaves no step behind.
    g_sysState.bObjectChanged = 0;
    if (undoable) m_doc->RecordUndo(UNDO_EDIT, -1);
    object->DoCommand(CMD_FACE_FILL, PointerParam(&*fill));
    if (undoable && !g_sysState.bObjectChanged) m_doc->DropLastUndo();
    // When the drop lands on the current object, the matching fills and the attribute sheet are
    // kept in step. The first colour set is replaced and the other two are kept.
    if (object == m_page->GetCurrentObject()) {
        CColorAttr& fills = type == OBJ_SHAPE ? *m_shapeFill : *m_textFill;
        if (type == OBJ_SHAPE || object->IsTextFamily()) {
            fills.SetAll(*fill, fills.GetColorSet(1), fills.GetColorSet(2));
            RefreshAttributeSheet();
        }
    }
}
