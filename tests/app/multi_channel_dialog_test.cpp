// The multi-channel mixer's dialog driven by clicks: tabs of twelve channels, the enable
// boxes, select and deselect all, and the page-to-channel mapping.
#include "app/serial/multi_channel_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "app/qt_application.h"
#include "playout/multi_channel_unit.h"

namespace {

// Clicks a check box on its indicator.
void Tick(QCheckBox* box) {
    // Clicks 6 pixels in from the left edge at mid-height, on the indicator rather than the label.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Fourteen channels give two tabs of twelve slots each. Ticks change the dialog's own channel set,
// not the caller's. Select all marks index 239, so the set spans at least 240 entries whatever the
// unit's count. Turning mapping on relabels box 13 "Page 14" and leaves it checked and disabled.
// Turning it off restores "Enable" and the unchecked state that deselect all left.
TEST(MultiChannelDialog, EditsACopyOfTheChannelSet) {
    TestApplication();
    CMultiChannelUnit unit;
    unit.SetChannelCount(14);
    CChannelSet set;
    set.m_channels[13] = 1;
    CMultiChannelDlg dialog(set, unit);
    dialog.show();
    ASSERT_EQ(dialog.Tabs()->count(), 2);
    EXPECT_EQ(dialog.Tabs()->tabText(0), "Channel 1...12");
    EXPECT_EQ(dialog.Tabs()->tabText(1), "Channel 13...24");
    EXPECT_EQ(dialog.Slot(4)->title(), "Channel 5");
    EXPECT_EQ(dialog.EnableBox(0)->text(), "Enable");
    EXPECT_FALSE(dialog.EnableBox(0)->isChecked());

    Tick(dialog.EnableBox(1));
    EXPECT_EQ(dialog.GetChannels().m_channels[1], 1);
    // Box 13 lies on the second tab, which must be shown before the box can be seen and ticked.
    QTest::mouseClick(dialog.Tabs()->tabBar(), Qt::LeftButton, {},
                      dialog.Tabs()->tabBar()->tabRect(1).center());
    ASSERT_TRUE(dialog.EnableBox(13)->isVisible());
    EXPECT_TRUE(dialog.EnableBox(13)->isChecked());
    Tick(dialog.EnableBox(13));
    EXPECT_EQ(dialog.GetChannels().m_channels[13], 0);
    EXPECT_EQ(set.m_channels[13], 1);  // the caller's set is untouched

    QTest::mouseClick(dialog.SelectAllButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.GetChannels().m_channels[239], 1);
    EXPECT_TRUE(dialog.EnableBox(13)->isChecked());
    QTest::mouseClick(dialog.DeselectAllButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.GetChannels().m_channels[0], 0);
    EXPECT_FALSE(dialog.EnableBox(13)->isChecked());

    Tick(dialog.MapBox());
    EXPECT_EQ(dialog.GetChannels().m_bMapPageToChannel, 1);
    EXPECT_EQ(dialog.EnableBox(13)->text(), "Page 14");
    EXPECT_TRUE(dialog.EnableBox(13)->isChecked());
    EXPECT_FALSE(dialog.EnableBox(13)->isEnabled());
    Tick(dialog.MapBox());
    EXPECT_EQ(dialog.EnableBox(13)->text(), "Enable");
    EXPECT_FALSE(dialog.EnableBox(13)->isChecked());
}

// A default unit gives the dialog no tabs.
TEST(MultiChannelDialog, NoChannelsNoTabs) {
    TestApplication();
    CMultiChannelUnit unit;
    CMultiChannelDlg dialog(CChannelSet{}, unit);
    EXPECT_EQ(dialog.Tabs()->count(), 0);
}

}  // namespace
