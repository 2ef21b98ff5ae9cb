/*
 * Tests the idle machinery. CVexalApp::OnIdle runs its thumbnail, hand-over, page-list and backup
 * hooks once, in that order, when the count reaches 100, and skips the backup when AutoBackup is
 * zero. CIdleDriver calls its callback with counts rising from zero until the callback returns
 * false, and only input or posted events start a new phase.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "app/startup/idle_driver.h"
#include "app/qt_application.h"
#include "app/startup/vexal_app.h"
#include "devices/options.h"

namespace {

TEST(OnIdle, WorkRunsOnceAtCountOneHundredInItsOrder) {
    TestApplication();
    CVexalApp app;
    std::vector<std::string> done;
    app.Idle().updateThumbnail = [&] { done.push_back("thumbnail"); };
    app.Idle().handOverPlayoutPages = [&] { done.push_back("hand-over"); };
    app.Idle().refreshPageList = [&] { done.push_back("page list"); };
    app.Idle().backupActiveDocument = [&] { done.push_back("backup"); };
    // Counts 0 to 99 return true, asking for more idle calls, and run no work yet.
    for (int count = 0; count < 100; ++count) EXPECT_TRUE(app.OnIdle(count));
    EXPECT_TRUE(done.empty());
    EXPECT_FALSE(app.OnIdle(100));
    EXPECT_EQ(done, (std::vector<std::string>{"thumbnail", "hand-over", "page list", "backup"}));

    done.clear();
    const int autoBackup = g_options.AutoBackup;
    // With AutoBackup at zero the backup step drops out; the old value is put back at once so
    // later tests see it.
    g_options.AutoBackup = 0;
    EXPECT_FALSE(app.OnIdle(100));
    g_options.AutoBackup = autoBackup;
    EXPECT_EQ(done, (std::vector<std::string>{"thumbnail", "hand-over", "page list"}));
}

class IdleDriverTest : public ::testing::Test {
protected:
    // Idle returns false at count 100, which is what ends each driver phase.
    IdleDriverTest() : m_driver([this](int count) { return Idle(count); }) {}
    bool Idle(int count) {
        m_counts.push_back(count);
        if (count < 100) return true;
        ++m_work;
        return false;
    }
    bool RunPhase() {
        return ProcessEventsUntil([this] { return !m_driver.IsIdling(); });
    }

    QApplication& m_application = TestApplication();
    std::vector<int> m_counts;
    int m_work = 0;
    CIdleDriver m_driver;
};

TEST_F(IdleDriverTest, CountsUpFromZeroUntilTheWorkIsDone) {
    ASSERT_TRUE(RunPhase());
    // One phase is 101 calls, counts 0 through 100.
    ASSERT_EQ(m_counts.size(), 101u);
    for (int i = 0; i <= 100; ++i) EXPECT_EQ(m_counts[i], i);
    EXPECT_EQ(m_work, 1);
    // Nothing happens: no further idle work.
    for (int i = 0; i < 100; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(m_work, 1);
}

TEST_F(IdleDriverTest, InputAndPostedWorkStartANewPhaseTimersDoNot) {
    ASSERT_TRUE(RunPhase());
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(0);
    ProcessEventsUntil([&] { return ticks >= 5; });
    EXPECT_EQ(m_work, 1);

    QWidget widget;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // A key press counts as input, so a new phase starts at once.
    QCoreApplication::sendEvent(&widget, &key);
    EXPECT_TRUE(m_driver.IsIdling());
    ASSERT_TRUE(RunPhase());
    EXPECT_EQ(m_work, 2);

    QCoreApplication::postEvent(&widget, new QEvent(static_cast<QEvent::Type>(QEvent::User + 108)));
    EXPECT_TRUE(ProcessEventsUntil([this] { return m_work == 3; }));
    EXPECT_FALSE(m_driver.IsIdling());
    EXPECT_EQ(m_counts.back(), 100);
    // The last phase made 101 calls, so the entry 101 from the end is its count 0.
    EXPECT_EQ(m_counts[m_counts.size() - 101], 0);
}

}  // namespace
