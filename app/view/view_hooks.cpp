/*
 * Keeps one registered preview host and one frame-hooks object in file-level pointers, null until
 * set; setting a new one replaces the old one without deleting it.
 */
#include "app/view/view_hooks.h"

namespace {
IPreviewHost* g_previewHost = nullptr;
IViewFrameHooks* g_frameHooks = nullptr;
}  // namespace

void SetViewFrameHooks(IViewFrameHooks* hooks) { g_frameHooks = hooks; }
IViewFrameHooks* GetViewFrameHooks() { return g_frameHooks; }

void SetPreviewHost(IPreviewHost* host) { g_previewHost = host; }
IPreviewHost* GetPreviewHost() { return g_previewHost; }
