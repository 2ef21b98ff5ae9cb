/*
 * Builds the effect tab and keeps the page's transition record in m_effect. Each edit follows one
 * order: ReadControls takes the target and the four fields into the record, the change is applied,
 * LoadControls writes the record back to every control under m_loading, and Post sends it to the
 * active view. The effect buttons are one group: ids 0 to 2 are the fixed effects, 3 to 26 a grid
 * whose effects shift with the scroll bar's first row. m_initialised keeps the handlers idle until
 * construction ends.
 */
#include "app/attributes/effect_page.h"

#include <QButtonGroup>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>

#include "app/attributes/attr_view_link.h"
#include "app/attributes/num_field.h"
#include "app/attributes/pane_controls.h"
#include "app/common/effect_icons.h"
#include "app/common/private_message.h"

namespace {

constexpr int kButtonSize = 36;
constexpr int kRowTops[CEffectPage::kGridRows] = {20, 57, 94};
constexpr int kFixedLeft = 233;
constexpr int kGridLeft = 274;
// A 36 pixel button plus a one pixel gap.
constexpr int kGridPitch = 37;

// An effect number outside the table (an old or foreign document) shows the cut's icon.
QIcon IconOf(int effect) {
    const QPixmap& icon = EffectIcon(effect);
    return icon.isNull() ? QIcon() : QIcon(icon);
}

QToolButton* AddPictureButton(QWidget* page, int id, int left, int top) {
    auto* b = new QToolButton(page);
    b->setObjectName(QString::number(id));
    b->setIconSize(QSize(kEffectIconWidth, kEffectIconHeight));
    PlaceAt(b, left, top, left + kButtonSize, top + kButtonSize);
    return b;
}

QSlider* AddSpeedSlider(QWidget* page, int id, int left, int top, int right, int bottom) {
    // Same range as the speed fields' upper bound of 99, so slider and field can show one value.
    QSlider* s = AddSlider(page, id, 0, 99, false, left, top, right, bottom);
    s->setTickPosition(QSlider::NoTicks);
    return s;
}

CNumField* AddField(QWidget* page, int id, int high, int upDownId, int left, int top, int right,
                    int bottom) {
    return new CNumField(page, id, 0, high, Edges(left, top, right, bottom), upDownId);
}

}  // namespace

void ChooseEffect(CPageEffect& effect, int target, int e) {
    if (effect.type == PAGE_ROLL || effect.type == PAGE_CRAWL) {
        // Roll and crawl pages ignore an in-target entirely.
        if (target == 1) effect.outEffect = e;
        return;
    }
    // Example on an ordinary page: target 0 with e 2 leaves inEffect unchanged, while target 1
    // with e 2 sets outEffect to 2.
    if (target == 0) {
        if (e != 1 && e != 2) effect.inEffect = e;
    } else if (e != 1) {
        effect.outEffect = e;
    }
}

CEffectPage::CEffectPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CEffectPage"));
    setMinimumSize(606, 138);
    AddGroup(this, QString(), 0, 0, 219, 138);
    AddLabel(this, QStringLiteral("In:"), 15, 37, 45, 53);
    AddLabel(this, QStringLiteral("Out:"), 15, 93, 45, 109);
    m_targetGroup = new QButtonGroup(this);
    m_inButton = AddPictureButton(this, kInButtonId, 46, 27);
    m_inButton->setCheckable(true);
    // Group ids 0 and 1 are the target values that m_target and ChooseEffect use.
    m_targetGroup->addButton(m_inButton, 0);
    m_outButton = AddPictureButton(this, kOutButtonId, 46, 83);
    m_outButton->setCheckable(true);
    m_targetGroup->addButton(m_outButton, 1);
    m_inSlider = AddSpeedSlider(this, kInSliderId, 86, 21, 210, 39);
    m_inSpeed = AddField(this, kInSpeedId, 99, 0, 93, 42, 135, 63);
    m_hold = AddField(this, kHoldId, 999, kHoldUpDownId, 142, 42, 203, 63);
    m_outSlider = AddSpeedSlider(this, kOutSliderId, 86, 83, 210, 101);
    m_outSpeed = AddField(this, kOutSpeedId, 99, 0, 93, 104, 135, 125);
    m_wait = AddField(this, kWaitId, 999, kWaitUpDownId, 142, 104, 203, 125);

    AddGroup(this, QStringLiteral("Effects"), 219, 0, 606, 138);
    m_effects = new QButtonGroup(this);
    for (int r = 0; r < kGridRows; ++r) {
        // All effect buttons share one object name; clicks are told apart only by group id through
        // idClicked.
        QToolButton* fixed = AddPictureButton(this, kEffectButtonId, kFixedLeft, kRowTops[r]);
        m_effects->addButton(fixed, r);
    }
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c) {
            QToolButton* b =
                AddPictureButton(this, kEffectButtonId, kGridLeft + c * kGridPitch, kRowTops[r]);
            // Row major: row 1, column 2 gets id 3 + 8 + 2 = 13.
            m_effects->addButton(b, kFixedButtons + r * kGridColumns + c);
        }
    for (int k = 0; k < kFixedButtons + kGridRows * kGridColumns; ++k)
        EffectButton(k)->setIcon(IconOf(EffectOfButton(k)));
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QString::number(kScrollBarId));
    m_scroll->setRange(kFirstRow, kLastRow);
    m_scroll->setPageStep(kGridRows);
    PlaceAt(m_scroll, 573, 20, 589, 130);

    connect(m_effects, &QButtonGroup::idClicked, this, [this](int k) { OnEffectClicked(k); });
    // Choosing in or out only records the new target; nothing is posted until an effect is
    // clicked.
    connect(m_targetGroup, &QButtonGroup::idClicked, this, [this] {
        if (!m_initialised) return;
        ReadControls();
    });
    for (QSlider* s : {m_inSlider, m_outSlider})
        connect(s, &QSlider::valueChanged, this, [this, s](int v) {
            // The slider writes its speed straight into the record; LoadControls then copies it to
            // the matching field, and its own setValue is stopped here by m_loading.
            if (!m_initialised || m_loading) return;
            (s == m_inSlider ? m_effect.inSpeed : m_effect.outSpeed) = v;
            LoadControls();
            Post();
        });
    for (CNumField* f : {m_inSpeed, m_hold, m_outSpeed, m_wait})
        connect(f, &CNumField::edited, this, [this] {
            if (!m_initialised || m_loading) return;
            ReadControls();
            LoadControls();
            Post();
        });
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int row) { ScrollTo(row); });

    // Runs before m_initialised is set, with m_target 0, so the in button starts checked.
    LoadControls();
    SetFontAll(this, PaneFont());
    m_initialised = true;
}

QAbstractButton* CEffectPage::EffectButton(int k) const {
    return m_effects->button(k);
}

int CEffectPage::EffectOfButton(int k) const {
    // Example: at first row 1, button 3 gives (1 + 0) * 8 + 0 = 8; at row 22, button 26 gives (22
    // + 2) * 8 + 7 = 199.
    return k < kFixedButtons ? k : (m_firstRow + (k - kFixedButtons) / kGridColumns) * kGridColumns +
                                       (k - kFixedButtons) % kGridColumns;
}

void CEffectPage::Refresh() {
    IAttrViewLink* link = GetAttrViewLink();
    // Without a link or a current record the old record stays.
    if (const CPageEffect* current = link ? link->CurrentEffect() : nullptr)
        m_effect.CopyFrom(*current);
    if (m_initialised) LoadControls();
}

void CEffectPage::ReadControls() {
    if (m_targetGroup->checkedId() >= 0) m_target = m_targetGroup->checkedId();
    m_effect.inSpeed = m_inSpeed->Read();
    m_effect.hold = m_hold->Read();
    m_effect.outSpeed = m_outSpeed->Read();
    // The wait field is stored in the record's extra member.
    m_effect.extra = m_wait->Read();
}

void CEffectPage::LoadControls() {
    m_loading = true;
    m_targetGroup->button(m_target)->setChecked(true);
    m_inSpeed->Load(m_effect.inSpeed);
    m_hold->Load(m_effect.hold);
    m_outSpeed->Load(m_effect.outSpeed);
    m_wait->Load(m_effect.extra);
    // Icons are rebuilt only when the effect changes; the starting -2 makes the first load set
    // them unless the record itself holds -2.
    if (m_inShown != m_effect.inEffect) {
        m_inButton->setIcon(IconOf(m_effect.inEffect));
        m_inShown = m_effect.inEffect;
    }
    if (m_outShown != m_effect.outEffect) {
        m_outButton->setIcon(IconOf(m_effect.outEffect));
        m_outShown = m_effect.outEffect;
    }
    m_inSlider->setValue(m_effect.inSpeed);
    m_outSlider->setValue(m_effect.outSpeed);
    m_loading = false;
}

void CEffectPage::Post() {
    PostToActiveView(WM_USER_EFFECT, reinterpret_cast<intptr_t>(&m_effect), 0, m_effect);
}

void CEffectPage::OnEffectClicked(int k) {
    if (!m_initialised) return;
    ReadControls();
    // Reading first keeps unposted field edits and the current target before the effect is
    // changed.
    ChooseEffect(m_effect, m_target, EffectOfButton(k));
    LoadControls();
    Post();
}

void CEffectPage::ScrollTo(int row) {
    row = std::clamp(row, kFirstRow, kLastRow);
    // setValue re-enters ScrollTo with the same row, which updates m_firstRow; the outer call then
    // stops at the next check.
    if (m_scroll->value() != row) m_scroll->setValue(row);
    if (row == m_firstRow) return;
    m_firstRow = row;
    // Only grid buttons are refreshed; the fixed three keep effects 0 to 2.
    for (int k = kFixedButtons; k < kFixedButtons + kGridRows * kGridColumns; ++k)
        EffectButton(k)->setIcon(IconOf(EffectOfButton(k)));
}

CEffectPage::~CEffectPage() {
    DisconnectControls(this);
}
