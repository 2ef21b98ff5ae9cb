// The internal page clipboard of Cut Page, Copy Page and Paste Page: pages without an owning
// document, empty at start, its pages deleted at shut-down.
#pragma once

#include "model/page_array.h"

extern CPageArray g_pageClipboard;

// Deletes every page the clipboard holds.
void ClearPageClipboard();
