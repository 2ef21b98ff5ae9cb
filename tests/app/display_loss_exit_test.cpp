// The display-loss exit knows the messages of a lost display and leaves every other message
// to the handler before it. (The end itself: tests/integration/lost_display_test.cpp.)
#include <gtest/gtest.h>

#include <QStringList>

#include "app/qt_application.h"
#include "app/startup/display_loss_exit.h"

namespace {

// Messages that reach Record, the handler installed before the exit.
QStringList g_seen;

void Record(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_seen << message;
}

TEST(DisplayLossExit, KnowsTheMessagesOfALostDisplay) {
    for (const char* text : {"The X11 connection broke (error 1). Did the X11 server die?",
                             "The X11 connection broke: I/O error (code 1)",
                             "The Wayland connection broke. Did the Wayland compositor die?"})
        EXPECT_TRUE(CDisplayLossExit::SaysDisplayLost(QString::fromLatin1(text))) << text;
    // Rejected: an X error that is not a lost connection, the empty message, and the closing
    // question on its own.
    for (const char* text :
         {"QXcbConnection: XCB error: 3 (BadWindow)", "", "Did the X11 server die?"})
        EXPECT_FALSE(CDisplayLossExit::SaysDisplayLost(QString::fromLatin1(text))) << text;
}

TEST(DisplayLossExit, PassesOtherMessagesOnAndPutsTheHandlerBefore) {
    TestApplication();
    g_seen.clear();
    // Record is installed first; the returned handler is put back at the end.
    const QtMessageHandler before = qInstallMessageHandler(Record);
    bool released = false;
    {
        // The callback marks whether the exit released anything; an ordinary warning must not
        // trigger it.
        CDisplayLossExit exit([&released] { released = true; });
        qWarning("QXcbConnection: XCB error: 3 (BadWindow)");
    }
    // Once the exit is destroyed Record is the installed handler again, so the exit restored the
    // handler it replaced.
    EXPECT_EQ(qInstallMessageHandler(before), &Record);
    // The warning reached Record exactly once, passed on unchanged.
    EXPECT_EQ(g_seen, QStringList{QStringLiteral("QXcbConnection: XCB error: 3 (BadWindow)")});
    EXPECT_FALSE(released);
}

}  // namespace
