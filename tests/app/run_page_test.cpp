// The run settings page: the active document's run shown from 1 and every change written
// back into the document, as far as the saved file.
#include "app/onair/run_page.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include "app/attributes/attr_sheet.h"
#include "app/frame/app_context.h"
#include "app/qt_application.h"
#include "app/view/vexal_view.h"
#include "devices/frame_geometry.h"
#include "model/vexal_doc.h"
#include "support/temp_folder.h"

namespace {

class RunPageTest : public ::testing::Test {
protected:
    // The view is made active before the page is built, because the page is expected to show the
    // active document's run as soon as it exists.
    void SetUp() override {
        TestApplication();
        SetFrameGeometry(720, 486, 0);
        for (int i = 0; i < 8; ++i) m_doc.GetPages().InsertNewPage(i);
        m_doc.GetRunSettings().start = 0;
        m_doc.GetRunSettings().end = 4;
        m_view = std::make_unique<CVexalView>(&m_doc);
        g_appContext.SetActiveView(m_view.get());
        m_page = std::make_unique<CRunPage>();
        m_page->show();
    }
    // The page is destroyed before the view, and the context's active view is cleared last, so the
    // context is not left holding a destroyed view.
    void TearDown() override {
        m_page.reset();
        m_view.reset();
        g_appContext.SetActiveView(nullptr);
    }
    // Types a number into the spin's edit as the operator does.
    void Type(int id, const QString& text) {
        // Selecting everything first makes the typed digits replace the old value instead of
        // adding to it. Return then commits the value the way an operator would.
        QSpinBox* spin = m_page->Spin(id);
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, text);
        QTest::keyClick(spin, Qt::Key_Return);
    }

    CVexalDoc m_doc;
    std::unique_ptr<CVexalView> m_view;
    std::unique_ptr<CRunPage> m_page;
};

// The fixture stores the run as start 0 and end 4 over eight pages, so the page shows 1 and 5. The
// start's maximum follows the end (5), the end's minimum follows the start (1), and the end's
// maximum is the page count (8).
TEST_F(RunPageTest, ShowsTheRunFromOne) {
    EXPECT_EQ(m_page->windowTitle(), QString::fromUtf8("송출"));
    EXPECT_EQ(m_page->Spin(ID_RUN_START)->value(), 1);
    EXPECT_EQ(m_page->Spin(ID_RUN_END)->value(), 5);
    EXPECT_EQ(m_page->Spin(ID_RUN_START)->maximum(), 5);
    EXPECT_EQ(m_page->Spin(ID_RUN_END)->minimum(), 1);
    EXPECT_EQ(m_page->Spin(ID_RUN_END)->maximum(), 8);
    EXPECT_EQ(m_page->Spin(ID_RUN_REPEAT)->value(), 1);
    EXPECT_EQ(m_page->Spin(ID_RUN_DELAY)->value(), 0);
    QComboBox* mode = m_page->ModeCombo();
    ASSERT_EQ(mode->count(), 6);
    EXPECT_EQ(mode->itemText(0), QString::fromUtf8("수동 (In/Out)"));
    EXPECT_EQ(mode->itemText(5), QString::fromUtf8("컷 (In)"));
    EXPECT_FALSE(m_doc.IsModified());  // showing stores nothing
}

// Typing 4 into the start stores 3, because the page adds 1 when it shows a value. It also raises
// the end's minimum to 4, so typing 2 into the end cannot put the end below the start. Typing 7
// into the start cannot put the start above the end, either in the spins or in the stored run.
TEST_F(RunPageTest, EndNeverBelowStartNorStartAboveEnd) {
    Type(ID_RUN_START, "4");
    EXPECT_EQ(m_doc.GetRunSettings().start, 3);
    EXPECT_EQ(m_page->Spin(ID_RUN_END)->minimum(), 4);
    Type(ID_RUN_END, "2");
    EXPECT_GE(m_page->Spin(ID_RUN_END)->value(), 4);
    EXPECT_GE(m_doc.GetRunSettings().end, m_doc.GetRunSettings().start);
    Type(ID_RUN_START, "7");
    EXPECT_LE(m_page->Spin(ID_RUN_START)->value(), m_page->Spin(ID_RUN_END)->value());
    EXPECT_LE(m_doc.GetRunSettings().start, m_doc.GetRunSettings().end);
}

TEST_F(RunPageTest, ChangesGoIntoTheSavedFile) {
    QComboBox* mode = m_page->ModeCombo();
    mode->setFocus();
    QTest::keyClick(mode, Qt::Key_Down);
    QTest::keyClick(mode, Qt::Key_Down);
    QTest::keyClick(mode, Qt::Key_Down);  // 자동 (In)
    Type(ID_RUN_START, "2");
    Type(ID_RUN_END, "7");
    Type(ID_RUN_REPEAT, "100");
    QSpinBox* delay = m_page->Spin(ID_RUN_DELAY);
    delay->setFocus();
    for (int i = 0; i < 3; ++i) QTest::keyClick(delay, Qt::Key_Up);  // its arrows

    const RunSettings& run = m_doc.GetRunSettings();
    EXPECT_EQ(run.mode, PLAY_AUTO_IN);
    EXPECT_EQ(run.start, 1);
    EXPECT_EQ(run.end, 6);
    EXPECT_EQ(run.repeat, 100);
    EXPECT_EQ(run.delay, 3);
    EXPECT_TRUE(m_doc.IsModified());

    // The run is written to a file and read back into a new document, then compared as a whole
    // RunSettings, so every field has to survive the save.
    TempFolder folder;
    const auto path = folder.Path() / "run.kvd";
    m_doc.WriteFile(path);
    CVexalDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(path));
    EXPECT_EQ(reread.GetRunSettings(), run);

    // Another document shows its own run.
    m_page->LoadFromDocument(reread);
    // The reread document stores 1 and 6, and the page shows them as 2 and 7. This proves the page
    // shows whichever document it is given, not only the active one.
    EXPECT_EQ(m_page->Spin(ID_RUN_START)->value(), 2);
    EXPECT_EQ(m_page->Spin(ID_RUN_END)->value(), 7);
    EXPECT_EQ(mode->currentIndex(), PLAY_AUTO_IN);
}

// Building the page in SetUp registers it with the context. A ninth page inserted at index 8
// reaches the page through UpdatePageCount, and the end is then expected to show 9 instead of 5.
TEST_F(RunPageTest, RegistersWithTheApplicationContextWhileItLives) {
    EXPECT_EQ(g_appContext.GetRunSettingsPage(), m_page.get());
    // A new page count reaches it through the context.
    m_doc.GetPages().InsertNewPage(8);
    g_appContext.UpdatePageCount();
    EXPECT_EQ(m_page->Spin(ID_RUN_END)->value(), 9);
    // Destroying the page takes it out of the context.
    m_page.reset();
    EXPECT_EQ(g_appContext.GetRunSettingsPage(), nullptr);
}

}  // namespace

namespace {

// Building the sheet creates the run page at tab kRunTab and registers it with the context, with
// no fixture involved.
TEST(RunPageInSheet, IsTheSheetsLastTab) {
    TestApplication();
    CAttrSheet sheet;
    CRunPage* page = sheet.RunPage();
    EXPECT_EQ(sheet.indexOf(page), CAttrSheet::kRunTab);
    EXPECT_EQ(sheet.tabText(CAttrSheet::kRunTab), QString::fromUtf8("송출"));
    EXPECT_EQ(g_appContext.GetRunSettingsPage(), page);
}

}  // namespace
