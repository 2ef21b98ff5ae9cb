/*
 * Builds the two clock property dialogs, laid out in dialog units, and keeps their sample text
 * live. The base class owns the format as code page 949 bytes, the local time taken once at
 * construction and the sample label. Each derived dialog supplies LoadControls to render the
 * sample from those values. Every edit updates the members and then reloads the controls with
 * m_loading set, so the reload's own signals are ignored. OK refuses to close while the sample is
 * empty. The clock dialog adds a clock/timer mode whose duration, start and end numbers are kept
 * consistent with one another.
 */
#include "app/attributes/clock_dialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdlib>

#include "app/attributes/num_field.h"
#include "app/attributes/pane_controls.h"
#include "model/clock_object.h"
#include "platform/cp949.h"

const char kInvalidFormatMessage[] = "Please enter valid format string";

namespace {

// Start and end stay within -10000..10000, and the duration field allows up to 30000.
constexpr int kRangeLimit = 10000;
constexpr int kDurationLimit = 30000;

// Clock formats fill the editable list and counter formats fill the fixed list.
const char* const kClockFormats[] = {"h:mm",        "h:mm tt", "hh:mm tt", "h:mm:ss tt",
                                     "hh:mm:ss tt", "h:mm:ss", "H:mm:ss",  "HH:mm:ss",
                                     "mm:ss",       "M.D(A) h:mm"};
const char* const kTimerFormats[] = {"s", "ss", "m:ss", "mm:ss", "h:mm:ss", "hh:mm:ss"};

const char kNotation[] =
    "Y = year, M = month, D = day\nA = weekday name\nB = month name\n\nh = hour, m = minute, "
    "s = second\nt = am/pm\n\nh = 12 hour, H = 24 hour\n\nYY, MM, DD, AA, BB, hh, mm, ss\n  = "
    "full / leading zero\n\nY, M, D, A, B, h, m, s\n  = abbriviated / no leading zero";

// Dialog units of an 8-point dialog font to pixels.
int DluX(int x) {
    // Example: 100 dialog units give 150 pixels across and 162 down (1300 / 8, rounded down).
    return x * 3 / 2;
}
int DluY(int y) {
    return y * 13 / 8;
}

void PlaceDlu(QWidget* w, int x, int y, int cx, int cy) {
    w->setGeometry(DluX(x), DluY(y), DluX(cx), DluY(cy));
}

QLabel* AddStatic(QWidget* dlg, const char* text, int x, int y, int cx = 30, int cy = 8) {
    auto* l = new QLabel(QString::fromUtf8(text), dlg);
    PlaceDlu(l, x, y, cx, cy);
    return l;
}

QComboBox* AddFormatList(QWidget* dlg, int id, bool editable, int x, int y) {
    auto* c = new QComboBox(dlg);
    c->setObjectName(QString::number(id));
    c->setEditable(editable);
    c->setInsertPolicy(QComboBox::NoInsert);
    if (editable) c->setCompleter(nullptr);  // what is typed is the format, as typed
    // The flag also picks the entries: the editable list takes the clock formats and the fixed one
    // the timer formats.
    if (editable)
        for (const char* f : kClockFormats) c->addItem(QString::fromLatin1(f));
    else
        for (const char* f : kTimerFormats) c->addItem(QString::fromLatin1(f));
    PlaceDlu(c, x, y, 86, 13);
    return c;
}

// Fields 1012, 1014 and 1016 have the up-downs 1013, 1015 and 1017.
CNumField* AddNumber(QWidget* dlg, int id, int low, int high, int y) {
    return new CNumField(dlg, id, low, high, QRect(DluX(51), DluY(y), DluX(40), DluY(14)), id + 1);
}

QLabel* AddSecondsStatic(QWidget* dlg, int id, int y) {
    QLabel* l = AddStatic(dlg, "", 94, y, 43, 8);
    l->setObjectName(QString::number(id));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QString ToText(const std::string& cp949) {
    return QString::fromStdString(platform::cp949::ToUtf8(cp949));
}

}  // namespace

QString SecondsText(int seconds) {
    // Example: -3725 gives (-01:02:05), since 3725 / 3600 = 1 hour, 3725 / 60 % 60 = 2 minutes and
    // 3725 % 60 = 5 seconds.
    const int s = std::abs(seconds);
    return QStringLiteral("(%1%2:%3:%4)")
        .arg(seconds < 0 ? QStringLiteral("-") : QString())
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

CClockSampleDlg::CClockSampleDlg(QWidget* parent, std::time_t now, int formatTop,
                                 int formatLabelLeft, int formatLeft)
    : QDialog(parent) {
    // The time is fixed here, so the sample does not tick while the dialog is open.
    localtime_r(&now, &m_time);
    setFixedSize(DluX(285), DluY(178));
    setFont(PaneFont());
    PlaceDlu(new QGroupBox(QStringLiteral("Appearance sample"), this), 7, 7, 137, 30);
    m_sample = new QLabel(this);
    m_sample->setObjectName(QStringLiteral("1027"));
    m_sample->setAlignment(Qt::AlignCenter);
    PlaceDlu(m_sample, 14, 18, 123, 14);
    PlaceDlu(new QGroupBox(QStringLiteral("Setting"), this), 7, 39, 137, 107);
    AddStatic(this, "Format:", formatLabelLeft, formatTop + 2);
    m_clockFormats = AddFormatList(this, 1004, true, formatLeft, formatTop);
    PlaceDlu(new QGroupBox(QStringLiteral("Time format notation"), this), 149, 7, 129, 139);
    AddStatic(this, kNotation, 155, 19, 116, 120)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    PlaceDlu(ok, 91, 157, 50, 14);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    PlaceDlu(cancel, 144, 157, 50, 14);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    connect(m_clockFormats, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Both list signals are ignored while loading and until Initialise has run, so building
        // and reloading the list never rewrites the format.
        if (!m_loading && m_initialised && i >= 0) SetFormat(m_clockFormats->itemText(i));
    });
    connect(m_clockFormats, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!m_loading && m_initialised) SetFormat(text);
    });
}

// LoadControls is virtual, so it is called from here, after the derived constructor has built its
// controls, and not from the base constructor.
void CClockSampleDlg::Initialise() {
    m_loading = true;
    LoadControls();
    QFont sampleFont(QStringLiteral("Times New Roman"));
    sampleFont.setPointSize(15);
    m_sample->setFont(sampleFont);
    m_clockFormats->setEditText(ToText(m_format));
    m_loading = false;
    m_initialised = true;
}

void CClockSampleDlg::SetFormat(const QString& text) {
    // A character the format cannot hold leaves no format, and so no sample.
    m_format = platform::cp949::FromUtf8(text.toStdString()).value_or(std::string());
    m_loading = true;
    LoadControls();
    m_loading = false;
}

void CClockSampleDlg::ShowSample(const std::string& sample) {
    m_sample->setText(ToText(sample));
}

QString CClockSampleDlg::GetSampleText() const {
    return m_sample->text();
}

void CClockSampleDlg::accept() {
    // An empty sample comes from a format that could not be converted or that renders no text; the
    // warning shows and the dialog stays open.
    if (m_sample->text().isEmpty()) {
        QMessageBox::warning(this, windowTitle(), QString::fromLatin1(kInvalidFormatMessage),
                             QMessageBox::Ok);
        return;
    }
    QDialog::accept();
}

CClockDlg::CClockDlg(QWidget* parent, std::time_t now) : CClockSampleDlg(parent, now, 68, 18, 51) {
    setWindowTitle(QStringLiteral("Clock/Timer Property"));
    AddStatic(this, "Mode:", 18, 51);
    m_modeGroup = new QButtonGroup(this);
    auto* clock = new QRadioButton(QStringLiteral("Clock"), this);
    clock->setObjectName(QStringLiteral("1025"));
    PlaceDlu(clock, 51, 51, 38, 10);
    auto* timer = new QRadioButton(QStringLiteral("Timer"), this);
    timer->setObjectName(QStringLiteral("1026"));
    PlaceDlu(timer, 92, 51, 40, 10);
    m_modeGroup->addButton(clock, kClock);
    m_modeGroup->addButton(timer, kTimer);
    m_timerFormats = AddFormatList(this, 1028, false, 51, 68);
    // The dialog opens in clock mode, so the timer list and the start and end texts are hidden,
    // and the start and end fields are disabled until Timer is chosen.
    m_timerFormats->hide();
    AddStatic(this, "Duration:", 18, 89)->setObjectName(QStringLiteral("1018"));
    m_durationField = AddNumber(this, 1012, 0, kDurationLimit, 87);
    m_durationText = AddSecondsStatic(this, 1021, 89);
    AddStatic(this, "Start:", 18, 108)->setObjectName(QStringLiteral("1019"));
    m_startField = AddNumber(this, 1014, -kRangeLimit, kRangeLimit, 106);
    m_startField->setEnabled(false);
    m_startText = AddSecondsStatic(this, 1023, 108);
    m_startText->hide();
    AddStatic(this, "End:", 18, 127)->setObjectName(QStringLiteral("1020"));
    m_endField = AddNumber(this, 1016, -kRangeLimit, kRangeLimit, 125);
    m_endField->setEnabled(false);
    m_endText = AddSecondsStatic(this, 1022, 127);
    m_endText->hide();

    connect(m_modeGroup, &QButtonGroup::idClicked, this, [this](int m) { OnModeClicked(m); });
    connect(m_timerFormats, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_loading && m_initialised && i >= 0) SetFormat(m_timerFormats->itemText(i));
    });
    connect(m_durationField, &CNumField::edited, this, [this] { OnDurationEdited(); });
    connect(m_startField, &CNumField::edited, this, [this] { OnStartOrEndEdited(); });
    connect(m_endField, &CNumField::edited, this, [this] { OnStartOrEndEdited(); });

    // The first timer format is selected with loading set, so the clock format stays the default.
    m_loading = true;
    m_timerFormats->setCurrentIndex(0);
    m_loading = false;
    Initialise();
}

void CClockDlg::ReadFields() {
    // When no button is checked (checkedId -1), the current mode stays.
    if (m_modeGroup->checkedId() >= 0) m_mode = m_modeGroup->checkedId();
    m_duration = m_durationField->Read();
    m_start = m_startField->Read();
    m_end = m_endField->Read();
}

void CClockDlg::LoadControls() {
    // The caller's loading flag is restored, so a caller that had already set it finds it still
    // set.
    const bool was = m_loading;
    m_loading = true;
    m_modeGroup->button(m_mode)->setChecked(true);
    m_durationField->Load(m_duration);
    m_startField->Load(m_start);
    m_endField->Load(m_end);
    // In timer mode the sample is the counter formatted from start and end; in clock mode it is
    // the construction time formatted as a clock.
    ShowSample(m_mode == kTimer ? CClockObject::FormatCounter(m_format, 0, m_start, m_end)
                                : CClockObject::FormatPicture(m_format, m_time));
    m_startText->setText(SecondsText(m_start));
    m_endText->setText(SecondsText(m_end));
    // A duration below 1 shows as infinite, which matches GetDuration's 0 meaning no limit.
    m_durationText->setText(m_duration < 1 ? QStringLiteral("(Infinite)")
                                           : SecondsText(m_duration));
    m_loading = was;
}

void CClockDlg::OnModeClicked(int mode) {
    // Clicking the mode already in force, or any click before Initialise, does nothing.
    if (mode == m_mode || !m_initialised) return;
    const bool timer = mode == kTimer;
    m_startField->setEnabled(timer);
    m_endField->setEnabled(timer);
    // Entering timer mode derives the duration from start and end. With the defaults 9 and 1 it is
    // |1 - 9| + 1 = 9 seconds.
    if (timer) m_duration = std::abs(m_end - m_start) + 1;
    m_startText->setVisible(timer);
    m_endText->setVisible(timer);
    m_timerFormats->setVisible(timer);
    m_clockFormats->setVisible(!timer);
    QComboBox* shown = timer ? m_timerFormats : m_clockFormats;
    m_mode = mode;
    // The format becomes the shown list's current text, and SetFormat reloads the controls and the
    // sample.
    SetFormat(shown->currentText());
}

void CClockDlg::OnDurationEdited() {
    if (m_loading || !m_initialised) return;
    ReadFields();
    if (m_mode == kTimer) {
        // The end moves and keeps the count's direction. Start 9, end 1 and duration 5 give end 9
        // - 5 + 1 = 5. Start 1 with end above it and duration 5 give end 5.
        m_end = m_end < m_start ? m_start - m_duration + 1 : m_start + m_duration - 1;
        m_end = std::clamp(m_end, -kRangeLimit, kRangeLimit);
        // Clamping can shorten the count, so the duration is recomputed from the clamped end.
        // Start 9990 with duration 30 gives end 10019, which clamps to 10000, so the duration
        // becomes 11.
        m_duration = std::abs(m_end - m_start) + 1;
    }
    m_loading = true;
    LoadControls();
    m_loading = false;
}

void CClockDlg::OnStartOrEndEdited() {
    if (m_loading || !m_initialised) return;
    ReadFields();
    // The duration counts both ends: start 3 and end -2 give 6.
    m_duration = std::abs(m_end - m_start) + 1;
    m_loading = true;
    LoadControls();
    m_loading = false;
}

CResidentClockDlg::CResidentClockDlg(QWidget* parent, std::time_t now)
    : CClockSampleDlg(parent, now, 54, 17, 50) {
    setWindowTitle(QStringLiteral("Resident Clock Property"));
    // Called from this derived constructor, so this class's LoadControls is the one that runs.
    Initialise();
}

void CResidentClockDlg::LoadControls() {
    // The resident clock has no mode, so its sample is always the construction time formatted as a
    // clock.
    ShowSample(CClockObject::FormatPicture(m_format, m_time));
}

CClockSampleDlg::~CClockSampleDlg() {
    DisconnectControls(this);
}
