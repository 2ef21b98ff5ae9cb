/*
 * Holds the one context the model reaches, read and written atomically.
 */
#include "model/editor_hooks.h"

#include <atomic>

namespace {
std::atomic<IAppContext*> g_context{nullptr};
}

IAppContext* GetAppContext() {
    return g_context.load();
}

void SetAppContext(IAppContext* context) {
    g_context.store(context);
}
