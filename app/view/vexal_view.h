// The editing view: one document's current page, scaled into the window.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <memory>

#include "model/page_effect.h"

class CPage;
class CRenderCanvas;
class CVexalDoc;
class IPageView;

class CVexalView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CVexalView(CVexalDoc* doc, QWidget* parent = nullptr);
    ~CVexalView() override;

    CVexalDoc* GetDocument() const { return m_doc; }
    int GetCurrentPageIndex() const { return m_currentPage; }
    // Null when the document has no pages.
    CPage* GetCurrentPage() const;
    // Makes page n current; one past the last appends a page there.
    void SetCurrentPage(int n);

    // The view's copy of the current page's transition record.
    const CPageEffect& GetViewEffect() const { return m_effect; }
    void SetViewEffect(const CPageEffect& effect) { m_effect.CopyFrom(effect); }

    // The canvas the current page is rendered into.
    CRenderCanvas& GetCanvas() { return *m_canvas; }
    // The view as the model sees it (null while the view does not take page callbacks).
    virtual IPageView* AsPageView() { return nullptr; }

    // Renders the current page again and repaints.
    void OnUpdate();
    // Every view of the document renders again.
    static void UpdateAllViewsOf(CVexalDoc* doc);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void RenderPage();

    CVexalDoc* m_doc;
    int m_currentPage = 0;
    CPageEffect m_effect;
    std::unique_ptr<CRenderCanvas> m_canvas;
    QImage m_display;  // the frame as the window shows it
};
