#include "platform/temp_names.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

namespace platform {

namespace {

constexpr std::string_view kSuffix = ".tmp";

// The writer's pid in a temporary's name, or 0 when the name is not one of ours.
pid_t WriterOf(std::string_view name) {
    if (name.size() < 2 || name.front() != '.' || !name.ends_with(kSuffix)) return 0;
    name.remove_suffix(kSuffix.size());
    const size_t dot = name.rfind('.');
    if (dot == 0 || dot == std::string_view::npos) return 0;
    const std::string tail(name.substr(dot + 1));
    int pid = 0, used = 0;
    unsigned seed = 0, counter = 0;
    if (std::sscanf(tail.c_str(), "%d-%8x-%u%n", &pid, &seed, &counter, &used) != 3 ||
        used != static_cast<int>(tail.size()) || tail.find('-') + 9 != tail.rfind('-'))
        return 0;
    return pid > 0 ? pid : 0;
}

bool IsRunning(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

std::filesystem::path TemporaryNameFor(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%d-%08x-%u", static_cast<int>(::getpid()), seed,
                  counter.fetch_add(1));
    std::string name = ".";  // hidden beside the target
    name += target.filename().string();
    name += suffix;
    name += kSuffix;
    std::filesystem::path temp = target;
    temp.replace_filename(name);
    return temp;
}

int RemoveStaleTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
    int removed = 0;
    const pid_t self = ::getpid();
    for (; !ec && it != end; it.increment(ec)) {
        const pid_t writer = WriterOf(it->path().filename().native());
        if (writer == 0 || writer == self || IsRunning(writer)) continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored) && std::filesystem::remove(it->path(), ignored)) ++removed;
    }
    return removed;
}

}  // namespace platform
