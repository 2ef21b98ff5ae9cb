/*
 * The process-wide page clipboard, built with no document owner.
 */
#include "model/page_clipboard.h"

CPageArray g_pageClipboard;
