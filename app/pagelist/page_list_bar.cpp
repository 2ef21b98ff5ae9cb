/*
 * Draws the active document's pages as a scrolling column of 100-pixel slots. It turns presses,
 * wheel notches and the scroll bar into page selection and navigation, and takes the document and
 * view from the application context at each call. m_firstVisible and m_visibleCount map slots to
 * pages. OnResize derives the slot count from the height, and ScrollLimit keeps one empty slot
 * reachable after the last page. m_stamps holds the thumbnail version each slot was drawn with, so
 * RefreshThumbnails invalidates only changed slots; DrawSlot writes the stamp as it paints. The
 * selection is stored raw and clamped by its getters.
 */
#include "app/pagelist/page_list_bar.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <algorithm>

#include "app/frame/app_context.h"
#include "app/view/vexal_view.h"
#include "model/page.h"
#include "model/ui_language.h"
#include "model/vexal_doc.h"
#include "render/page_thumbnail.h"

namespace {

// The same colour frames selected slots and draws the current page's number.
const QColor kSelectedFrame(255, 224, 0);
const QColor kCurrentNumber(255, 224, 0);
const QColor kOtherNumber(0xE0, 0xE0, 0xE0);

// A 1-pixel frame just inside `r` (Windows rectangle, right and bottom exclusive).
void FrameRect(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    // rr and b are the last pixel column and row. The top and left lines stop one pixel short, so
    // the bottom-right colour owns both far corners.
    const int l = r.left(), t = r.top(), rr = r.left() + r.width() - 1, b = r.top() + r.height() - 1;
    p.setPen(topLeft);
    p.drawLine(l, t, rr - 1, t);
    p.drawLine(l, t, l, b - 1);
    p.setPen(bottomRight);
    p.drawLine(rr, t, rr, b);
    p.drawLine(l, b, rr, b);
}

}  // namespace

CPageListBar::CPageListBar(QWidget* parent)
    : QWidget(parent), m_scrollBar(new QScrollBar(Qt::Vertical, this)) {
    setObjectName(QStringLiteral("PageList"));
    setWindowTitle(QString::fromUtf8("페이지 리스트"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(kWidth, kMinFloatHeight);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);
    // The scroll bar is named by its numeric id; its initial geometry and page step hold only
    // until the first resize.
    m_scrollBar->setObjectName(QString::number(kScrollBarId));
    m_scrollBar->setGeometry(136, 5, 16, 896);
    m_scrollBar->setRange(0, 0);
    m_scrollBar->setPageStep(9);
    m_scrollBar->setValue(0);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &CPageListBar::OnScroll);
    resize(kWidth, kHeight);
    // Registration here is undone in the destructor, so the context and undo code never keep a
    // pointer to a destroyed bar.
    g_appContext.SetPageListBar(this);
    SetUndoRangeSource(this);
}

CPageListBar::~CPageListBar() {
    g_appContext.SetPageListBar(nullptr);
    // The undo source is cleared only if it still points at this bar, so a source set since then
    // is left alone.
    if (GetUndoRangeSource() == this) SetUndoRangeSource(nullptr);
}

bool CPageListBar::GetSelectedPageRange(int& first, int& last) const {
    const CVexalDoc* doc = g_appContext.GetActiveDocument();
    // When this returns false, first and last are left untouched.
    if (!doc || doc->GetPageCount() == 0) return false;
    first = GetSelFirst();
    last = GetSelLast();
    return true;
}

int CPageListBar::GetCurrentPageIndex() const {
    const CVexalView* view = g_appContext.GetActiveView();
    return view ? view->GetCurrentPageIndex() : -1;
}

QRect CPageListBar::SlotBox(int slot) {
    // For slot 2 this is (6,206) to (129,299) inclusive; painting and invalidation use it grown by
    // one pixel on each side.
    return QRect(QPoint(6, kSlotPitch * slot + 6), QPoint(129, kSlotPitch * slot + 99));
}

QRect CPageListBar::ThumbnailArea(int slot) {
    return QRect(8, kSlotPitch * slot + 8, CPageThumbnail::kSize.cx, CPageThumbnail::kSize.cy);
}

QRect CPageListBar::HitBox(int slot) {
    // The hit box is shifted one pixel up and left of the slot box: slot 2 answers from (5,205) to
    // (128,298).
    return QRect(QPoint(5, kSlotPitch * slot + 5), QPoint(128, kSlotPitch * slot + 98));
}

int CPageListBar::SlotCountForHeight(int height) {
    // For example, the default height 450 gives 447 / 100 = 4 slots.
    return std::clamp((height - 3) / kSlotPitch, 1, kMaxSlots);
}

int CPageListBar::PageOfSlot(int slot) const {
    const CVexalDoc* doc = g_appContext.GetActiveDocument();
    const int page = m_firstVisible + slot;
    // A slot past the last page, or any slot without a document, shows no page.
    return doc && page < doc->GetPageCount() ? page : -1;
}

int CPageListBar::GetSelFirst() const {
    const CVexalDoc* doc = g_appContext.GetActiveDocument();
    // A stale selection is pulled inside the pages: 8 with 5 pages becomes 4. Without a document
    // the result is 0.
    return doc ? std::clamp(m_selFirst, 0, std::max(doc->GetPageCount() - 1, 0)) : 0;
}

int CPageListBar::GetSelLast() const {
    const CVexalDoc* doc = g_appContext.GetActiveDocument();
    return doc ? std::clamp(m_selLast, 0, std::max(doc->GetPageCount() - 1, 0)) : 0;
}

int CPageListBar::ScrollLimit() const {
    // The scroll range runs to the page count, so the empty slot after the last page shows.
    const CVexalDoc* doc = g_appContext.GetActiveDocument();
    const int count = doc ? doc->GetPageCount() : 0;
    // With 10 pages and 4 slots the limit is 7: pages 7..9 then fill three slots and the fourth
    // stays empty.
    return std::max(0, count + 1 - m_visibleCount);
}

void CPageListBar::UpdateScrollBar() {
    // Signals are blocked so that setting the value does not call back into OnScroll.
    const QSignalBlocker block(m_scrollBar);
    m_scrollBar->setRange(0, ScrollLimit());
    m_scrollBar->setPageStep(m_visibleCount);
    m_scrollBar->setValue(m_firstVisible);
}

void CPageListBar::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The widget paints opaquely, so the dirty area is filled with the window colour before any
    // slot is drawn.
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    for (int i = 0; i < m_visibleCount; ++i) {
        // Only slots whose framed box meets the dirty region are redrawn.
        if (event->region().intersects(SlotBox(i).adjusted(-1, -1, 1, 1))) DrawSlot(painter, i);
    }
}

void CPageListBar::resizeEvent(QResizeEvent*) {
    OnResize(height());
}

void CPageListBar::mousePressEvent(QMouseEvent* event) {
    Press(event);
}

void CPageListBar::mouseDoubleClickEvent(QMouseEvent* event) {
    Press(event);
}

void CPageListBar::Press(QMouseEvent* event) {
    // Ignored presses go on to the parent widget.
    if (event->button() != Qt::LeftButton ||
        !HitSelect(event->position().toPoint(), event->modifiers().testFlag(Qt::ShiftModifier)))
        event->ignore();
}

void CPageListBar::wheelEvent(QWheelEvent* event) {
    // As over the view: the wheel with Shift or Ctrl does nothing.
    event->accept();
    // The event is accepted even when the modifiers make it do nothing, so it does not reach the
    // parent.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) return;
    OnWheel(event->angleDelta().y());
}

void CPageListBar::contextMenuEvent(QContextMenuEvent* event) {
    ShowContextMenu(event->globalPos());
}

int CPageListBar::SnapFloatHeight(int height) {
    if (height <= kMinFloatHeight) return kMinFloatHeight;
    // Heights snap down to whole slots: 380 gives 375 / 100 = 3, so the height becomes 305.
    // Anything at or below 105 stays 105.
    return std::clamp((height - 5) / kSlotPitch, 1, kMaxSlots) * kSlotPitch + 5;
}

void CPageListBar::OnResize(int height) {
    m_visibleCount = SlotCountForHeight(height);
    // At a height of 450 this gives 4 slots, a float height of 405 and a scroll bar 396 pixels
    // tall.
    m_floatHeight = m_visibleCount * kSlotPitch + 5;
    m_scrollBar->setGeometry(136, 5, 16, m_visibleCount * kSlotPitch - 4);
    UpdateScrollBar();
    update();
}

void CPageListBar::OnScroll(int position) {
    // The scroll position is clamped again because the page count may have changed since the range
    // was set.
    m_firstVisible = std::clamp(position, 0, ScrollLimit());
    RefreshThumbnails();
}

void CPageListBar::OnWheel(int delta) {
    // Wheel down (a delta of 0 or less) shows later pages, wheel up shows earlier ones; the step
    // is one slot whatever the delta's size.
    const int step = delta <= 0 ? 1 : -1;
    m_firstVisible = std::clamp(m_firstVisible + step, 0, ScrollLimit());
    // Blocked so the scroll bar's change does not run OnScroll, which would refresh the thumbnails
    // now.
    const QSignalBlocker block(m_scrollBar);
    m_scrollBar->setValue(m_firstVisible);
}

void CPageListBar::ShowPage(int index) {
    m_selFirst = m_selLast = index;
    const CVexalDoc* doc = g_appContext.GetActiveDocument();
    const int count = doc ? doc->GetPageCount() : 0;
    // With 10 pages, 4 slots and the first slot at 0, showing page 6 moves the first slot to 3, so
    // page 6 lands in the last slot.
    if (count > m_visibleCount) {
        if (index < m_firstVisible)
            m_firstVisible = index;
        else if (index >= m_firstVisible + m_visibleCount)
            m_firstVisible = index - m_visibleCount + 1;
    } else {
        // When every page fits, the list always starts at page 0.
        m_firstVisible = 0;
    }
    // The clamp also guards against an index past the pages.
    m_firstVisible = std::clamp(m_firstVisible, 0, ScrollLimit());
    update();
    UpdateScrollBar();
}

void CPageListBar::RefreshThumbnails() {
    const CVexalDoc* doc = g_appContext.GetActiveDocument();
    for (int i = 0; i < m_visibleCount; ++i) {
        const int page = PageOfSlot(i);
        // Empty slots count as version 0, the stamp DrawSlot writes for an empty slot.
        const int version = page >= 0 ? doc->GetPage(page)->GetThumbnail().GetVersion() : 0;
        // An empty slot is drawn once, when it loses its page.
        if (version == m_stamps[i] && !(page < 0 && m_stamps[i] != 0)) continue;
        m_stamps[i] = version;
        update(SlotBox(i).adjusted(-1, -1, 1, 1));
    }
}

bool CPageListBar::HitSelect(QPoint point, bool shift) {
    CVexalView* view = g_appContext.GetActiveView();
    const CVexalDoc* doc = g_appContext.GetActiveDocument();
    if (!view || !doc) return false;
    for (int i = 0; i < m_visibleCount; ++i) {
        if (!HitBox(i).contains(point)) continue;
        const int page = m_firstVisible + i;
        if (shift) {
            // An empty slot past the end marks the range up to the last page.
            const int clicked = std::min(page, std::max(doc->GetPageCount() - 1, 0));
            // The range runs between the clicked page and the view's current page, in either
            // order.
            const int current = view->GetCurrentPageIndex();
            m_selFirst = std::min(clicked, current);
            m_selLast = std::max(clicked, current);
            update();
        } else {
            // A slot at or past the end appends a page.
            g_appContext.GoToPage(std::min(page, doc->GetPageCount()));
        }
        return true;
    }
    return false;
}

void CPageListBar::DrawSlot(QPainter& painter, int slot) {
    const CVexalDoc* doc = g_appContext.GetActiveDocument();
    const int index = PageOfSlot(slot);
    const QRect box = SlotBox(slot);
    const QRect outer = box.adjusted(-1, -1, 1, 1);
    painter.fillRect(outer, palette().color(QPalette::Button));
    if (index < 0) {
        // A 0 stamp marks the slot as drawn empty, so RefreshThumbnails skips it until a page
        // fills it.
        m_stamps[slot] = 0;
        FrameRect(painter, outer, palette().color(QPalette::Light), palette().color(QPalette::Dark));
        return;
    }
    const CPage& page = *doc->GetPage(index);
    // The raw selection is tested, not the clamped one.
    const bool selected = index >= m_selFirst && index <= m_selLast;
    const QColor light = selected ? kSelectedFrame : palette().color(QPalette::Light);
    const QColor dark = selected ? kSelectedFrame : palette().color(QPalette::Dark);
    FrameRect(painter, outer, light, dark);
    // Two nested frames give a two-pixel border, yellow on both sides when selected, and raised
    // otherwise.
    FrameRect(painter, outer.adjusted(1, 1, -1, -1), light, dark);

    const CPageThumbnail& thumbnail = page.GetThumbnail();
    // The stamp records the thumbnail version that was actually drawn.
    m_stamps[slot] = thumbnail.GetVersion();
    // RGB555 cells, top row first.
    const QImage image(reinterpret_cast<const uchar*>(thumbnail.GetPixels()), thumbnail.GetWidth(),
                       thumbnail.GetHeight(), thumbnail.GetWidth() * 2, QImage::Format_RGB555);
    const QRect area = ThumbnailArea(slot);
    painter.drawImage(area.topLeft(), image);

    // A page missing any of its external files gets a large red question mark over its thumbnail.
    if (!page.HasAllExternalFiles()) {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(80);
        painter.setFont(font);
        painter.setPen(Qt::red);
        painter.drawText(box.adjusted(30, 10, -30, -10).translated(0, -5), Qt::AlignCenter,
                         QStringLiteral("?"));
    }

    const CVexalView* view = g_appContext.GetActiveView();
    const bool current = view && view->GetCurrentPageIndex() == index;
    const QString number = QString::number(index + 1);
    painter.setFont(font());
    const QRect text = area.adjusted(0, 0, -2, -1);
    painter.setPen(Qt::black);
    // The number is drawn in black and then in colour one pixel up and left, leaving a black
    // shadow. Only the current page's number is yellow.
    painter.drawText(text, Qt::AlignRight | Qt::AlignBottom, number);
    painter.setPen(current ? kCurrentNumber : kOtherNumber);
    painter.drawText(text.translated(-1, -1), Qt::AlignRight | Qt::AlignBottom, number);
}

void CPageListBar::ShowContextMenu(QPoint globalPos) {
    const bool korean = UiIsKorean();
    QMenu menu(QStringLiteral("PageList"), this);
    // Each entry emits pageCommand with its id instead of acting on the page itself.
    auto add = [&](int id, const char* english, const char* koreanText) {
        QAction* action = menu.addAction(QString::fromUtf8(korean ? koreanText : english));
        connect(action, &QAction::triggered, this, [this, id] { emit pageCommand(id); });
        return action;
    };
    add(ID_PAGE_CUT, "Cu&t Page", "페이지 잘라내기");
    add(ID_PAGE_COPY, "&Copy Page", "페이지 복사");
    QAction* paste = add(ID_PAGE_PASTE, "&Paste Page", "페이지 붙여넣기");
    // Paste stays disabled when no callback was set or the callback answers false.
    paste->setEnabled(m_pasteAvailable && m_pasteAvailable());
    // New Page is added only when the interface language is Korean.
    if (korean) add(ID_PAGE_NEW, "New Page", "새로운 페이지");
    menu.exec(globalPos);
}
