// Failures of single file-system calls on demand, so that a test can make the Nth write, sync,
// rename, link, truncate, seek or read of the code under it fail and watch what that code does.
// Nothing is counted or failed until a test arms a plan; an unarmed check is one load.
#pragma once

#include <atomic>
#include <cerrno>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace platform {

enum class IoCall { write, sync, rename, link, truncate, seek, read };

const char* IoCallName(IoCall call);

namespace io_faults_detail {
extern std::atomic<bool> g_armed;
int Check(IoCall call);
}  // namespace io_faults_detail

// The errno with which this call is to fail instead of being made, or 0 to make it.
inline int InjectedIoFault(IoCall call) {
    if (!io_faults_detail::g_armed.load(std::memory_order_acquire)) return 0;
    return io_faults_detail::Check(call);
}

// Runs a system call that answers -1 and errno on failure, unless the plan fails it first.
template <typename Call>
auto FaultableCall(IoCall call, Call&& make) -> decltype(make()) {
    if (const int err = InjectedIoFault(call)) {
        errno = err;
        return -1;
    }
    return make();
}

// While it lives, counts the file-system calls made in the process (from any thread) and fails
// those whose numbers (from 1) it was given, each with `err`. One plan at a time.
class IoFaultPlan {
public:
    // With no numbers it only counts.
    explicit IoFaultPlan(std::initializer_list<int> failAt = {}, int err = EIO);
    IoFaultPlan(std::set<int> failAt, int err);
    ~IoFaultPlan();
    IoFaultPlan(const IoFaultPlan&) = delete;
    IoFaultPlan& operator=(const IoFaultPlan&) = delete;

    // The calls counted so far, in order.
    std::vector<IoCall> Calls() const;
    int Count() const;
    // The calls failed so far.
    int Failed() const;
    // "the 3rd call (sync)": for a test's message.
    std::string Describe(int number) const;
};

}  // namespace platform
