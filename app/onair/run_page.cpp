/*
 * Builds the run settings page from four spin boxes and a mode combo, each wired to OnChange.
 * OnChange copies the controls into m_values, then reloads the controls so the start and end
 * ranges follow each other, and asks the application context to store the settings. Loading always
 * goes through DoDataExchange(false) with signals blocked, so setting values never triggers
 * OnChange. The spin boxes show pages from 1, while m_values holds them from 0.
 */
#include "app/onair/run_page.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include "app/frame/app_context.h"
#include "model/vexal_doc.h"

namespace {

// Turns right and bottom edges into QRect's width and height: Box(8, 24, 86, 40) is a 78 x 16
// rectangle at (8, 24).
QRect Box(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace

CRunPage::CRunPage(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QString::fromUtf8(kTitle));
    auto* group = new QGroupBox(this);
    group->setGeometry(Box(0, 0, 606, 138));
    struct Row {
        const char* label;
        // A reference to the member pointer, so the loop below assigns m_start, m_end, m_repeat
        // and m_delay themselves.
        QSpinBox*& spin;
        int top;
    };
    const Row rows[] = {
        {"시작 페이지:", m_start, 21},
        {"끝 페이지:", m_end, 48},
        {"반복 횟수:", m_repeat, 75},
        {"반복 지연:", m_delay, 102},
    };
    for (const Row& row : rows) {
        auto* label = new QLabel(QString::fromUtf8(row.label), this);
        label->setGeometry(Box(8, row.top + 3, 86, row.top + 19));
        row.spin = new QSpinBox(this);
        row.spin->setGeometry(Box(88, row.top, 158, row.top + 21));
        row.spin->setAlignment(Qt::AlignRight);
        connect(row.spin, &QSpinBox::valueChanged, this, [this] { OnChange(); });
    }
    // Start and end get their ranges only in DoDataExchange, because those ranges depend on the
    // loaded values and the page count.
    m_repeat->setRange(1, RunSettings::kMaxRepeat);
    m_delay->setRange(0, RunSettings::kMaxDelay);
    auto* modeLabel = new QLabel(QString::fromUtf8("송출 모드:"), this);
    modeLabel->setGeometry(Box(170, 24, 230, 40));
    m_mode = new QComboBox(this);
    m_mode->setGeometry(Box(235, 21, 355, 43));
    for (const char* name : kModeNames) m_mode->addItem(QString::fromUtf8(name));
    connect(m_mode, &QComboBox::currentIndexChanged, this, [this] { OnChange(); });

    // Runs while m_bInitialized is still false, so OnChange ignores anything that slips through;
    // the controls get the default values and a page count of zero.
    DoDataExchange(false);
    m_bInitialized = true;
    // From here the application context can reach this page to set the page limit and load a
    // document's settings.
    g_appContext.SetRunSettingsPage(this);
    if (const CVexalDoc* doc = g_appContext.GetActiveDocument()) {
        // The limit is set before the settings are loaded, so the end range uses this document's
        // page count.
        SetEndPageLimit(doc->GetPageCount());
        LoadFromDocument(*doc);
    }
}

CRunPage::~CRunPage() {
    // Clears the registration only if it is still this page, so a page registered later stays
    // registered.
    if (g_appContext.GetRunSettingsPage() == this) g_appContext.SetRunSettingsPage(nullptr);
}

QSpinBox* CRunPage::Spin(int id) const {
    switch (id) {
        case ID_RUN_START:
            return m_start;
        case ID_RUN_END:
            return m_end;
        case ID_RUN_REPEAT:
            return m_repeat;
        case ID_RUN_DELAY:
            return m_delay;
        default:
            return nullptr;
    }
}

void CRunPage::SetEndPageLimit(int pageCount) {
    m_pageCount = pageCount;
    if (m_bInitialized) DoDataExchange(false);
}

void CRunPage::LoadFromDocument(const CVexalDoc& doc) {
    m_values = doc.GetRunSettings();
    if (m_bInitialized) DoDataExchange(false);
}

void CRunPage::DoDataExchange(bool save) {
    if (save) {
        m_values.mode = m_mode->currentIndex();
        // The displayed value is one-based: a box showing 1 stores page 0.
        m_values.start = m_start->value() - 1;
        m_values.end = m_end->value() - 1;
        m_values.repeat = m_repeat->value();
        m_values.delay = m_delay->value();
        return;
    }
    // Loading must not store half-loaded values back: the ranges clamp as they are set.
    const QSignalBlocker b0(m_mode), b1(m_start), b2(m_end), b3(m_repeat), b4(m_delay);
    // Ranges are set before the values, because setValue clamps to the current range. With start 2
    // and end 5 (0-based), start may be 1..6 and end 3..page count.
    m_start->setRange(1, m_values.end + 1);
    m_end->setRange(m_values.start + 1, m_pageCount);
    m_start->setValue(m_values.start + 1);
    m_end->setValue(m_values.end + 1);
    m_repeat->setValue(m_values.repeat);
    m_delay->setValue(m_values.delay);
    // A stored mode outside the combo's items falls back to the first mode.
    m_mode->setCurrentIndex(m_values.mode >= 0 && m_values.mode < m_mode->count() ? m_values.mode
                                                                                  : 0);
}

void CRunPage::OnChange() {
    if (!m_bInitialized) return;
    DoDataExchange(true);
    // The other edit's range follows: the end never below the start, nor the start above.
    DoDataExchange(false);
    // Stored only after the values and the follow-up ranges are both current.
    g_appContext.StoreRunSettings();
}
