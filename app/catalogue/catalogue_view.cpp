/*
 * Draws the active catalogue's items in a scrolled grid or list and turns mouse, menu, clipboard
 * and drag-and-drop input into edits. Every position comes from a CatalogueGeometry rebuilt on
 * each query from the look, the view mode, the viewport size, the item count and the scroll value,
 * so RecalcLayout only has to refresh the scroll bar. Each edit runs through the manager's
 * RunTransaction with a lambda on the catalogue, and the view then updates its layout and
 * selection. Renaming uses one of two hidden name editors on the viewport, whose NameEditEnd
 * signal feeds OnNameEditEnd. Icons are cached per item pointer.
 */
#include "app/catalogue/catalogue_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include "app/catalogue/cat_manager.h"
#include "app/catalogue/catalogue_icons.h"
#include "app/catalogue/catalogue_look.h"
#include "app/catalogue/catalogue_mime.h"
#include "app/catalogue/catalogue_status_texts.h"
#include "catalogue/catalogue.h"
#include "platform/cp949.h"

using catalogue::CCatalogue;
using catalogue::CCatalogueOb;

namespace {

// Names are stored in code page 949, and Qt needs UTF-8.
QString NameText(const CCatalogueOb& item) {
    return QString::fromStdString(platform::cp949::ToUtf8(item.GetName()));
}

// A 1-pixel 3-D rectangle: `topLeft` on the top and left edges.
void Frame3d(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    // Draws on the rectangle's own edge pixels; paintEvent swaps the two colours to make the inner
    // frame sunken and the outer one raised.
    p.setPen(topLeft);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(bottomRight);
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

}  // namespace

CCatNameEdit::CCatNameEdit(bool multiLine, QWidget* parent) : QPlainTextEdit(parent) {
    // Only the multi-line editor wraps at the widget width; the single-line one, used in view mode
    // 2, does not wrap.
    setLineWrapMode(multiLine ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Box);
    // Starts hidden; Begin shows it, and focusOutEvent and EndRename use visibility to tell
    // whether an edit is in progress.
    hide();
}

void CCatNameEdit::Begin(const QString& name, const QRect& where) {
    setGeometry(where);
    setPlainText(name);
    selectAll();
    ensureCursorVisible();
    // Cleared at each start, so an earlier Esc does not cancel this edit.
    m_cancelled = false;
    show();
    raise();
    setFocus(Qt::MouseFocusReason);
}

bool CCatNameEdit::event(QEvent* e) {
    // Keys go to the editor, not to the main window's shortcuts.
    if (e->type() == QEvent::ShortcutOverride) {
        // Accepting ShortcutOverride makes Qt deliver the key here as an ordinary key press
        // instead of triggering the shortcut.
        e->accept();
        return true;
    }
    return QPlainTextEdit::event(e);
}

void CCatNameEdit::keyPressEvent(QKeyEvent* e) {
    const bool plain = (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                          Qt::AltModifier)) == 0;
    if (e->key() == Qt::Key_Escape) {
        // Both Esc and Enter end the edit by moving focus to the view, so focusOutEvent hides the
        // editor and emits the signal in either case.
        m_cancelled = true;
        parentWidget()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Enter with a modifier reaches QPlainTextEdit and is handled as an ordinary key.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && plain) {
        parentWidget()->setFocus(Qt::OtherFocusReason);
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void CCatNameEdit::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    // Hiding a focused widget moves the focus and re-enters here; the visibility check and hiding
    // before the emit keep it to one signal per edit.
    if (!isVisible()) return;
    const bool cancelled = m_cancelled;
    m_cancelled = false;
    hide();
    emit NameEditEnd(toPlainText(), cancelled);
}

CCatalogueView::CCatalogueView(CCatManager* manager, CatalogueLook* look, QWidget* parent)
    : QAbstractScrollArea(parent), m_manager(manager), m_look(look) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setFocusPolicy(Qt::ClickFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_itemFont = QFont(m_look->itemFontFace);
    // itemFontSize is in tenths of a point: 90 gives 9.0 pt.
    m_itemFont.setPointSizeF(m_look->itemFontSize / 10.0);
    m_lineHeight = QFontMetrics(m_itemFont).height();
    ApplyLineHeight(*m_look, m_lineHeight);
    m_viewMode = m_look->initialMode;
    m_multiEdit = new CCatNameEdit(true, viewport());
    m_singleEdit = new CCatNameEdit(false, viewport());
    // Both editors draw with the item font and end in the same slot.
    for (CCatNameEdit* edit : {m_multiEdit, m_singleEdit}) {
        edit->setFont(m_itemFont);
        connect(edit, &CCatNameEdit::NameEditEnd, this, &CCatalogueView::OnNameEditEnd);
    }
}

CCatalogueView::~CCatalogueView() = default;

void CCatalogueView::SetCatalogue(CCatalogue* cat) {
    // Any open rename ends first, while m_catalogue and the selection still refer to the catalogue
    // being renamed.
    EndRename();
    m_catalogue = cat;
    m_selection = m_lastSelected = -1;
    // The cache is keyed by item pointers, so it is emptied along with the catalogue those items
    // belong to.
    m_icons.clear();
    RecalcLayout();
    viewport()->update();
}

// Rebuilt on every call; with no catalogue the item count is 0.
CatalogueGeometry CCatalogueView::Geometry() const {
    return CatalogueGeometry::Make(*m_look, m_viewMode, m_lineHeight, viewport()->width(),
                                   viewport()->height(), m_catalogue ? m_catalogue->GetCount() : 0,
                                   verticalScrollBar()->value());
}

void CCatalogueView::RecalcLayout() {
    const CatalogueGeometry g = Geometry();
    verticalScrollBar()->setRange(0, g.ScrollRange());
    // Both steps are at least 1, even for an empty or collapsed viewport.
    verticalScrollBar()->setPageStep(std::max(1, viewport()->height()));
    verticalScrollBar()->setSingleStep(std::max(1, g.cellHeight));
}

// A linear scan that returns the first item whose part rectangle holds the point, or -1;
// paintEvent uses part 0 as the cell, 1 as the icon box and 2 as the name area.
int CCatalogueView::HitTestItem(int x, int y, int part) const {
    if (!m_catalogue) return -1;
    const CatalogueGeometry g = Geometry();
    for (int i = 0; i < m_catalogue->GetCount(); ++i)
        if (g.ItemRect(i, part).contains(x, y)) return i;
    return -1;
}

void CCatalogueView::Select(int index) {
    // An index at or past the count becomes -1, meaning no selection.
    if (!m_catalogue || index >= m_catalogue->GetCount()) index = -1;
    m_previousSelection = m_selection;
    m_selection = index;
    if (index >= 0) {
        m_lastSelected = index;
        const QRect cell = ItemRect(index, 0);
        QScrollBar* bar = verticalScrollBar();
        // Scrolls as little as needed: first so that the cell's bottom fits, then, with the
        // rectangle read again, so that its top is not above the viewport. With viewport height
        // 100, a cell bottom of 130 and value 0, the value becomes 31 and the bottom lands at 99.
        if (cell.bottom() >= viewport()->height())
            bar->setValue(bar->value() + cell.bottom() - viewport()->height() + 1);
        const QRect again = ItemRect(index, 0);
        if (again.top() < 0) bar->setValue(bar->value() + again.top());
    }
    viewport()->update();
}

void CCatalogueView::EndRename() {
    // Moving focus to the view makes the visible editor's focusOutEvent hide it and emit
    // NameEditEnd.
    if (m_multiEdit->isVisible() || m_singleEdit->isVisible()) setFocus(Qt::OtherFocusReason);
    // Without a focus change (the window not active) the editor ends here.
    for (CCatNameEdit* edit : {m_multiEdit, m_singleEdit})
        if (edit->isVisible()) {
            const bool cancelled = edit->IsCancelled();
            edit->hide();
            OnNameEditEnd(edit->toPlainText(), cancelled);
        }
}

void CCatalogueView::OnNameEditEnd(const QString& text, bool cancelled) {
    // Applies to the selected item; mousePressEvent takes focus before it selects, so the
    // selection still names the edited item.
    if (cancelled || !m_catalogue || m_selection < 0) return;
    const int index = m_selection;
    // Trims surrounding white space; text that code page 949 cannot hold keeps the old name.
    const std::string name = platform::cp949::FromUtf8(text.trimmed().toStdString())
                                 .value_or(m_catalogue->GetItem(index)->GetName());
    // The lambda returns true to commit, and it looks the item up again in the catalogue the
    // transaction passes in.
    m_manager->RunTransaction([&](CCatalogue& cat) {
        if (CCatalogueOb* item = cat.GetItem(index)) item->SetName(name);
        return true;
    });
    viewport()->update();
}

void CCatalogueView::StartRename(int index) {
    // Mode 2 shows single-line names, so it uses the non-wrapping editor, placed over the name
    // area.
    CCatNameEdit* edit = m_viewMode == 2 ? m_singleEdit : m_multiEdit;
    edit->Begin(NameText(*m_catalogue->GetItem(index)), ItemRect(index, 2));
}

const QImage& CCatalogueView::IconOf(const CCatalogueOb& item, int size) {
    // A new entry starts with null pointers and size 0. The image is rebuilt when the item's
    // colour or mask image pointer changes or another size is asked for; changes inside the same
    // image are not seen. The reference lives in the hash and may move on a later insertion, so
    // callers use it before the next call or copy it, as StartDrag does.
    CachedIcon& cached = m_icons[&item];
    if (cached.colour != item.ColorImagePtr() || cached.mask != item.MaskImagePtr() ||
        cached.size != size) {
        cached = {item.ColorImagePtr(), item.MaskImagePtr(), size, ItemIconImage(item, size)};
    }
    return cached.image;
}

void CCatalogueView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), m_look->background.color);
    if (!m_catalogue) return;
    p.setFont(m_itemFont);
    const CatalogueGeometry g = Geometry();
    const QFontMetrics metrics(m_itemFont);
    const auto measure = [&](const QString& s) { return metrics.horizontalAdvance(s); };
    const int lines = m_viewMode == 2 ? 1 : m_look->nameLines;
    for (int i = 0; i < m_catalogue->GetCount(); ++i) {
        const QRect cell = g.ItemRect(i, 0);
        // Skips cells wholly above or below the viewport; Geometry has already applied the scroll
        // value.
        if (cell.bottom() < 0 || cell.top() >= viewport()->height()) continue;
        const CCatalogueOb& item = *m_catalogue->GetItem(i);
        // The selection shows only while the view has focus, which is why the focus events
        // repaint.
        const bool selected = i == m_selection && hasFocus();
        // Mode 2 draws no icon box and mode 1 no name; modes 0 and 3 draw both.
        if (m_viewMode != 2) {
            const QRect box = g.ItemRect(i, 1);
            if (selected) {
                p.fillRect(box, m_look->selection.color);
            } else if (m_look->iconFrame > 0) {
                p.fillRect(box, m_look->face.color);
                // The outer frame is raised on the box edge, and the inner one is sunken and set
                // in by iconFrame - 1 pixels; with iconFrame 1 both fall on the same pixels and
                // the outer, drawn last, shows.
                const int inset = m_look->iconFrame - 1;
                Frame3d(p, box.adjusted(inset, inset, -inset, -inset), m_look->darkEdge.color,
                        m_look->brightEdge.color);
                Frame3d(p, box, m_look->brightEdge.color, m_look->darkEdge.color);
            }
            const int size = m_look->iconSize;
            const QImage& icon = IconOf(item, size);
            if (!icon.isNull())
                p.drawImage(box.center().x() + 1 - size / 2, box.center().y() + 1 - size / 2, icon);
        }
        if (m_viewMode == 1) continue;
        const QRect nameArea = g.ItemRect(i, 2);
        if (selected) p.fillRect(nameArea, m_look->selection.color);
        p.setPen(selected ? m_look->selectionText.color : m_look->text.color);
        const QString name = NameText(item);
        int start = 0;
        // Each NextNameLine call starts where the last one ended, with two pixels kept on each
        // side; the last allowed line is flagged, and drawing stops early when the name runs out.
        for (int j = 0; j < lines && start < name.size(); ++j) {
            const NameLine line =
                NextNameLine(name, start, nameArea.width() - 4, j == lines - 1, measure);
            start = line.next;
            const int y = nameArea.top() + j * m_lineHeight + 2;
            if (m_viewMode == 2) {
                p.drawText(QPoint(nameArea.left() + 2, y + metrics.ascent()), line.text);
            } else {
                // Centred on the area's middle less one pixel; mode 2 draws left-aligned instead.
                const int x = nameArea.left() + nameArea.width() / 2 - 1;
                p.drawText(QPoint(x - measure(line.text) / 2, y + metrics.ascent()), line.text);
            }
        }
    }
}

void CCatalogueView::resizeEvent(QResizeEvent* e) {
    // The editor's rectangle comes from the old size, so the edit ends before the layout changes.
    EndRename();
    QAbstractScrollArea::resizeEvent(e);
    RecalcLayout();
}

// Replaces Qt's viewport scrolling with a repaint, because Geometry reads the scroll value itself;
// an open editor would no longer sit over its name, so the edit ends.
void CCatalogueView::scrollContentsBy(int, int) {
    EndRename();
    viewport()->update();
}

void CCatalogueView::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
}

void CCatalogueView::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    viewport()->update();
}

void CCatalogueView::changeEvent(QEvent* e) {
    if (e->type() == QEvent::PaletteChange) {
        // Colours are read back into the look so that painting follows a palette change.
        m_look->ReadPalette(palette(), false);
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(e);
}

void CCatalogueView::mousePressEvent(QMouseEvent* e) {
    // Taking focus first ends any open rename, through the editor's loss of focus, before the
    // selection changes.
    setFocus(Qt::MouseFocusReason);
    const QPoint at = e->position().toPoint();
    // The icon box is tested before the name area, and mode 2 has no icon box; a miss on both
    // selects nothing.
    int hit = m_viewMode != 2 ? HitTestItem(at.x(), at.y(), 1) : -1;
    const int onName = m_viewMode != 1 ? HitTestItem(at.x(), at.y(), 2) : -1;
    if (hit < 0) hit = onName;
    // Taken before Select: the release starts a rename only on a second click on an already
    // selected item.
    m_wasSelected = hit >= 0 && hit == m_selection;
    Select(hit);
    m_pressed = hit;
    m_pressedOnName = hit >= 0 && hit == onName;
    m_pressPoint = at;
    // A right press selects, but it neither drags nor renames.
    if (e->button() == Qt::RightButton) m_pressed = -1;
}

void CCatalogueView::mouseMoveEvent(QMouseEvent* e) {
    if (m_pressed < 0 || !(e->buttons() & Qt::LeftButton)) return;
    // Measured as a Manhattan length: with a start distance of 10, a move of (6,5) starts the
    // drag.
    if ((e->position().toPoint() - m_pressPoint).manhattanLength() <
        QApplication::startDragDistance())
        return;
    const int index = m_pressed;
    // Cleared before the drag, so the release that ends it does not start a rename.
    m_pressed = -1;
    StartDrag(index);
}

void CCatalogueView::mouseReleaseEvent(QMouseEvent* e) {
    const int index = m_pressed;
    m_pressed = -1;
    if (index < 0 || e->button() != Qt::LeftButton) return;
    // Renaming: a second click on the name of the selected item of an editable catalogue.
    if (m_wasSelected && m_pressedOnName && !m_manager->IsLocked(-1)) StartRename(index);
}

void CCatalogueView::StartDrag(int index) {
    CCatalogueOb* item = m_catalogue ? m_catalogue->GetItem(index) : nullptr;
    if (!item) return;
    // exec runs a nested event loop until the drop; while it runs, m_dragSource marks the dragged
    // index, so a drop on this view becomes a move.
    auto* drag = new QDrag(this);
    drag->setMimeData(PrepareDataSource(*item));
    const QImage icon = IconOf(*item, m_look->iconSize);
    if (!icon.isNull()) drag->setPixmap(QPixmap::fromImage(icon));
    m_dragSource = index;
    drag->exec(Qt::CopyAction | Qt::MoveAction);
    m_dragSource = -1;
}

void CCatalogueView::contextMenuEvent(QContextMenuEvent* e) {
    QMenu menu(this);
    // Each action carries its command id in its data, which ShowCatalogueStatusTexts and the
    // dispatch below both read; only checked actions are made checkable.
    auto add = [&](QMenu* into, const QString& text, int id) {
        QAction* a = into->addAction(text);
        a->setData(id);
        a->setEnabled(IsCommandEnabled(id));
        if (IsCommandChecked(id)) {
            a->setCheckable(true);
            a->setChecked(true);
        }
    };
    add(&menu, tr("&Copy"), ID_CAT_COPY);
    add(&menu, tr("&Paste"), ID_CAT_PASTE);
    add(&menu, tr("&Remove"), ID_CAT_REMOVE);
    menu.addSeparator();
    QMenu* view = menu.addMenu(tr("&View"));
    add(view, tr("Icons &and Names"), ID_CAT_ICONS_NAMES);
    add(view, tr("&Icons Only"), ID_CAT_ICONS_ONLY);
    add(view, tr("&Names Only"), ID_CAT_NAMES_ONLY);
    QMenu* icon = menu.addMenu(tr("&Icon"));
    add(icon, tr("Change &Icon"), ID_CAT_CHANGE_ICON);
    add(icon, tr("&Edit Icon"), ID_CAT_EDIT_ICON);
    menu.addSeparator();
    // The manager fills its submenu before the status texts are attached, so its actions get tips
    // too.
    m_manager->AddCatalogueMenu(menu.addMenu(tr("Cata&logue")));
    ShowCatalogueStatusTexts(&menu);
    if (QAction* chosen = menu.exec(e->globalPos())) {
        const int id = chosen->data().toInt();
        // Ids from copy to edit icon are the view's own, except 60679 to 60681; those, like every
        // id outside the range, go to the manager.
        if (id >= ID_CAT_COPY && id <= ID_CAT_EDIT_ICON && id != 60679 && id != 60680 &&
            id != 60681)
            DoCommand(id);
        else
            m_manager->DoCommand(id);
    }
}

bool CCatalogueView::IsCommandEnabled(int id) const {
    // `locked` is taken from IsLocked(-1) for every command; the view-mode commands stay enabled
    // even with no catalogue.
    const bool selected = m_catalogue && m_selection >= 0;
    const bool locked = m_manager->IsLocked(-1);
    switch (id) {
    case ID_CAT_COPY: return selected;
    case ID_CAT_PASTE: {
        // Paste needs both the manager's acceptance and a form that ItemFromData can read.
        const QMimeData* data = QApplication::clipboard()->mimeData();
        return !locked && m_catalogue && m_manager->CanAcceptData(data) &&
               OffersInsertableData(data);
    }
    case ID_CAT_REMOVE:
    case ID_CAT_CHANGE_ICON: return !locked && selected;
    case ID_CAT_EDIT_ICON: return !locked && selected && m_manager->CanEditIcon();
    case ID_CAT_ICONS_NAMES:
    case ID_CAT_ICONS_ONLY:
    case ID_CAT_NAMES_ONLY:
    case ID_CAT_SINGLE_COLUMN: return true;
    default: return false;
    }
}

bool CCatalogueView::IsCommandChecked(int id) const {
    // Checked when the id's offset from ID_CAT_ICONS_NAMES equals the mode: mode 2 ticks
    // ID_CAT_NAMES_ONLY.
    return id >= ID_CAT_ICONS_NAMES && id <= ID_CAT_SINGLE_COLUMN &&
           id - ID_CAT_ICONS_NAMES == m_viewMode;
}

void CCatalogueView::SetViewMode(int mode) {
    EndRename();
    m_viewMode = mode;
    RecalcLayout();
    viewport()->update();
}

void CCatalogueView::DoCommand(int id) {
    // Checks enablement again, so a command that no longer applies does nothing.
    if (!IsCommandEnabled(id)) return;
    switch (id) {
    case ID_CAT_COPY:
        QApplication::clipboard()->setMimeData(
            PrepareDataSource(*m_catalogue->GetItem(m_selection)));
        break;
    case ID_CAT_PASTE:
        // Pasted items go at the end.
        InsertFromData(QApplication::clipboard()->mimeData(), m_catalogue->GetCount());
        break;
    case ID_CAT_REMOVE: {
        const int index = m_selection;
        // The layout is refreshed only when the transaction commits, but the selection is cleared
        // either way.
        if (m_manager->RunTransaction([&](CCatalogue& cat) {
                cat.RemoveItem(index);
                return true;
            }))
            RecalcLayout();
        Select(-1);
        break;
    }
    case ID_CAT_ICONS_NAMES:
    case ID_CAT_ICONS_ONLY:
    case ID_CAT_NAMES_ONLY:
    case ID_CAT_SINGLE_COLUMN: SetViewMode(id - ID_CAT_ICONS_NAMES); break;
    case ID_CAT_CHANGE_ICON: {
        const int index = m_selection;
        m_manager->RunTransaction([&](CCatalogue& cat) {
            // Commits only when ChangeItemIcon returns 0.
            return m_manager->ChangeItemIcon(cat, index, m_look->iconSize) == 0;
        });
        viewport()->update();
        break;
    }
    case ID_CAT_EDIT_ICON: {
        const int index = m_selection;
        m_manager->RunTransaction([&](CCatalogue& cat) {
            return m_manager->EditIcon(&cat, index, m_look->iconSize);
        });
        viewport()->update();
        break;
    }
    default: break;
    }
}

// Returns false when no item can be made, reporting the error only if there is one; returns true
// once an item exists, and selects it only if the transaction committed.
bool CCatalogueView::InsertFromData(const QMimeData* data, int index) {
    QString error;
    std::shared_ptr<CCatalogueOb> item = ItemFromData(data, m_look->iconSize, &error);
    if (!item) {
        if (!error.isEmpty()) m_manager->ReportError(error);
        return false;
    }
    const bool done = m_manager->RunTransaction([&](CCatalogue& cat) {
        cat.InsertItem(index, item);
        return true;
    });
    RecalcLayout();
    if (done) Select(index);
    viewport()->update();
    return true;
}

// Refuses with no catalogue, while locked, when the manager rejects the data, or when no readable
// form is offered; a drag from this view is a move, and anything else is a copy.
Qt::DropAction CCatalogueView::OnDragOver(const QMimeData* data) const {
    if (!m_catalogue || m_manager->IsLocked(-1) || !m_manager->CanAcceptData(data) ||
        !OffersInsertableData(data))
        return Qt::IgnoreAction;
    return m_dragSource >= 0 ? Qt::MoveAction : Qt::CopyAction;
}

bool CCatalogueView::OnDrop(const QMimeData* data, int x, int y) {
    if (OnDragOver(data) == Qt::IgnoreAction) return false;
    // The gap under the point; a drop from outside inserts a new item there.
    const int index = InsertIndexAt(x, y);
    if (m_dragSource < 0) return InsertFromData(data, index);
    const int from = m_dragSource;
    const bool done = m_manager->RunTransaction([&](CCatalogue& cat) {
        cat.MoveItem(index, from);
        return true;
    });
    RecalcLayout();
    // An item that came from before the gap ends one place lower: moving item 1 to gap 4 selects
    // 3.
    if (done) Select(from < index ? index - 1 : index);
    viewport()->update();
    return true;
}

void CCatalogueView::dragEnterEvent(QDragEnterEvent* e) {
    const Qt::DropAction action = OnDragOver(e->mimeData());
    // Accepts with the action OnDragOver chose, so the cursor shows a copy or a move.
    if (action == Qt::IgnoreAction) return e->ignore();
    e->setDropAction(action);
    e->accept();
}

void CCatalogueView::dragMoveEvent(QDragMoveEvent* e) {
    const Qt::DropAction action = OnDragOver(e->mimeData());
    if (action == Qt::IgnoreAction) return e->ignore();
    e->setDropAction(action);
    e->accept();
}

void CCatalogueView::dropEvent(QDropEvent* e) {
    // Taken before OnDrop changes the catalogue.
    const Qt::DropAction action = OnDragOver(e->mimeData());
    const QPoint at = e->position().toPoint();
    if (!OnDrop(e->mimeData(), at.x(), at.y())) return e->ignore();
    e->setDropAction(action);
    e->accept();
}
