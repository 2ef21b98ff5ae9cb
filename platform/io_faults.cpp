/*
 * Keeps one process-wide plan saying which numbered I/O calls fail. An IoFaultPlan fills the plan
 * under its lock, then arms the global flag, and its destructor disarms it. Check records each
 * call's kind, numbers the calls from 1 in arrival order and returns the planned error for a
 * listed number, else 0. Only one plan may be armed at a time, which the constructor asserts.
 */
#include "platform/io_faults.h"

#include <cassert>
#include <mutex>

namespace platform {

namespace io_faults_detail {
std::atomic<bool> g_armed{false};
}  // namespace io_faults_detail

namespace {

struct Plan {
    std::mutex lock;
    std::set<int> failAt;
    int err = EIO;
    std::vector<IoCall> calls;
    int failed = 0;
};

Plan& ThePlan() {
    static Plan plan;
    return plan;
}

}  // namespace

const char* IoCallName(IoCall call) {
    switch (call) {
        case IoCall::write:
            return "write";
        case IoCall::sync:
            return "sync";
        case IoCall::rename:
            return "rename";
        case IoCall::link:
            return "link";
        case IoCall::truncate:
            return "truncate";
        case IoCall::seek:
            return "seek";
        case IoCall::read:
            return "read";
    }
    return "?";
}

int io_faults_detail::Check(IoCall call) {
    Plan& plan = ThePlan();
    std::lock_guard<std::mutex> guard(plan.lock);
    plan.calls.push_back(call);
    // Example: with failAt {2}, the second recorded call returns err while the first and third
    // return 0.
    if (!plan.failAt.contains(static_cast<int>(plan.calls.size()))) return 0;
    ++plan.failed;
    return plan.err;
}

IoFaultPlan::IoFaultPlan(std::initializer_list<int> failAt, int err)
    : IoFaultPlan(std::set<int>(failAt), err) {}

IoFaultPlan::IoFaultPlan(std::set<int> failAt, int err) {
    assert(!io_faults_detail::g_armed.load());
    Plan& plan = ThePlan();
    {
        std::lock_guard<std::mutex> guard(plan.lock);
        plan.failAt = std::move(failAt);
        plan.err = err;
        plan.calls.clear();
        plan.failed = 0;
    }
    // A release store after the plan is filled, so a thread that sees the flag set with an acquire
    // load also sees the new plan.
    io_faults_detail::g_armed.store(true, std::memory_order_release);
}

IoFaultPlan::~IoFaultPlan() {
    // Only disarms; the recorded calls and failure count stay readable until the next plan resets
    // them.
    io_faults_detail::g_armed.store(false, std::memory_order_release);
}

std::vector<IoCall> IoFaultPlan::Calls() const {
    Plan& plan = ThePlan();
    std::lock_guard<std::mutex> guard(plan.lock);
    return plan.calls;
}

int IoFaultPlan::Count() const {
    Plan& plan = ThePlan();
    std::lock_guard<std::mutex> guard(plan.lock);
    return static_cast<int>(plan.calls.size());
}

int IoFaultPlan::Failed() const {
    Plan& plan = ThePlan();
    std::lock_guard<std::mutex> guard(plan.lock);
    return plan.failed;
}

std::string IoFaultPlan::Describe(int number) const {
    const std::vector<IoCall> calls = Calls();
    std::string text = "call " + std::to_string(number);
    // A number outside the recorded calls is described without a call name.
    if (number >= 1 && number <= static_cast<int>(calls.size()))
        text += std::string(" (") + IoCallName(calls[number - 1]) + ")";
    return text;
}

}  // namespace platform
