#include "model/playout_state.h"

#include <mutex>
#include <thread>

namespace {

std::mutex g_threadLock;
// Static initialisation runs on the program's main thread.
std::thread::id g_editorThread = std::this_thread::get_id();

}  // namespace

bool OnEditorThread() {
    std::lock_guard lock(g_threadLock);
    return std::this_thread::get_id() == g_editorThread;
}

void SetEditorThreadToCurrent() {
    std::lock_guard lock(g_threadLock);
    g_editorThread = std::this_thread::get_id();
}
