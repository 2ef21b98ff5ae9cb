#include "app/common/effect_icons.h"

#include <gtest/gtest.h>
#include <QApplication>

namespace {

int Argc = 1;
char Arg0[] = "tests_app";
char* Argv[] = {Arg0, nullptr};

TEST(EffectIcons, EveryEffectHasAnIconOfItsOwnGeometryDrawnAtFirstUse) {
    if (!qApp) new QApplication(Argc, Argv);
    EXPECT_TRUE(EffectIcon(9).isNull());  // nothing to draw from before start-up
    LoadEffectBitmaps();
    ASSERT_EQ(g_effectIcons.size(), 200u);
    for (int effect = 0; effect < 200; ++effect) {
        EXPECT_EQ(EffectIcon(effect).width(), kEffectIconWidth);
        EXPECT_EQ(EffectIcon(effect).height(), kEffectIconHeight);
    }
    // Numbers sharing a resource share a picture; different wipes differ.
    EXPECT_EQ(EffectIcon(2).toImage(), EffectIcon(7).toImage());
    EXPECT_NE(EffectIcon(9).toImage(), EffectIcon(25).toImage());
    EXPECT_NE(EffectIcon(185).toImage(), EffectIcon(188).toImage());
    // A number outside the table shows the cut.
    EXPECT_EQ(EffectIcon(200).toImage(), EffectIcon(0).toImage());
    EXPECT_EQ(EffectIcon(-1).toImage(), EffectIcon(0).toImage());
    FreeEffectBitmaps();
    EXPECT_TRUE(g_effectIcons.empty());
    EXPECT_TRUE(EffectIcon(9).isNull());
}

}  // namespace
