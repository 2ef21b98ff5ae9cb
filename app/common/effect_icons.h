// The 200 effect icons, indexed by effect number, drawn by the program itself: each wipe's
// icon shows its own geometry half way through; the cut, dissolve, roll, crawl and the
// no-transition numbers have icons of their own.
#pragma once

#include <QPixmap>
#include <vector>

// One slot per effect number; an icon is drawn into its slot when first asked for.
extern std::vector<QPixmap> g_effectIcons;

// Makes the 200 slots; called once at start-up. Drawing waits for each icon's first use: most
// are never shown in a session.
void LoadEffectBitmaps();
// Frees them before the application object goes.
void FreeEffectBitmaps();
// The icon of an effect number, drawn at its first use; an effect number outside the table
// shows the cut's icon, and before LoadEffectBitmaps (or after Free) there is none.
const QPixmap& EffectIcon(int effect);

// One icon by its bitmap resource number (281..283, 292..294, 308..499).
QPixmap DrawEffectIcon(int resource);

constexpr int kEffectIconWidth = 40;
constexpr int kEffectIconHeight = 30;
