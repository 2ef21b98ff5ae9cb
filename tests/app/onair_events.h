// Waiting on the event loop for what the on-air windows do, and the playout reports the
// on-air bar passes on.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "app/common/private_message.h"

// Runs the event loop until the condition holds (generous limit); whether it holds.
template <class Done>
bool PumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The playout reports the bar passes on, as the bar saw them.
class ReportRecorder : public QObject {
public:
    bool event(QEvent* event) override {
        if (CPrivateMessageEvent::MessageOf(event) != WM_USER_PLAYOUT) return QObject::event(event);
        auto* m = static_cast<CPrivateMessageEvent*>(event);
        notes.emplace_back(static_cast<int>(m->wParam), static_cast<int>(m->lParam));
        return true;
    }
    bool Saw(int code, int page = -1) const {
        for (auto [c, p] : notes)
            if (c == code && (page < 0 || p == page)) return true;
        return false;
    }
    std::vector<std::pair<int, int>> notes;
};
