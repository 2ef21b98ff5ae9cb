// The 200 effect icons, indexed by effect number, drawn by the program itself: each wipe's
// icon shows its own geometry half way through; the cut, dissolve, roll, crawl and the
// no-transition numbers have icons of their own.
#pragma once

#include <QPixmap>
#include <vector>

extern std::vector<QPixmap> g_effectIcons;

// Fills g_effectIcons (200 entries); called once at start-up.
void LoadEffectBitmaps();
// Frees them before the application object goes.
void FreeEffectBitmaps();

// One icon by its bitmap resource number (281..283, 292..294, 308..499).
QPixmap DrawEffectIcon(int resource);

constexpr int kEffectIconWidth = 40;
constexpr int kEffectIconHeight = 30;
