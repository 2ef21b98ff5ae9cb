/*
 * Defines the global page clipboard and empties it.
 */
#include "app/frame/page_clipboard.h"

CPageArray g_pageClipboard;

void ClearPageClipboard() {
    // The count check keeps an empty clipboard from asking for the range 0 to -1.
    if (g_pageClipboard.GetCount() > 0) g_pageClipboard.DeletePages(0, g_pageClipboard.GetCount() - 1);
}
