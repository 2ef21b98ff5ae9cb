#include "app/view/view_hooks.h"

namespace {
IPreviewHost* g_previewHost = nullptr;
}  // namespace

void SetPreviewHost(IPreviewHost* host) { g_previewHost = host; }
IPreviewHost* GetPreviewHost() { return g_previewHost; }
