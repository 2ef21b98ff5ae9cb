// The page clipboard: copies of the pages that Copy Page and Cut Page took, which Paste Page
// inserts. One per process.
#pragma once

#include "model/page_array.h"

extern CPageArray g_pageClipboard;
