#include "app/view/view_hooks.h"

namespace {
IViewFrameHooks* g_frameHooks = nullptr;
IPreviewHost* g_previewHost = nullptr;
IClockDialog* g_clockDialog = nullptr;
}  // namespace

void SetViewFrameHooks(IViewFrameHooks* hooks) { g_frameHooks = hooks; }
IViewFrameHooks* GetViewFrameHooks() { return g_frameHooks; }
void SetPreviewHost(IPreviewHost* host) { g_previewHost = host; }
IPreviewHost* GetPreviewHost() { return g_previewHost; }
void SetClockDialog(IClockDialog* dialog) { g_clockDialog = dialog; }
IClockDialog* GetClockDialog() { return g_clockDialog; }
