// A document and its editing view on an 800 x 600 frame shown at 1:1, driven as the operator
// would: mouse events on the viewport, keys and input-method events on the view.
#pragma once

#include <QApplication>
#include <QFrame>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "app/frame/app_context.h"
#include "app/qt_application.h"
#include "app/view/tracker_overlay.h"
#include "app/view/vexal_view.h"
#include "devices/frame_geometry.h"
#include "devices/options.h"
#include "devices/runtime_state.h"
#include "model/page.h"
#include "model/page_clipboard.h"
#include "model/shape_object.h"
#include "model/text_object.h"
#include "model/vexal_doc.h"
#include "support/text_cells.h"

// Fixture giving each test a fresh one-page document and a shown view on an 800 x 600 frame. The
// frame geometry and app context set in SetUp are put back in TearDown, which also empties the
// shared page clipboard.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        SetFrameGeometry(800, 600, 0);
        SetAppContext(&g_appContext);
        g_options.OffsetX = 10;
        g_options.OffsetY = 10;
        doc = std::make_unique<CVexalDoc>();
        doc->GetPages().InsertNewPage(0);
        view = MakeView(*doc);
    }
    void TearDown() override {
        // The view is reset before the document because it was built on a pointer to it.
        view.reset();
        g_appContext.SetActiveView(nullptr);
        doc.reset();
        // The page clipboard is global, so pages copied by one test would otherwise reach the
        // next.
        g_pageClipboard.DeletePages(0, g_pageClipboard.GetCount() - 1);
        SetAppContext(nullptr);
        SetFrameGeometry(720, 486, 0);
    }
    static std::unique_ptr<CVexalView> MakeView(CVexalDoc& d) {
        auto v = std::make_unique<CVexalView>(&d);
        // With no frame the viewport starts at the widget's origin, which the point mapping in
        // Mouse relies on.
        v->setFrameShape(QFrame::NoFrame);
        v->resize(800, 600);
        v->show();
        v->OnInitialUpdate();
        v->activateWindow();
        v->setFocus();
        // Pending show, activation and focus events are handled before the view is handed back.
        QApplication::processEvents();
        return v;
    }

    CPage& Page() { return *view->GetCurrentPage(); }
    // A placed shape with its frame at the page rectangle.
    CPageObject* AddShape(CRect r) {
        CPageObject* shape = Page().InsertShape(r.TopLeft());
        shape->SetFrame(CRect(0, 0, r.Width(), r.Height()));
        shape->SetFlags(OBJ_PLACED);
        // Bounds are recomputed after the frame and flags change, so later hit tests see the new
        // rectangle.
        shape->RecalcBounds();
        return shape;
    }
    int CountObjects() {
        int n = 0;
        // Counts objects across every layer of the current page, not just one.
        for (int l = 0; l < kLayerCount; ++l) n += static_cast<int>(Page().GetLayer(l).size());
        return n;
    }

    // Frame points are window points: the display shows the frame at 1:1 from (0, 0).
    void Mouse(QEvent::Type type, CPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods) {
        const QPointF local(p.x, p.y);
        QMouseEvent e(type, local, view->viewport()->mapToGlobal(local), button, buttons, mods);
        QApplication::sendEvent(view->viewport(), &e);
    }
    void Press(CPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
    }
    void Move(CPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, mods);
    }
    void Release(CPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
    }
    void Click(CPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Press(p, mods);
        Release(p, mods);
    }
    void Drag(CPoint from, CPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Press(from, mods);
        // A move to the midpoint gives the view some motion before the end point.
        Move(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), mods);
        Move(to, mods);
        Release(to, mods);
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        // The text argument is accepted but unused; the key's text comes from QTest.
        QTest::keyClick(view.get(), static_cast<Qt::Key>(key), mods);
        (void)text;
    }
    void Ime(const QString& preedit, const QString& commit = {}) {
        // The event has no attributes; the commit string is set only when given, so Ime(text)
        // alone just updates the preedit.
        QInputMethodEvent e(preedit, {});
        if (!commit.isEmpty()) e.setCommitString(commit);
        QApplication::sendEvent(view.get(), &e);
    }
    CTextObject* CurrentText() {
        CPageObject* o = Page().GetCurrentObject();
        // Returns null when nothing is current or the current object is not text.
        return o && o->GetType() == OBJ_TEXT ? static_cast<CTextObject*>(o) : nullptr;
    }
    static std::vector<uint16_t> Codes(const CTextObject& text) { return CellCodes(text); }

    std::unique_ptr<CVexalDoc> doc;
    std::unique_ptr<CVexalView> view;
};
