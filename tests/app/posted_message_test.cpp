// A message posted from another thread, as the playout run posts its reports to the on-air bar.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <any>
#include <atomic>
#include <thread>
#include <vector>

#include "app/common/private_message.h"
#include "app/qt_application.h"

namespace {

class Receiver : public QObject {
public:
    bool event(QEvent* event) override {
        if (CPrivateMessageEvent::MessageOf(event) != WM_USER_PLAYOUT) return QObject::event(event);
        auto* message = static_cast<CPrivateMessageEvent*>(event);
        wParam = message->wParam;
        record = std::any_cast<std::vector<int>>(message->record);
        got = true;
        return true;
    }
    bool got = false;
    intptr_t wParam = 0;
    std::vector<int> record;
};

// The receiver gets what the thread wrote before posting. Under ThreadSanitizer (`make tsan`)
// this passes only if it is told the order Qt's event queue gives, which it cannot see.
TEST(PostedMessageTest, CarriesWhatTheThreadWroteBeforePosting) {
    TestApplication();
    Receiver receiver;
    std::atomic<bool> posted{false};
    std::thread poster([&] {
        PostPrivateMessage(&receiver, WM_USER_PLAYOUT, 7, 0, std::vector<int>{1, 2, 3});
        posted.store(true, std::memory_order_relaxed);  // no order of its own
    });
    while (!posted.load(std::memory_order_relaxed)) std::this_thread::yield();
    // Taken from the queue without the event loop's wake-up, which would order it as well.
    for (int i = 0; i < 1000 && !receiver.got; ++i) QCoreApplication::sendPostedEvents(&receiver);
    poster.join();
    ASSERT_TRUE(receiver.got);
    EXPECT_EQ(receiver.wParam, 7);
    EXPECT_EQ(receiver.record, (std::vector<int>{1, 2, 3}));
}

}  // namespace
