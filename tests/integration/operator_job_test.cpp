// An operator's whole job in the program, on one simulated overlay board: compose a page of
// Korean and Latin text with a border, add a second page that crawls, save, close, open the
// document again, load it for playout and take both pages, looking at the board after each
// take. Everything goes through the program's own windows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <thread>

#include "app/frame/app_context.h"
#include "app/frame/command_ids.h"
#include "app/frame/doc_manager.h"
#include "app/frame/main_frame.h"
#include "app/onair/run_bar.h"
#include "app/onair_events.h"
#include "app/startup/program_globals.h"
#include "app/view/vexal_view.h"
#include "app/view/view_commands.h"
#include "integration/program_fixture.h"
#include "devices/frame_geometry.h"
#include "model/char_cell.h"
#include "model/page.h"
#include "model/page_object.h"
#include "model/text_object.h"
#include "model/vexal_doc.h"
#include "platform/drivers/sim_config.h"
#include "platform/drivers/sim_driver.h"
#include "playout/playback.h"
#include "render/char_attr.h"
#include "render/render_canvas.h"
#include "support/page_render.h"
#include "support/temp_folder.h"

namespace {

class OperatorJob : public ProgramOnSimBoard {
protected:
    // The frame the board shows, once two more fields have gone out.
    std::vector<uint32_t> OnAir() {
        auto sim = drv::SimOverlayBoardAt(0);
        const uint64_t field = sim->FieldCount();
        PumpUntil([&] { return sim->FieldCount() >= field + 2; });
        return sim->Snapshot().pixels;
    }
    static size_t Lit(const std::vector<uint32_t>& frame) {
        size_t n = 0;
        for (uint32_t p : frame) n += p != 0;
        return n;
    }

};

// Clicks in the view at a point of the frame (the view shows the frame scaled).
void ClickFramePoint(CVexalView& view, QPoint framePoint) {
    QWidget* port = view.viewport();
    const QPoint at(framePoint.x() * port->width() / std::max(1, g_frameSize.cx),
                    framePoint.y() * port->height() / std::max(1, g_frameSize.cy));
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, at);
}

// The document window brought to the front, as a click on its title does.
void BringToFront(CMainFrame& frame, CVexalView& view) {
    frame.activateWindow();
    for (QMdiSubWindow* window : frame.MdiArea()->subWindowList())
        if (window->isAncestorOf(&view)) frame.MdiArea()->setActiveSubWindow(window);
    QCoreApplication::processEvents();
}

CTextObject* FirstText(CPage& page) {
    for (int layer = 0; layer < kLayerCount; ++layer)
        for (CPageObject* object : page.GetLayer(layer))
            if (object->GetType() == OBJ_TEXT) return static_cast<CTextObject*>(object);
    return nullptr;
}

TEST_F(OperatorJob, ComposeSaveReopenAndTakeBothPages) {
    ModalAnswers answers;
    const std::filesystem::path saved = m_home.Path() / "Documents" / "news.kvd";
    answers.saveAs = QString::fromStdString(saved.string());
    CProgramGlobals globals;
    CVexalApp& app = globals.App();
    ASSERT_TRUE(app.InitInstance(CCommandLineInfo{}));
    EXPECT_EQ(answers.boardDialogs, 1);
    ASSERT_EQ(g_sysState.nDeviceKind, 1);  // the board is the output
    auto* frame = static_cast<CMainFrame*>(app.MainWindow());
    QDockWidget* onAirDock = frame->Bar(BarKind::OnAir);
    ASSERT_TRUE(onAirDock);
    auto* bar = dynamic_cast<CRunBar*>(onAirDock->widget());
    ASSERT_TRUE(bar);
    ReportRecorder reports;
    bar->SetForwardWindow(&reports);

    // Page 1: Latin and Korean text.
    CVexalView* view = frame->ActiveView();
    ASSERT_TRUE(view);
    view->resize(720, 486);
    CVexalDoc* doc = view->GetDocument();
    if (doc->GetPageCount() == 0) {
        ASSERT_TRUE(view->DoCommand(viewcmd::kNewPage));
    }
    ASSERT_EQ(doc->GetPageCount(), 1);
    ASSERT_TRUE(view->DoCommand(viewcmd::kTextMode));
    ClickFramePoint(*view, QPoint(120, 200));
    QTest::keyClicks(view, "Tovik ");
    QInputMethodEvent hangul;
    hangul.setCommitString(QString::fromUtf8("자막 뉴스"));
    QCoreApplication::sendEvent(view, &hangul);
    CTextObject* text = FirstText(*doc->GetPage(0));
    ASSERT_TRUE(text);

    // Its border: the whole text selected, the attribute window's border width raised.
    ASSERT_TRUE(view->DoCommand(viewcmd::kSelectMode));
    const CRect box = text->PageFrame();
    ClickFramePoint(*view, QPoint(box.CenterPoint().x, box.CenterPoint().y));
    QSlider* border = frame->findChild<QSlider*>(QStringLiteral("40009"));
    ASSERT_TRUE(border);
    border->setFocus();
    for (int i = 0; i < 3; ++i) QTest::keyClick(border, Qt::Key_PageUp);
    QCoreApplication::processEvents();
    EXPECT_GT(border->value(), 0);

    // Page 2, past the last page: a crawl.
    ASSERT_TRUE(view->DoCommand(viewcmd::kNextPage));
    ASSERT_EQ(doc->GetPageCount(), 2);
    ASSERT_EQ(view->GetCurrentPageIndex(), 1);
    ASSERT_TRUE(view->DoCommand(viewcmd::kTextMode));
    ClickFramePoint(*view, QPoint(100, 240));
    QTest::keyClicks(view, "Crawl ");
    QInputMethodEvent more;
    more.setCommitString(QString::fromUtf8("흐르는 자막"));
    QCoreApplication::sendEvent(view, &more);
    QComboBox* pageType = frame->EffectCombo();
    ASSERT_TRUE(pageType);
    pageType->setFocus();
    QTest::keyClick(pageType, Qt::Key_Down);
    QTest::keyClick(pageType, Qt::Key_Down);
    EXPECT_TRUE(PumpUntil([&] { return doc->GetPage(1)->GetEffect().type == PAGE_CRAWL; }));

    // Save, close, open again.
    ASSERT_TRUE(frame->ExecuteCommand(cmd::kFileSave));
    ASSERT_TRUE(std::filesystem::exists(saved));
    BringToFront(*frame, *view);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::kFileClose));
    ASSERT_TRUE(PumpUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return frame->Documents().Documents().empty();
    }));
    ASSERT_TRUE(frame->OpenDocument(QString::fromStdString(saved.string())));
    // The reopened document's window.
    view = nullptr;
    PumpUntil([&] {
        for (CVexalView* v : frame->findChildren<CVexalView*>())
            if (v->GetDocument() && v->GetDocument()->GetPathName() == saved) view = v;
        return view != nullptr;
    });
    ASSERT_TRUE(view);
    BringToFront(*frame, *view);
    ClickFramePoint(*view, QPoint(700, 470));
    PumpUntil([&] { return g_appContext.GetActiveView() == view; }, std::chrono::seconds(5));
    ASSERT_EQ(g_appContext.GetActiveView(), view);
    doc = view->GetDocument();
    ASSERT_EQ(doc->GetPageCount(), 2);
    EXPECT_EQ(doc->GetPage(1)->GetEffect().type, PAGE_CRAWL);
    CTextObject* reread = FirstText(*doc->GetPage(0));
    ASSERT_TRUE(reread);
    ASSERT_FALSE(reread->GetCells().empty());
    for (const auto& cell : reread->GetCells())  // every character has its border
        EXPECT_GT(cell.GetCharAttr()->m_nBorderWidth, 0);

    // Load for playout, take the first page: the board shows the page as it renders.
    bar->UpdateCommands();
    QTest::mouseClick(bar->Button(ID_RUN_PLAY), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return reports.Saw(PLAYOUT_PREPARED, 0); }));
    EXPECT_EQ(g_appContext.GetPlayDocument(), doc);
    ASSERT_TRUE(PumpUntil([&] { return bar->IsCommandEnabled(ID_RUN_PLAY); }));
    QTest::mouseClick(bar->Button(ID_RUN_PLAY), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return reports.Saw(PLAYOUT_TAKE_IN_DONE, 0); }));
    const std::vector<uint32_t> first = OnAir();
    const std::vector<uint32_t> firstRendered = RenderedFrame(*doc->GetPage(0));
    EXPECT_GT(Lit(firstRendered), 1000u);
    EXPECT_TRUE(first == firstRendered)
        << Lit(first) << " lit on air, " << Lit(firstRendered) << " in the render";

    // Take it out, then the crawl in: the text travels across the board and off again.
    ASSERT_TRUE(PumpUntil([&] { return bar->IsCommandEnabled(ID_RUN_PLAY); }));
    QTest::mouseClick(bar->Button(ID_RUN_PLAY), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return reports.Saw(PLAYOUT_TAKE_OUT_DONE, 0); }));
    ASSERT_TRUE(PumpUntil([&] { return reports.Saw(PLAYOUT_PREPARED, 1); }));
    ASSERT_TRUE(PumpUntil([&] { return bar->IsCommandEnabled(ID_RUN_PLAY); }));
    QTest::mouseClick(bar->Button(ID_RUN_PLAY), Qt::LeftButton);
    std::vector<std::vector<uint32_t>> crawl;
    ASSERT_TRUE(PumpUntil(
        [&] {
            std::vector<uint32_t> shot = OnAir();
            if (Lit(shot) > 0 && (crawl.empty() || crawl.back() != shot)) crawl.push_back(shot);
            return reports.Saw(PLAYOUT_TAKE_IN_DONE, 1);
        },
        std::chrono::seconds(120)));
    EXPECT_GE(crawl.size(), 5u);  // it moved
    // The crawl's text runs along the rows where the page has it.
    const std::vector<uint32_t> secondRendered = RenderedFrame(*doc->GetPage(1));
    int top = g_frameSize.cy, bottom = -1;
    for (int y = 0; y < g_frameSize.cy; ++y)
        for (int x = 0; x < g_frameSize.cx; ++x)
            if (secondRendered[static_cast<size_t>(y) * g_frameSize.cx + x]) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_LE(top, bottom);
    for (const auto& shot : crawl)
        for (int y = 0; y < g_frameSize.cy; ++y)
            for (int x = 0; x < g_frameSize.cx; ++x)
                if (shot[static_cast<size_t>(y) * g_frameSize.cx + x]) {
                    ASSERT_GE(y, top);
                    ASSERT_LE(y, bottom);
                }

    QTest::mouseClick(bar->Button(ID_RUN_STOP), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return !g_playback.HasPages(); }));
    EXPECT_EQ(g_appContext.GetPlayDocument(), nullptr);
    bar->SetForwardWindow(nullptr);
    doc->SetModifiedFlag(false);
    EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace
