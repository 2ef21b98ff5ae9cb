// An X server of a test's own: Xvfb on the first display number that no other server holds.
// Xvfb picks the number itself and names it once it accepts clients, so that two tests
// never race for one number.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <string>

#include "support/child_process.h"

class XvfbServer {
public:
    static constexpr const char* kProgram = "/usr/bin/Xvfb";

    explicit XvfbServer(std::chrono::seconds bound = std::chrono::seconds(120)) {
        if (::access(kProgram, X_OK) != 0) return;
        m_process = std::make_unique<ChildProcess>(
            std::vector<std::string>{kProgram, "-displayfd", "1", "-nolisten", "tcp", "-screen",
                                     "0", "1280x1024x24"},
            std::vector<std::string>{});
        // What the server says on standard error comes on the same pipe, before or after.
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            const std::string line = m_process->WaitForLine("", left);
            if (IsNumber(line)) {
                m_display = ":" + line;
                return;
            }
            if (line.empty() && !Running()) return;
        }
    }
    ~XvfbServer() { Stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":<n>", or empty when Xvfb is missing or did not come up.
    const std::string& Display() const { return m_display; }
    // Everything the server said.
    std::string Output() const { return m_process ? m_process->Output() : std::string(); }

    // Ends the server, and with it every client's connection; true once it has gone.
    bool Stop(std::chrono::seconds bound = std::chrono::seconds(120)) {
        if (!m_process) return true;
        m_process->Signal(SIGTERM);
        m_process->Wait(bound);
        if (Running()) return false;
        m_process.reset();
        return true;
    }

private:
    bool Running() {
        m_process->Wait(std::chrono::milliseconds(0));  // reaps it when it has ended
        return m_process->Pid() > 0;
    }
    static bool IsNumber(const std::string& s) {
        return !s.empty() &&
               std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
    }

    std::unique_ptr<ChildProcess> m_process;
    std::string m_display;
};
