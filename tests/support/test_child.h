// fork() for a test: the child ends with the test program, whatever ends that (a time-out's
// SIGKILL included), instead of living on without it.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

// This process gets a SIGKILL when `parent` ends, or ends now when `parent` has ended before
// the request was made. Async-signal-safe.
inline void EndWithParent(pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
}

// As fork(). In the child only async-signal-safe calls may follow, as after fork().
inline pid_t ForkTestChild() {
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) EndWithParent(parent);
    return pid;
}
