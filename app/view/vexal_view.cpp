#include "app/view/vexal_view.h"

#include <QFocusEvent>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "app/common/surface_blit.h"
#include "app/frame/app_context.h"
#include "devices/frame_geometry.h"
#include "model/page.h"
#include "model/vexal_doc.h"
#include "render/render_canvas.h"

namespace {
std::vector<CVexalView*>& AllViews() {
    static std::vector<CVexalView*> views;
    return views;
}
}  // namespace

CVexalView::CVexalView(CVexalDoc* doc, QWidget* parent)
    : QAbstractScrollArea(parent), m_doc(doc),
      m_canvas(std::make_unique<CRenderCanvas>(g_frameSize, g_canvasMargin)) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    AllViews().push_back(this);
    if (CPage* page = GetCurrentPage()) m_effect.CopyFrom(page->GetEffect());
    RenderPage();
}

CVexalView::~CVexalView() {
    auto& views = AllViews();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    if (g_appContext.GetActiveView() == this) g_appContext.SetActiveView(nullptr);
}

CPage* CVexalView::GetCurrentPage() const {
    if (!m_doc || m_currentPage < 0 || m_currentPage >= m_doc->GetPageCount()) return nullptr;
    return m_doc->GetPage(m_currentPage);
}

void CVexalView::SetCurrentPage(int n) {
    if (!m_doc || n < 0) return;
    if (n >= m_doc->GetPageCount()) {
        n = m_doc->GetPageCount();
        if (m_doc->IsOnAir() || !m_doc->GetPages().InsertNewPage(n)) return;
        m_doc->SetModifiedFlag(true);
    }
    m_currentPage = n;
    if (CPage* page = GetCurrentPage()) m_effect.CopyFrom(page->GetEffect());
    OnUpdate();
}

void CVexalView::OnUpdate() {
    RenderPage();
    viewport()->update();
}

void CVexalView::UpdateAllViewsOf(CVexalDoc* doc) {
    for (CVexalView* view : AllViews())
        if (view->m_doc == doc) view->OnUpdate();
}

void CVexalView::RenderPage() {
    CArgbSurface& image = m_canvas->GetImage(0);
    if (CPage* page = GetCurrentPage()) {
        page->Render(*m_canvas, RENDER_ALL);
    } else {
        image.FillRect(image.GetImageRect(), 0);
    }
    int x = 0, y = 0;
    m_display = SurfaceBlock(image, x, y, g_frameSize.cx, g_frameSize.cy, g_pageOrigin.x,
                             g_pageOrigin.y);
}

void CVexalView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    if (m_display.isNull()) return;
    // The frame keeps its aspect inside the window.
    QSize shown = m_display.size().scaled(viewport()->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((viewport()->width() - shown.width()) / 2,
                              (viewport()->height() - shown.height()) / 2),
                       shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_display);
}

void CVexalView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    viewport()->update();
}

void CVexalView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    g_appContext.SetActiveView(this);
}
