// The editor's idle work on a real view and document: the thumbnail of the page being
// edited follows the typing, and a modified document is backed up after enough idle phases.
#include <fstream>
#include <iterator>

#include "app/startup/idle_work_install.h"
#include "app/startup/vexal_app.h"
#include "render/page_thumbnail.h"
#include "support/temp_folder.h"
#include "view_fixture.h"

namespace {

class IdleWorkTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        g_appContext.SetActiveView(view.get());
        InstallIdleWork(app.Idle());
    }
    void TearDown() override {
        g_options.AutoBackup = m_autoBackup;
        ViewTest::TearDown();
    }
    // One idle phase, as the idle driver runs it after a burst of input.
    void IdlePhase() {
        for (int count = 0; app.OnIdle(count); ++count) {
        }
    }
    int LitThumbnailPixels() {
        const CPageThumbnail& t = Page().GetThumbnail();
        int lit = 0;
        for (int i = 0; i < t.GetWidth() * t.GetHeight(); ++i) lit += t.GetPixels()[i] != 0;
        return lit;
    }

    CVexalApp app;
    const int m_autoBackup = g_options.AutoBackup;
};

TEST_F(IdleWorkTest, ThePageThumbnailFollowsTheTypingAtIdle) {
    IdlePhase();
    ASSERT_EQ(LitThumbnailPixels(), 0);
    view->DoCommand(viewcmd::kTextMode);
    Click(CPoint(200, 300));
    QTest::keyClicks(view.get(), "TOVIK");
    const int version = Page().GetThumbnail().GetVersion();
    IdlePhase();
    const int lit = LitThumbnailPixels();
    EXPECT_GT(lit, 20);
    EXPECT_NE(Page().GetThumbnail().GetVersion(), version);
    // More text lights more of the thumbnail; nothing typed, nothing changes.
    QTest::keyClicks(view.get(), "TOVIK");
    IdlePhase();
    EXPECT_GT(LitThumbnailPixels(), lit);
    const int settled = Page().GetThumbnail().GetVersion();
    IdlePhase();
    EXPECT_EQ(Page().GetThumbnail().GetVersion(), settled);
}

TEST_F(IdleWorkTest, AModifiedDocumentIsBackedUpAfterEnoughIdlePhases) {
    TempFolder temp;
    ASSERT_TRUE(doc->DoSave(temp.Path() / "news.kvd", true));
    g_options.AutoBackup = 1;
    view->DoCommand(viewcmd::kTextMode);
    Click(CPoint(200, 300));
    QTest::keyClicks(view.get(), "A");
    ASSERT_TRUE(doc->IsModified());
    for (int phase = 0; phase < CVexalDoc::kBackupIdleCalls; ++phase) IdlePhase();
    EXPECT_FALSE(std::filesystem::exists(doc->GetBackupPath()));
    IdlePhase();
    ASSERT_TRUE(std::filesystem::exists(doc->GetBackupPath()));
    std::ifstream in(doc->GetBackupPath(), std::ios::binary);
    const std::vector<uint8_t> backup{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(backup, doc->ToBytes());
    EXPECT_EQ(doc->GetBackupPath(), temp.Path() / "news.kvd.kvb");
    EXPECT_TRUE(doc->IsModified());  // a backup is no save
}

}  // namespace
