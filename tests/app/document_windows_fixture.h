// The program's main window over the output board of BoardOutputTest, with the page list,
// the on-air bar and the scripture link installed as the program installs them, and
// documents opened from files into real document windows.
#pragma once

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <vector>

#include "app/board_output_fixture.h"
#include "app/frame/app_context.h"
#include "app/frame/doc_manager.h"
#include "app/frame_fixture.h"
#include "app/onair/onair_install.h"
#include "app/onair/run_bar.h"
#include "app/pagelist/page_list_bar.h"
#include "app/pagelist/page_list_install.h"
#include "app/scripture/scripture_commands.h"
#include "app/startup/vexal_app.h"
#include "app/view/vexal_view.h"
#include "devices/frame_geometry.h"
#include "devices/runtime_state.h"
#include "devices/working_folders.h"
#include "model/page.h"
#include "model/vexal_doc.h"
#include "support/page_render.h"
#include "support/shape_page.h"

// Where each test page's rectangle lies, and a spot of the frame that no page fills.
constexpr CRect kPageShape(100, 80, 300, 200);
constexpr CPoint kEmptySpot(560, 440);

inline DWORD ShapeColour(int i) {
    return 0xFF000000u | ((40u + 20u * i) << 16) | ((220u - 15u * i) << 8) | (30u + 9u * i);
}

class DocumentWindowsTest : public BoardOutputTest {
protected:
    void SetUp() override {
        BoardOutputTest::SetUp();
        if (HasFatalFailure()) return;
        SetWorkingFolders(m_temp.Path());
        g_documentDir = g_textImportDir = m_temp.Path();
        SetUiKorean(true);
        m_frame = std::make_unique<CMainFrame>(m_recent);
        m_host = std::make_unique<CFrameDocumentHost>(*m_frame);
        m_pageList = InstallPageListBar(*m_frame, m_idle);
        m_runBar = InstallRunBar(*m_frame);
        InstallScriptureLink(*m_frame);
        m_frame->resize(1280, 900);
        m_frame->show();
        QApplication::setActiveWindow(m_frame.get());
        ASSERT_TRUE(m_runBar);
    }
    void TearDown() override {
        for (CVexalDoc* doc :
             m_frame ? m_frame->Documents().Documents() : std::vector<CVexalDoc*>{})
            doc->SetModifiedFlag(false);
        m_host.reset();
        m_frame.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        g_sysState.bLiveOutput = 0;
        ClearWorkingFolders();
        SetUiKorean(false);
        BoardOutputTest::TearDown();
    }

    // A document file of pages told apart by their rectangle's colour.
    std::filesystem::path WriteDocument(const std::string& name, const std::vector<DWORD>& colours,
                                        int pageType = PAGE_CUT) {
        CVexalDoc doc;
        CPageEffect effect;
        effect.type = pageType;
        for (DWORD colour : colours)
            doc.GetPages().InsertPageCopy(doc.GetPageCount(),
                                          *SolidShapePage(colour, kPageShape, effect));
        const std::filesystem::path path = m_temp.Path() / name;
        doc.WriteFile(path);
        return path;
    }
    // Opens the file in a window of its own, brought to the front; its view.
    CVexalView* Open(const std::filesystem::path& path) {
        if (!m_frame->OpenDocument(QString::fromStdString(path.string()))) return nullptr;
        CVexalView* view = nullptr;
        PumpUntil([&] {
            for (CVexalView* v : m_frame->findChildren<CVexalView*>())
                if (v->GetDocument() && v->GetDocument()->GetPathName() == path) view = v;
            return view != nullptr;
        });
        if (view) BringToFront(*view);
        return view;
    }
    // A click on the window's tab, as the operator switches documents.
    void BringToFront(CVexalView& view) {
        for (QMdiSubWindow* window : m_frame->MdiArea()->subWindowList())
            if (window->isAncestorOf(&view)) m_frame->MdiArea()->setActiveSubWindow(window);
        PumpUntil([&] { return g_appContext.GetActiveView() == &view && view.hasFocus(); });
    }
    // A click on the page list's slot of the page (scrolled into the list's window first).
    void ClickPageInList(int index) {
        QScrollBar* bar = m_pageList->GetScrollBar();
        if (index < m_pageList->GetFirstVisible() ||
            index >= m_pageList->GetFirstVisible() + m_pageList->GetVisibleCount())
            bar->setValue(index);
        const int slot = index - m_pageList->GetFirstVisible();
        ASSERT_GE(slot, 0);
        ASSERT_LT(slot, m_pageList->GetVisibleCount());
        QTest::mouseClick(m_pageList, Qt::LeftButton, {}, CPageListBar::HitBox(slot).center());
    }
    // A key of the menus' accelerators in the view, with the menus' states brought up to
    // date first as the program's idle time does.
    void Press(CVexalView& view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        m_frame->UpdateCommandUi();
        QTest::keyClick(&view, key, modifiers);
    }
    // Clicks in the view at a point of the frame.
    static void ClickFramePoint(CVexalView& view, CPoint point) {
        const DisplayLayout layout = view.GetDisplayLayout();
        const QPoint at(layout.offset.x + point.x * layout.size.cx / g_frameSize.cx,
                        layout.offset.y + point.y * layout.size.cy / g_frameSize.cy);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    void SnapOn() {
        m_runBar->UpdateCommands();
        QPushButton* button = m_runBar->Button(ID_RUN_SNAP_ON);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The colour of a page's rectangle as it renders.
    static DWORD ColourOf(const CPage& page) {
        const std::vector<uint32_t> frame = RenderedFrame(const_cast<CPage&>(page));
        const CPoint c = kPageShape.CenterPoint();
        return frame[static_cast<size_t>(c.y) * g_frameSize.cx + c.x];
    }
    static std::vector<DWORD> Colours(const CVexalDoc& doc) {
        std::vector<DWORD> colours;
        for (int i = 0; i < doc.GetPageCount(); ++i) colours.push_back(ColourOf(*doc.GetPage(i)));
        return colours;
    }
    std::pair<int, int> ListRange() const {
        return {m_pageList->GetSelFirst(), m_pageList->GetSelLast()};
    }
    QString PagePane() const { return m_frame->PaneText(CMainFrame::kPanePage); }

    IsolatedSettings m_settings;
    CRecentFileList m_recent;
    IdleWork m_idle;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CFrameDocumentHost> m_host;
    CPageListBar* m_pageList = nullptr;
    CRunBar* m_runBar = nullptr;
};
