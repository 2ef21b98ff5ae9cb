/*
 * Exercises the page-effect page: a 27-button grid scrolled by rows, in and out target buttons,
 * and speed, hold and wait fields, where each change posts one WM_USER_EFFECT whose wParam points
 * at the page's own record. The effect bitmaps are loaded before the page is built, because
 * buttons show effect icons, and TearDown destroys the page before freeing them. Tests seed the
 * link's record, call Refresh, then click or type and read the posted copy.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QScrollBar>
#include <QSlider>

#include "app/controls/num_edit.h"
#include "app/controls/spin_buttons.h"
#include "app/attributes/effect_page.h"
#include "app/common/effect_icons.h"
#include "attr_test_support.h"

namespace {

class EffectPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        LoadEffectBitmaps();
        // SetUp starts from a PAGE_CUT record with both effects 0.
        link.effect.type = PAGE_CUT;
        link.effect.inEffect = 0;
        link.effect.outEffect = 0;
        page = std::make_unique<CEffectPage>(nullptr);
        page->Refresh();
        ShowActive(page.get());
        link.Take();
    }
    void TearDown() override {
        page.reset();
        FreeEffectBitmaps();
    }

    QScrollBar* Scroll() { return Control<QScrollBar>(page.get(), CEffectPage::kScrollBarId); }
    void ClickEffect(int k) { QTest::mouseClick(page->EffectButton(k), Qt::LeftButton); }
    void ChooseTarget(int id) {
        QTest::mouseClick(Control<QAbstractButton>(page.get(), id), Qt::LeftButton);
    }
    CPageEffect Posted() {
        const auto posted = link.Take();
        EXPECT_EQ(posted.size(), 1u);
        if (posted.empty()) return {};
        EXPECT_EQ(posted.back().message, WM_USER_EFFECT);
        // The record travels by pointer to the page's own effect, with lParam unused.
        EXPECT_EQ(posted.back().wParam, reinterpret_cast<intptr_t>(&page->GetEffect()));
        EXPECT_EQ(posted.back().lParam, 0);
        return std::any_cast<const CPageEffect&>(posted.back().record);
    }
    // Renders the icon at effect-icon size so icons compare pixel by pixel.
    static QImage IconImage(const QAbstractButton* b) {
        return b->icon().pixmap(kEffectIconWidth, kEffectIconHeight).toImage();
    }

    FakeViewLink link;
    std::unique_ptr<CEffectPage> page;
};

TEST_F(EffectPageTest, GridButtonsChooseTheEffectOfTheirRowAndColumn) {
    struct Case {
        int firstRow;
        int button;  // 0..26
        int effect;
    };
    // Buttons 0 to 2 always give effects 0 to 2; buttons 3 to 26 form three rows of 8 from
    // firstRow, effect = (firstRow + (b - 3) / 8) * 8 + (b - 3) % 8, e.g. row 5, button 14 gives
    // (5 + 1) * 8 + 3 = 51.
    const Case cases[] = {
        {1, 0, 0},    {1, 1, 1},    {1, 2, 2},    {1, 3, 8},    {1, 10, 15},  {1, 11, 16},
        {1, 26, 31},  {2, 3, 16},   {5, 14, 51},  {10, 20, 97}, {13, 6, 107}, {17, 17, 150},
        {21, 25, 190}, {22, 3, 176}, {22, 12, 185}, {22, 26, 199}, {22, 0, 0},
    };
    // With the out target chosen, each grid click sets outEffect.
    ChooseTarget(CEffectPage::kOutButtonId);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        // Setting the scroll bar moves the grid's first row.
        Scroll()->setValue(c.firstRow);
        ASSERT_EQ(page->GetFirstRow(), c.firstRow);
        EXPECT_EQ(page->EffectOfButton(c.button), c.effect);
        EXPECT_EQ(IconImage(page->EffectButton(c.button)),
                  EffectIcon(c.effect).toImage());
        const int before = page->GetEffect().outEffect;
        ClickEffect(c.button);
        // Effect 1 is never an out-effect of a still page.
        const int chosen = c.effect == 1 ? before : c.effect;
        EXPECT_EQ(Posted().outEffect, chosen);
        EXPECT_EQ(IconImage(Control<QAbstractButton>(page.get(), CEffectPage::kOutButtonId)),
                  EffectIcon(chosen).toImage());
    }
}

TEST_F(EffectPageTest, ScrollingStaysInsideTheRows) {
    QScrollBar* s = Scroll();
    // Rows run from 1 to 22: a page step from 21 stops at 22, whose last button shows effect 199.
    s->setValue(21);
    s->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(page->GetFirstRow(), 22);
    s->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(page->GetFirstRow(), 22);
    s->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(page->GetFirstRow(), 1);
    s->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(page->GetFirstRow(), 1);
    // From row 1 a page step adds 3, giving 4.
    s->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(page->GetFirstRow(), 4);
    s->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(page->GetFirstRow(), 22);
    EXPECT_EQ(page->EffectOfButton(26), 199);
}

TEST_F(EffectPageTest, ARollPageTakesOnlyAnOutEffectButStillPosts) {
    link.effect.type = PAGE_ROLL;
    link.effect.inEffect = 4;
    link.effect.outEffect = 1;
    page->Refresh();
    // On a roll page a click on the in target still posts, but the record keeps in 4 and out 1.
    ClickEffect(5);  // effect 10
    CPageEffect e = Posted();
    EXPECT_EQ(e.inEffect, 4);
    EXPECT_EQ(e.outEffect, 1);
    ChooseTarget(CEffectPage::kOutButtonId);
    ClickEffect(5);
    EXPECT_EQ(Posted().outEffect, 10);
}

TEST_F(EffectPageTest, AStillPageRefusesOneAndTwoInAndOneOut) {
    link.effect.inEffect = 9;
    link.effect.outEffect = 9;
    page->Refresh();
    ClickEffect(1);
    EXPECT_EQ(Posted().inEffect, 9);
    ClickEffect(2);
    EXPECT_EQ(Posted().inEffect, 9);
    // Button 3 on row 1 gives effect 8, which a still page accepts as an in-effect.
    ClickEffect(3);
    EXPECT_EQ(Posted().inEffect, 8);
    ChooseTarget(CEffectPage::kOutButtonId);
    ClickEffect(1);
    EXPECT_EQ(Posted().outEffect, 9);
    ClickEffect(2);
    // The out target refuses only effect 1, so 2 is taken.
    EXPECT_EQ(Posted().outEffect, 2);
}

TEST_F(EffectPageTest, SpeedsHoldAndWaitPostTheRecord) {
    auto* hold = Control<CNumEdit>(page.get(), CEffectPage::kHoldId);
    auto* holdUpDown = Control<CSpinButtons>(page.get(), CEffectPage::kHoldUpDownId);
    // Clicks the up button from the current hold until it reads 120; each step posts, and the last
    // record holds 120.
    for (int v = hold->text().toInt(); v < 120; ++v)
        QTest::mouseClick(holdUpDown->Up(), Qt::LeftButton);
    EXPECT_EQ(hold->text(), "120");
    auto posted = link.Take();
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(std::any_cast<const CPageEffect&>(posted.back().record).hold, 120);

    // Typing an in speed moves the matching slider and posts the new speed.
    TypeInto(Control<QWidget>(page.get(), CEffectPage::kInSpeedId), "42");
    EXPECT_EQ(Control<QSlider>(page.get(), CEffectPage::kInSliderId)->value(), 42);
    posted = link.Take();
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(std::any_cast<const CPageEffect&>(posted.back().record).inSpeed, 42);

    auto* outSlider = Control<QSlider>(page.get(), CEffectPage::kOutSliderId);
    outSlider->setFocus();
    // End drives the out slider to its maximum, which shows in the field as 99.
    QTest::keyClick(outSlider, Qt::Key_End);
    EXPECT_EQ(Control<CNumEdit>(page.get(), CEffectPage::kOutSpeedId)->text(), "99");
    EXPECT_EQ(Posted().outSpeed, 99);

    TypeInto(Control<QWidget>(page.get(), CEffectPage::kWaitId), "1234");
    EXPECT_EQ(page->GetEffect().extra, 999);  // clamped to 0..999
}

TEST_F(EffectPageTest, AnEffectOutsideTheTableShowsAsACut) {
    // 200 is past the last effect and -7 below the first; both show the cut icon.
    link.effect.inEffect = 200;
    link.effect.outEffect = -7;
    page->Refresh();
    const QImage cut = EffectIcon(0).toImage();
    EXPECT_EQ(IconImage(Control<QAbstractButton>(page.get(), CEffectPage::kInButtonId)), cut);
    EXPECT_EQ(IconImage(Control<QAbstractButton>(page.get(), CEffectPage::kOutButtonId)), cut);
    EXPECT_EQ(page->GetEffect().inEffect, 200);  // shown as a cut, the record is the view's
}

TEST_F(EffectPageTest, RecordValuesOutsideTheFieldsAreClampedWhenRead) {
    // Read values are clamped to the fields' ranges, 500 to 99 and -3 to 0, and the clamped values
    // go out with the next post.
    link.effect.inSpeed = 500;
    link.effect.hold = -3;
    page->Refresh();
    EXPECT_EQ(Control<CNumEdit>(page.get(), CEffectPage::kInSpeedId)->text(), "99");
    ClickEffect(0);
    const CPageEffect e = Posted();
    EXPECT_EQ(e.inSpeed, 99);
    EXPECT_EQ(e.hold, 0);
}

}  // namespace
