/*
 * Builds and runs the settings dialog for the board. The constructor enters the board library's
 * configuration mode and refreshes the board's mirror, and fills the controls from the board only
 * if both succeed. Each control's handler writes one setting to the board. Handlers whose setting
 * changes others then re-read every control through LoadControls, which sets m_loading so that the
 * value changes it causes are not written back. The input page holds the level sliders, and the
 * lower page shows timing values the user cannot set. OK leaves configuration mode with 1 and
 * stores the 0 IRE choice; Cancel, when ready, leaves it with 0 and restores the saved 0 IRE
 * state.
 */
#include "controlpanel/trimova3_control_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "boardlib/QX710Lib.h"
#include "controlpanel/trimova3_board.h"
#include "platform/drivers/driver_api.h"

namespace {

// Fetches a control by id as a given widget type; qobject_cast gives null when the widget is of
// another type, so each call depends on the id naming a widget of that type.
template <typename W>
W* As(QWidget* w) {
    return qobject_cast<W*>(w);
}

}  // namespace

CTrimova3ControlDlg::CTrimova3ControlDlg(CTrimova3Board& board, QWidget* parent)
    : CBitmapPatternDlg(parent) {
    setWindowTitle("Trimova3 Control v3.0");
    UsePanelLook();
    AttachBoard(&board);
    // The widgets are built before the ready check, so the dialog has all its controls even when
    // the board cannot be used.
    Build();
    // Without configuration mode no control would reach the board: say so and stop.
    m_ready = QX710_EnterConfigurationMode() == 0 && board.RefreshMirror();
    // On failure the controls keep the values they were built with and are never loaded from the
    // board; Ready() then answers false.
    if (!m_ready) {
        PanelMessage(this, PanelIsKorean()
                               ? QStringLiteral("Trimova 초기화 실패 (또는 장치 사용중) !")
                               : QStringLiteral("Trimova init error (or Device used) !"));
        return;
    }
    LoadControls();
    // The input page was hidden in Build, so once the board is ready both pages start hidden.
    m_lowerPage->setVisible(false);
}

void CTrimova3ControlDlg::Build() {
    CTrimova3Board& b = *m_board;
    // Wraps a setter whose setting changes others: after the write, LoadControls reads every
    // control back from the board. The m_loading check keeps the value changes made by
    // LoadControls from writing to the board again and reloading without end.
    auto reloadAfter = [this](auto fn) {
        return [this, fn](int v) {
            if (m_loading) return;
            fn(v);
            LoadControls();
        };
    };
    // Wraps a setter that affects only its own control: it writes while not loading and does not
    // reload.
    auto plain = [this](auto fn) {
        return [this, fn](int v) {
            if (!m_loading) fn(v);
        };
    };
    auto* mode = Combo(5013, "Video Mode:", {"NTSC", "PAL"});
    connect(mode, &QComboBox::currentIndexChanged, this, reloadAfter([&b](int i) {
                // The standard is written only on Windows NT. Elsewhere the reload still runs, and
                // LoadControls shows index 0 there, so the combo returns to NTSC.
                if (platform::drivers::IsWindowsNT()) b.SetStandard(i);
            }));
    auto* input = Combo(5009, "Input Mode:", {"Composite", "S-Video", "YUV", "Digital (SDI)"});
    connect(input, &QComboBox::currentIndexChanged, this,
            reloadAfter([&b](int i) { b.SetInput(i); }));
    auto* out1 = Combo(5010, "Output Mode1:", {"Graphic Only", "Overlay"});
    connect(out1, &QComboBox::currentIndexChanged, this,
            plain([&b](int i) { b.SetOutputMode(i ? 3 : 0); }));
    auto* out2 = Combo(5016, "Output Mode2:", {"Composite", "S-Video"});
    connect(out2, &QComboBox::currentIndexChanged, this,
            plain([&b](int i) { b.SetOutSVideo(i != 0); }));
    auto* genlock = Combo(5060, "Genlock Mode:", {"External", "Internal"});
    connect(genlock, &QComboBox::currentIndexChanged, this,
            reloadAfter([&b](int i) { b.SetGenlockSource(i); }));
    auto* select = Combo(5014, "Genlock Select:", {"Input", "Black Burst"});
    // Index 0 (Input) writes true; LoadControls shows index 0 only when GenlockSelect() is 1 and
    // shows Black Burst for any other value.
    connect(select, &QComboBox::currentIndexChanged, this,
            plain([&b](int i) { b.SetGenlockSelect(i == 0); }));
    // H-Phase reloads, and the reload also copies HSync() into the lower page's H-Sync slider
    // 5063.
    connect(Slider(5045, 5069, "H-Phase:", 0, 511), &QSlider::valueChanged, this,
            reloadAfter([&b](int v) { b.SetHSync(v); }));
    connect(Slider(5046, 5070, "SC-Phase:", 0, 255), &QSlider::valueChanged, this,
            plain([&b](int v) { b.SetSubcarrier(v); }));
    connect(Slider(5047, 5072, "Key Delay:", 0, 511), &QSlider::valueChanged, this,
            plain([&b](int v) { b.SetKeyDelay(v); }));
    // Key phase is signed and runs from -3 to 3.
    connect(Slider(5053, 5094, "Key Phase:", -3, 3), &QSlider::valueChanged, this,
            plain([&b](int v) { b.SetKeyPhase(v); }));
    connect(Slider(5052, 5075, "V-Sync:", 1, 525), &QSlider::valueChanged, this,
            plain([&b](int v) { b.SetVSync(v); }));
    Slider(5044, 5068, "Video Gain:", 0, 255);  // not connected
    auto* keyer = new QCheckBox("Use Digital Keyer");
    m_controls[1020] = keyer;
    // Switching the keyer does not reload everything: it reads H-Sync and Key Delay back from the
    // board into the lower page's sliders 5063 and 5064 only.
    connect(keyer, &QCheckBox::toggled, this, [this, &b](bool on) {
        if (m_loading) return;
        b.SetDigitalKeyer(on);
        SetSlider(5063, b.HSync());
        SetSlider(5064, b.KeyDelay());
    });
    auto* zero = new QCheckBox("0 IRE");
    m_controls[1030] = zero;
    connect(zero, &QCheckBox::toggled, this, [this, &b](bool on) {
        if (!m_loading) b.Set0IRE(on);
    });
    // Both check boxes span the caption and slider columns.
    Grid()->addWidget(keyer, NextRow(), 0, 1, 2);
    Grid()->addWidget(zero, NextRow(), 0, 1, 2);
    AddPatternCombo();

    // Input page: the levels of the current input.
    m_inputPage = new QGroupBox("Input");
    auto* levels = new QGridLayout(m_inputPage);
    // Each row ties a slider, its number display and its caption label to the board setter the
    // slider drives. All three ids go into m_controls so that LoadControls and ApplyLevelEnabling
    // can reach them, and m_displays maps the slider to its display.
    const struct {
        int slider, display, label, min, max;
        const char* caption;
        void (CTrimova3Board::*set)(int);
    } rows[] = {{5066, 5088, 1023, 0, 255, "Brightness :", &CTrimova3Board::SetBrightness},
                {5067, 5090, 1024, -128, 127, "Contrast :", &CTrimova3Board::SetContrast},
                {5071, 5091, 1021, -128, 127, "Saturation :", &CTrimova3Board::SetSaturation},
                {5093, 5092, 1022, 0, 255, "Hue : ", &CTrimova3Board::SetHue}};
    int r = 0;
    for (const auto& row : rows) {
        auto* label = new QLabel(row.caption);
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(row.min, row.max);
        auto* display = new QLabel;
        m_controls[row.label] = label;
        m_controls[row.slider] = slider;
        m_controls[row.display] = display;
        m_displays[row.slider] = row.display;
        // The member pointer is copied into a local so the lambda captures it by value; the rows
        // table is local to Build and is gone when the handler runs.
        auto set = row.set;
        connect(slider, &QSlider::valueChanged, this,
                [this, &b, set, display = row.display](int v) {
                    // The number display follows the slider even while loading; only the write to
                    // the board is skipped then.
                    SetItemNumber(display, v);
                    if (!m_loading) (b.*set)(v);
                });
        levels->addWidget(label, r, 0);
        levels->addWidget(slider, r, 1);
        levels->addWidget(display, r++, 2);
    }
    m_inputPage->setVisible(false);
    // The page spans all three columns: caption, slider and number.
    Grid()->addWidget(m_inputPage, NextRow(), 0, 1, 3);

    // Lower page: what the board now uses, shown only.
    m_lowerPage = new QGroupBox;
    auto* lower = new QGridLayout(m_lowerPage);
    // These rows have no setter: the sliders only mirror values that LoadControls and the keyer
    // handler put into them, and their handlers update only the number display.
    const struct {
        int slider, display, min, max;
        const char* caption;
    } shows[] = {{5062, 5086, 1, 525, "V-Sync:"},
                 {5063, 5089, 0, 511, "H-Sync:"},
                 {5064, 1000, 0, 511, "Key Delay:"}};
    r = 0;
    for (const auto& s : shows) {
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(s.min, s.max);
        auto* display = new QLabel;
        m_controls[s.slider] = slider;
        m_controls[s.display] = display;
        m_displays[s.slider] = s.display;
        connect(slider, &QSlider::valueChanged, this,
                [this, display = s.display](int v) { SetItemNumber(display, v); });
        lower->addWidget(new QLabel(s.caption), r, 0);
        lower->addWidget(slider, r, 1);
        lower->addWidget(display, r++, 2);
    }
    Grid()->addWidget(m_lowerPage, NextRow(), 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    QPushButton* inputButton = Button(5081, "  In&put >>");
    QPushButton* defaults = Button(5061, "DE&FAULTS");
    QPushButton* init = Button(5065, "BOARD &INIT");
    QPushButton* ok = Button(5082, "&OK");
    QPushButton* cancel = Button(5083, "&Cancel");
    // The buttons are laid out left to right in this order.
    for (QPushButton* p : {inputButton, defaults, init, ok, cancel}) buttons->addWidget(p);
    Grid()->addLayout(buttons, NextRow(), 0, 1, 3);
    connect(inputButton, &QPushButton::clicked, this, &CTrimova3ControlDlg::OnInputButton);
    // DEFAULTS is not guarded by m_loading: it resets the board and then reloads every control
    // from it.
    connect(defaults, &QPushButton::clicked, this, [this, &b] {
        b.ResetDefaults();
        LoadControls();
    });
    connect(init, &QPushButton::clicked, this, &CTrimova3ControlDlg::OnBoardInit);
    connect(ok, &QPushButton::clicked, this, &CTrimova3ControlDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CTrimova3ControlDlg::reject);
}

// Enables the four level rows from the board's input index, which is the Input combo's index.
// Input 3 (Digital SDI) disables every row. Input 2 (YUV) also disables the Hue row (slider 5093,
// display 5092, label 1022). For example, input 2 leaves brightness, contrast and saturation on
// and hue off, and inputs 0 and 1 leave all four on.
void CTrimova3ControlDlg::ApplyLevelEnabling() {
    const int input = m_board->Input();
    for (int id : {5066, 5067, 5071, 5093, 5088, 5090, 5091, 5092, 1023, 1024, 1021, 1022}) {
        bool on = input != 3;
        if (id == 5093 || id == 5092 || id == 1022) on = on && input != 2;
        Control(id)->setEnabled(on);
    }
}

// Copies every board value into its control. m_loading is set before the first setter and cleared
// only after the last step, so the handlers those setters fire update displays but write nothing.
void CTrimova3ControlDlg::LoadControls() {
    CTrimova3Board& b = *m_board;
    m_loading = true;
    const bool nt = platform::drivers::IsWindowsNT();
    SetCombo(5013, nt && b.Standard() == 1 ? 1 : 0);
    SetCombo(5009, b.Input());
    SetCombo(5010, b.OutputMode() == 3 ? 1 : 0);
    SetCombo(5016, b.OutSVideo() ? 1 : 0);
    SetCombo(5060, b.GenlockSource() == 1 ? 1 : 0);
    // The mapping is inverted: a board value of 1 shows index 0 (Input), and any other value shows
    // index 1 (Black Burst).
    SetCombo(5014, b.GenlockSelect() == 1 ? 0 : 1);
    const bool digital = b.Input() == 3;
    // Genlock Select is usable only for a non-digital input whose genlock source is not 1
    // (Internal).
    Control(5014)->setEnabled(!digital && b.GenlockSource() != 1);
    SetSlider(5045, b.HSync());
    SetSlider(5046, b.Subcarrier());
    SetSlider(5047, b.KeyDelay());
    SetSlider(5053, b.KeyPhase());
    SetSlider(5052, b.VSync());
    auto* keyer = As<QCheckBox>(Control(1020));
    keyer->setEnabled(digital);
    // The keyer is offered only for digital input; for any other input it shows unchecked whatever
    // the board holds.
    keyer->setChecked(digital && b.DigitalKeyer());
    As<QCheckBox>(Control(1030))->setChecked(b.ZeroIre());
    SetSlider(5066, b.Brightness());
    SetSlider(5067, b.Contrast());
    SetSlider(5071, b.Saturation());
    SetSlider(5093, b.Hue());
    // The lower page repeats V-Sync, H-Sync and Key Delay as the board now reports them.
    SetSlider(5062, b.VSync());
    SetSlider(5063, b.HSync());
    SetSlider(5064, b.KeyDelay());
    ApplyLevelEnabling();
    m_loading = false;
}

void CTrimova3ControlDlg::OnInputButton() {
    m_inputShown = !m_inputShown;
    // The level controls take the place of the lower page.
    m_inputPage->setVisible(m_inputShown);
    // The button's arrows show which way the next press goes; the ampersand keeps P as the
    // mnemonic in both texts.
    As<QPushButton>(Control(5081))->setText(m_inputShown ? "<< In&put" : "  In&put >>");
    // The enabling is applied again because the board's input may have changed since the last
    // load.
    ApplyLevelEnabling();
    // The dialog resizes to fit the page that was just shown or hidden.
    adjustSize();
}

// Leaves configuration mode with 1 and resets the board library. When m_own is set, the board is
// reopened at the same index; if that fails, the controls keep their old values. Otherwise the
// mirror is refreshed and the controls are reloaded.
void CTrimova3ControlDlg::OnBoardInit() {
    QX710_LeaveConfigurationMode(1);
    QX710_Reset();
    if (m_own) {
        const int index = m_own->Index();
        if (!ReopenBoard(index, nullptr)) return;
    }
    m_board->RefreshMirror();
    LoadControls();
}

void CTrimova3ControlDlg::accept() {
    QX710_LeaveConfigurationMode(1);
    // The 0 IRE choice is stored only on Windows NT; a failed store is reported, but the dialog
    // still closes with accept.
    if (platform::drivers::IsWindowsNT() && !m_board->Store0IRE())
        PanelMessage(this, "Failed RegSetValueEx");
    CBitmapPatternDlg::accept();
}

void CTrimova3ControlDlg::reject() {
    // Only when initialisation succeeded: leaves configuration mode with 0 and puts the board's 0
    // IRE state back to its saved value.
    if (m_ready) {
        QX710_LeaveConfigurationMode(0);
        m_board->Set0IRE(m_board->SavedZeroIre());
    }
    CBitmapPatternDlg::reject();
}
