// The "효과" tab: the current page's transition record. The in and out effects are chosen
// on three fixed buttons (effects 0 to 2) and a scrolling 3 x 8 grid of the effect icons;
// speeds, hold and the wait after take-out on sliders and number fields. Every change posts
// WM_USER+100 with the page's record to the active view.
#pragma once

#include <QWidget>

#include "model/page_effect.h"

class CNumField;
class QAbstractButton;
class QButtonGroup;
class QScrollBar;
class QSlider;
class QToolButton;

class CEffectPage : public QWidget {
    Q_OBJECT
public:
    enum : int {
        kInButtonId = 40050,
        kInSpeedId = 40051,
        kHoldId = 40052,
        kOutSpeedId = 40053,
        kWaitId = 40054,
        kEffectButtonId = 40055,
        kOutButtonId = 40056,
        kInSliderId = 40057,
        kHoldUpDownId = 40058,
        kOutSliderId = 40059,
        kWaitUpDownId = 40060,
        kScrollBarId = 40061,
    };
    static constexpr int kFixedButtons = 3;
    static constexpr int kGridColumns = 8;
    static constexpr int kGridRows = 3;
    static constexpr int kFirstRow = 1;
    static constexpr int kLastRow = 22;  // the last three rows hold effects 176 to 199

    explicit CEffectPage(QWidget* parent);
    ~CEffectPage() override;
    QSize sizeHint() const override { return minimumSize(); }

    // The record takes the active view's current transition record.
    void Refresh();
    const CPageEffect& GetEffect() const { return m_effect; }
    int GetTarget() const { return m_target; }
    int GetFirstRow() const { return m_firstRow; }
    // Effect button k (0..26): the three fixed buttons, then the grid row by row.
    QAbstractButton* EffectButton(int k) const;
    // The effect that button k stands for at the current scroll position.
    int EffectOfButton(int k) const;

private:
    void ReadControls();
    void LoadControls();
    void Post();
    void OnEffectClicked(int k);
    void ScrollTo(int row);

    CPageEffect m_effect;
    int m_target = 0;
    int m_firstRow = kFirstRow;
    QButtonGroup* m_targetGroup;
    QToolButton* m_inButton;
    QToolButton* m_outButton;
    int m_inShown = -2;   // effect whose icon each button shows
    int m_outShown = -2;
    QSlider* m_inSlider;
    QSlider* m_outSlider;
    CNumField* m_inSpeed;
    CNumField* m_hold;
    CNumField* m_outSpeed;
    CNumField* m_wait;
    QButtonGroup* m_effects;
    QScrollBar* m_scroll;
    bool m_loading = false;
    bool m_initialised = false;
};

// The choice of effect e for the record under the target (0 in, 1 out): roll and crawl
// pages take only an out-effect; otherwise the in-effect refuses 1 and 2, the out-effect 1.
void ChooseEffect(CPageEffect& effect, int target, int e);
