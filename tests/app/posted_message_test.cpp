// A message posted from another thread, as the playout run posts its reports to the on-air bar.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <any>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/common/posted_call.h"
#include "app/common/private_message.h"
#include "app/qt_application.h"
#include "support/child_process.h"

#if defined(__SANITIZE_THREAD__)
#define TOVIK_TEST_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TOVIK_TEST_TSAN 1
#endif
#endif

namespace {

class Receiver : public QObject {
public:
    bool event(QEvent* event) override {
        if (CPrivateMessageEvent::MessageOf(event) != WM_USER_PLAYOUT) return QObject::event(event);
        auto* message = static_cast<CPrivateMessageEvent*>(event);
        wParam = message->wParam;
        record = std::any_cast<std::vector<int>>(message->record);
        if (watched) seen = *watched;
        got = true;
        return true;
    }
    bool got = false;
    intptr_t wParam = 0;
    std::vector<int> record;
    const int* watched = nullptr;  // read when the message is handled
    int seen = 0;
};

// Takes what is queued for the receiver until `done`, without the event loop's wake-up,
// which would order the threads by itself.
template <class Done>
void TakePosted(QObject* receiver, Done done) {
    for (int i = 0; i < 1000 && !done(); ++i) QCoreApplication::sendPostedEvents(receiver);
}

// The receiver gets what the thread wrote before posting, in the message and beside it.
// Under ThreadSanitizer (`make tsan`) this passes only if it is told the order Qt's event
// queue gives, which it cannot see.
TEST(PostedMessageTest, CarriesWhatTheThreadWroteBeforePosting) {
    TestApplication();
    Receiver receiver;
    int beside = 0;
    receiver.watched = &beside;
    std::atomic<bool> posted{false};
    std::thread poster([&] {
        beside = 5;
        PostPrivateMessage(&receiver, WM_USER_PLAYOUT, 7, 0, std::vector<int>{1, 2, 3});
        posted.store(true, std::memory_order_relaxed);  // no order of its own
    });
    while (!posted.load(std::memory_order_relaxed)) std::this_thread::yield();
    TakePosted(&receiver, [&] { return receiver.got; });
    poster.join();
    ASSERT_TRUE(receiver.got);
    EXPECT_EQ(receiver.wParam, 7);
    EXPECT_EQ(receiver.record, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(receiver.seen, 5);
}

class CallReceiver : public QObject {
public:
    bool event(QEvent* event) override { return RunPostedCall(event) || QObject::event(event); }
};

// A posted call runs on the receiver's thread when the receiver takes it, after what the
// posting thread wrote before posting it, and not before the receiver takes it.
TEST(PostedMessageTest, APostedCallRunsWhenTheReceiverTakesIt) {
    TestApplication();
    CallReceiver receiver;
    int beside = 0;
    std::vector<int> carried;
    bool ran = false;
    std::thread::id ranOn;
    std::atomic<bool> posted{false};
    std::thread poster([&] {
        beside = 9;
        std::vector<int> record{4, 5};
        PostCall(&receiver, [&, record] {
            carried = record;
            carried.push_back(beside);
            ranOn = std::this_thread::get_id();
            ran = true;
        });
        posted.store(true, std::memory_order_relaxed);  // no order of its own
    });
    while (!posted.load(std::memory_order_relaxed)) std::this_thread::yield();
    EXPECT_FALSE(ran);
    TakePosted(&receiver, [&] { return ran; });
    poster.join();
    ASSERT_TRUE(ran);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(carried, (std::vector<int>{4, 5, 9}));
}

// A call for a receiver that is gone never runs.
TEST(PostedMessageTest, APostedCallDiesWithItsReceiver) {
    TestApplication();
    bool ran = false;
    {
        CallReceiver receiver;
        EXPECT_TRUE(PostCall(&receiver, [&] { ran = true; }));
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(PostCall(nullptr, [&] { ran = true; }));
}

int g_planted = 0;  // written and read with nothing to order the two

class PlantedReader : public QWidget {
public:
    int seen = 0;

protected:
    void paintEvent(QPaintEvent*) override { seen = g_planted; }
};

// Run by the test below as a program of its own: another thread writes and then posts a
// message to someone else, and the GUI thread, before that message is handled, reads what
// was written in a repaint. Nothing orders the write before the read.
TEST(PostedMessageRaceHelper, DISABLED_ReadsInARepaintWhatAnotherThreadWrote) {
    TestApplication();
    PlantedReader reader;
    reader.resize(40, 30);
    reader.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&reader));
    QObject elsewhere;  // its message waits in the queue
    std::atomic<bool> written{false};
    std::thread writer([&] {
        g_planted = 42;
        PostPrivateMessage(&elsewhere, WM_USER_PLAYOUT, 1, 0);
        written.store(true, std::memory_order_relaxed);  // no order of its own
    });
    while (!written.load(std::memory_order_relaxed)) std::this_thread::yield();
    std::printf("repainting\n");
    std::fflush(stdout);
    reader.repaint();
    writer.join();
    std::printf("read %d\n", reader.seen);
    std::fflush(stdout);
}

// The order given to posted messages covers their handling only: a race of another thread's
// write with a read in a synchronous repaint is still reported.
TEST(PostedMessageTest, ARaceAcrossARepaintIsStillReported) {
#ifndef TOVIK_TEST_TSAN
    GTEST_SKIP() << "only a ThreadSanitizer build reports races";
#else
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The options and suppressions of `make tsan`, whatever this program runs with.
    const std::string suppressions =
        (std::filesystem::path(TOVIK_TEST_DATA_DIR).parent_path() / "tsan_suppressions.txt")
            .string();
    ChildProcess child(
        {self, "--gtest_filter=PostedMessageRaceHelper.*", "--gtest_also_run_disabled_tests"},
        {"QT_QPA_PLATFORM=offscreen",
         "TSAN_OPTIONS=suppressions=" + suppressions + " halt_on_error=1 exitcode=66"});
    const int status = child.Wait(std::chrono::minutes(5));
    const std::string output = child.Output();
    ASSERT_NE(output.find("repainting"), std::string::npos) << output;
    EXPECT_NE(output.find("ThreadSanitizer: data race"), std::string::npos) << output;
    EXPECT_NE(output.find("Location is global '(anonymous namespace)::g_planted'"),
              std::string::npos)
        << output;
    EXPECT_EQ(status, 66) << output;
#endif
}

}  // namespace
