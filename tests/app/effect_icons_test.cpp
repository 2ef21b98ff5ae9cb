#include "app/common/effect_icons.h"

#include <gtest/gtest.h>
#include <QApplication>

namespace {

int Argc = 1;
char Arg0[] = "tests_app";
char* Argv[] = {Arg0, nullptr};

TEST(EffectIcons, EveryEffectHasAnIconOfItsOwnGeometry) {
    if (!qApp) new QApplication(Argc, Argv);
    LoadEffectBitmaps();
    ASSERT_EQ(g_effectIcons.size(), 200u);
    for (const QPixmap& icon : g_effectIcons) {
        EXPECT_EQ(icon.width(), kEffectIconWidth);
        EXPECT_EQ(icon.height(), kEffectIconHeight);
    }
    // Numbers sharing a resource share a picture; different wipes differ.
    EXPECT_EQ(g_effectIcons[2].toImage(), g_effectIcons[7].toImage());
    EXPECT_NE(g_effectIcons[9].toImage(), g_effectIcons[25].toImage());
    EXPECT_NE(g_effectIcons[185].toImage(), g_effectIcons[188].toImage());
    FreeEffectBitmaps();
    EXPECT_TRUE(g_effectIcons.empty());
}

}  // namespace
