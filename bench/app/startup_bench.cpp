// Start-up to the first paint of the main window, as a ratio to a Qt Widgets hello world
// started the same way in the same run, offscreen and (where Xvfb is installed) on an X
// server of the benchmark's own; with the peak memory of each. Each start is a fresh
// process with a fresh home folder and settings, as on an operator's first start.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Start {
    double ns = 0;      // spawn to first paint
    double peakMb = 0;  // the process's peak resident memory
    bool ok = false;
};

// The environment of this process with the given names replaced or removed (empty value).
std::vector<std::string> Environment(const std::vector<std::pair<std::string, std::string>>& set) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& [n, v] : set) replaced = replaced || n == name;
        if (!replaced) env.push_back(entry);
    }
    for (const auto& [n, v] : set)
        if (!v.empty()) env.push_back(n + "=" + v);
    return env;
}

class ScratchHome {
public:
    ScratchHome() {
        char pattern[] = "/tmp/tovik-startup-XXXXXX";
        m_path = ::mkdtemp(pattern) ? pattern : "";
        for (const char* sub : {"config", "runtime"}) fs::create_directories(m_path / sub);
        fs::permissions(m_path / "runtime", fs::perms::owner_all);
    }
    ~ScratchHome() {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// Runs the probe once in `mode` on the given platform; the time until it reported its paint.
Start RunProbe(const char* mode, const std::string& platform, const std::string& display) {
    Start result;
    ScratchHome home;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return result;
    const std::vector<std::string> env =
        Environment({{"QT_QPA_PLATFORM", platform},
                     {"DISPLAY", display},
                     {"TOVIK_HOME", home.Path().string()},
                     {"XDG_CONFIG_HOME", (home.Path() / "config").string()},
                     {"XDG_RUNTIME_DIR", (home.Path() / "runtime").string()},
                     {"TOVIK_BOARDS", ""},
                     {"TOVIK_MONITOR", ""}});
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    std::string probe = TOVIK_STARTUP_PROBE;
    std::string modeWord = mode;
    char* argv[] = {probe.data(), modeWord.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    posix_spawn_file_actions_adddup2(&actions, devNull, 2);
    pid_t pid = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    ::close(devNull);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return result;
    }
    char buffer[16];
    pollfd fd{pipeFds[0], POLLIN, 0};
    // A start that never paints is a failure, not a hang of the benchmark.
    if (::poll(&fd, 1, 120000) == 1 && ::read(pipeFds[0], buffer, sizeof buffer) > 0) {
        result.ns =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        result.ok = true;
    } else {
        ::kill(pid, SIGKILL);
    }
    ::close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    // The probe closes its window after the paint; one that does not end is killed.
    for (int i = 0; i < 600; ++i) {
        if (::wait4(pid, &status, WNOHANG, &usage) == pid) break;
        if (i == 599) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    result.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return result;
}

// An X server for the run on a display of its own, where Xvfb is installed.
class XServer {
public:
    XServer() {
        if (::access("/usr/bin/Xvfb", X_OK) != 0) return;
        const std::string display = ":" + std::to_string(90 + ::getpid() % 9);
        std::string server = "/usr/bin/Xvfb", d = display, screen = "-screen", n = "0",
                    geometry = "1920x1080x24", nolisten = "-nolisten", tcp = "tcp";
        char* argv[] = {server.data(), d.data(), screen.data(), n.data(), geometry.data(),
                        nolisten.data(), tcp.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&m_pid, server.c_str(), &actions, nullptr, argv, environ) != 0) m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
        for (int i = 0; m_pid && i < 200 && !fs::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        if (m_pid && fs::exists(socket)) m_display = display;
    }
    ~XServer() {
        if (!m_pid) return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

// Alternates the hello world and the program so that a busy moment slows both alike.
void StartUp(benchmark::State& state, const std::string& platform, const std::string& display) {
    RunProbe("hello", platform, display);  // the first start also fills the file cache
    RunProbe("program", platform, display);
    double ours = 0, theirs = 0, peak = 0, helloPeak = 0;
    for (auto _ : state) {
        const Start hello = RunProbe("hello", platform, display);
        const Start program = RunProbe("program", platform, display);
        if (!hello.ok || !program.ok) {
            state.SkipWithError("a start did not reach its first paint");
            return;
        }
        theirs += hello.ns;
        ours += program.ns;
        peak = std::max(peak, program.peakMb);
        helloPeak = std::max(helloPeak, hello.peakMb);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["x_hello"] = ours / theirs;
    state.counters["program_ms"] = ours / n / 1e6;
    state.counters["hello_ms"] = theirs / n / 1e6;
    state.counters["peak_mb"] = peak;
    state.counters["hello_peak_mb"] = helloPeak;
}

void BM_StartUpOffscreen(benchmark::State& state) {
    StartUp(state, "offscreen", "");
}
BENCHMARK(BM_StartUpOffscreen)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartUpXvfb(benchmark::State& state) {
    static XServer server;
    if (server.Display().empty()) {
        state.SkipWithError("Xvfb is not installed");
        for (auto _ : state) {
        }
        return;
    }
    StartUp(state, "xcb", server.Display());
}
BENCHMARK(BM_StartUpXvfb)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
