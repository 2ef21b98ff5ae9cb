// A program run as a child process for a test: its standard output and error are read as
// lines, its standard input stays open until Close, and it is waited for at the end. It ends
// with the test program, however that ends.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/test_child.h"

extern char** environ;

class ChildProcess {
public:
    // `env` entries ("NAME=value", or "NAME=" followed by nothing to drop NAME) change
    // this process's environment for the child; it starts in `folder` when one is given.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::string& folder = {}) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        std::vector<std::string> environment = MergedEnvironment(env);
        std::vector<char*> envp, args;
        for (auto& s : environment) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::vector<std::string> argCopy = argv;
        for (auto& s : argCopy) args.push_back(s.data());
        args.push_back(nullptr);
        // Built before the fork: the child makes only async-signal-safe calls.
        int failed[2];
        if (::pipe2(failed, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        m_pid = ForkTestChild();
        if (m_pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            // The child starts with the signal dispositions a shell would give it, not the
            // test program's.
            struct sigaction defaults = {};
            defaults.sa_handler = SIG_DFL;
            ::sigaction(SIGXFSZ, &defaults, nullptr);
            if (folder.empty() || ::chdir(folder.c_str()) == 0)
                ::execve(args[0], args.data(), envp.data());
            const int err = errno;
            [[maybe_unused]] const ssize_t n = ::write(failed[1], &err, sizeof err);
            ::_exit(127);
        }
        ::close(failed[1]);
        ::close(in[0]);
        ::close(out[1]);
        m_input = in[1];
        m_output = out[0];
        // The end of the pipe without a word is a successful exec.
        int err = 0;
        const bool spawned = m_pid > 0 && ::read(failed[0], &err, sizeof err) == 0;
        ::close(failed[0]);
        if (!spawned) {
            if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
            throw std::runtime_error("spawn " + argv[0]);
        }
    }
    ~ChildProcess() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            Wait(std::chrono::seconds(60));
        }
        CloseInput();
        if (m_output >= 0) ::close(m_output);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next output line that starts with `prefix`, without it; empty when the output
    // ends or `timeout` passes first. Every line read is kept in Output().
    std::string WaitForLine(const std::string& prefix,
                            std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            for (size_t end; (end = m_pending.find('\n')) != std::string::npos;) {
                std::string line = m_pending.substr(0, end);
                m_pending.erase(0, end + 1);
                m_all += line + "\n";
                if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
            }
            if (!ReadSome(deadline)) return {};
        }
    }
    // Closes the child's standard input.
    void CloseInput() {
        if (m_input >= 0) ::close(m_input);
        m_input = -1;
    }
    void Signal(int signal) { ::kill(m_pid, signal); }
    pid_t Pid() const { return m_pid; }
    // The exit status (WEXITSTATUS), or -1 when it did not exit in time or ended by a signal.
    int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        if (m_pid <= 0) return m_exitCode;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        for (;;) {
            const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
            if (r == m_pid) break;
            if (std::chrono::steady_clock::now() > deadline) return -1;
            ReadSome(std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
        }
        m_pid = -1;
        while (ReadSome(std::chrono::steady_clock::now())) {
        }
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return m_exitCode;
    }
    // Everything the child wrote so far.
    std::string Output() const { return m_all + m_pending; }

private:
    static std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes) {
        std::vector<std::string> result;
        const auto nameOf = [](const std::string& s) { return s.substr(0, s.find('=')); };
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            bool replaced = false;
            for (const auto& c : changes) replaced |= nameOf(c) == nameOf(entry);
            if (!replaced) result.push_back(entry);
        }
        for (const auto& c : changes)
            if (c.find('=') + 1 < c.size()) result.push_back(c);
        return result;
    }
    // Reads what is there before `deadline`; false at the end of the output or time.
    bool ReadSome(std::chrono::steady_clock::time_point deadline) {
        if (m_output < 0) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{m_output, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::max<int64_t>(0, left.count()))) <= 0) return false;
        char buffer[4096];
        const ssize_t n = ::read(m_output, buffer, sizeof buffer);
        if (n <= 0) {
            ::close(m_output);
            m_output = -1;
            return false;
        }
        m_pending.append(buffer, static_cast<size_t>(n));
        return true;
    }

    pid_t m_pid = -1;
    int m_input = -1, m_output = -1;
    int m_exitCode = -1;
    std::string m_pending, m_all;
};
