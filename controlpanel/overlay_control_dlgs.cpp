/*
 * Builds one live-editing dialog per overlay board variant on top of CTestPatternDlg. Each
 * constructor first records the board's current values with Keep, then adds combos and sliders
 * through LiveCombo and LiveSlider, whose handlers write straight to the board, then fills the
 * controls from the board with m_loading raised so that filling sends nothing. Any control that
 * sends marks the dialog changed, and reject then walks the kept values and writes back only those
 * the board no longer holds. The analog dialog also carries a hideable digital page, a defaults
 * button, and a full reload after input or output changes on revision 4 boards.
 */
#include "controlpanel/overlay_control_dlgs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "boardaccess/trimova_board.h"

// With no send since opening, nothing is read back at all; otherwise each kept getter is called
// and its setter runs only when the board differs from the value read at Keep time, so an
// untouched value costs no write.
void COverlayControlDlg::reject() {
    // In the order read, so that a value that depends on an earlier one (the per-input
    // timing follows the input) is compared once that one is back.
    if (m_changed)
        for (const Kept& kept : m_kept)
            if (kept.get() != kept.value) kept.set(kept.value);
    // The board is restored before the base class's reject runs.
    CTestPatternDlg::reject();
}

// The value is read at call time, so Keep has to run before any control can send; each constructor
// calls it before building its controls.
void COverlayControlDlg::Keep(std::function<int()> get, std::function<void(int)> set) {
    const int value = get();
    m_kept.push_back({std::move(get), std::move(set), value});
}

// Puts OK and Cancel right-aligned on a fresh grid row spanning all three columns; Cancel is
// connected to QDialog::reject, which is virtual, so the click reaches the overriding reject and
// its restore.
void COverlayControlDlg::AddOkCancel(int okId, int cancelId) {
    auto* row = new QHBoxLayout;
    QPushButton* ok = Button(okId, "&OK");
    QPushButton* cancel = Button(cancelId, "&Cancel");
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    Grid()->addLayout(row, NextRow(), 0, 1, 3);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Every send is wrapped so it marks the dialog changed first. Without onRelease every value change
// sends; with it a drag sends once, on release, while keyboard steps and page clicks send as they
// happen. Both paths are silenced while m_loading is set.
QSlider* COverlayControlDlg::LiveSlider(int id, int displayId, const QString& label, int min,
                                        int max, std::function<void(int)> send, bool onRelease) {
    QSlider* s = Slider(id, displayId, label, min, max);
    auto set = [this, send = std::move(send)](int v) {
        MarkChanged();
        send(v);
    };
    if (onRelease) {
        connect(s, &QSlider::sliderReleased, this, [this, s, set] {
            if (!m_loading) set(s->value());
        });
        // Keyboard and clicks end at once; only dragging waits for the release.
        connect(s, &QSlider::valueChanged, this, [this, s, set](int v) {
            // isSliderDown stays true throughout a drag, so this handler skips the drag's steps
            // and the release handler above sends the final value.
            if (!m_loading && !s->isSliderDown()) set(v);
        });
    } else {
        connect(s, &QSlider::valueChanged, this, [this, set](int v) {
            if (!m_loading) set(v);
        });
    }
    return s;
}

// Index -1, which QComboBox reports when it has no current item, sends nothing; m_loading keeps
// SetCombo's fills from reaching the board.
QComboBox* COverlayControlDlg::LiveCombo(int id, const QString& label, const QStringList& items,
                                         std::function<void(int)> set) {
    QComboBox* c = Combo(id, label, items);
    connect(c, &QComboBox::currentIndexChanged, this, [this, set](int i) {
        if (m_loading || i < 0) return;
        MarkChanged();
        set(i);
    });
    return c;
}

namespace {

// Board codes for the Output Mode items in order: Graphic Only sends 0, Live Only 2, Overlay 3.
constexpr int kOutputModes[3] = {0, 2, 3};
// Board codes for the Key Mode items in order: Flat 0, Alpha 16, Color 48.
constexpr int kKeyModes[3] = {0, 16, 48};

// Maps a board code back to its combo item; a code missing from the table shows as item 0. For
// example, ItemOf(kKeyModes, 48) is 2 and ItemOf(kKeyModes, 5) is 0.
int ItemOf(const int (&codes)[3], int code) {
    for (int i = 0; i < 3; ++i)
        if (codes[i] == code) return i;
    return 0;
}

}  // namespace

// Builds the analog dialog in the panel look: kept values first, then the live controls, the
// digital page and the buttons, then the pruning of items this board lacks, and last a fill from
// the board.
CTrimovaControlDlg::CTrimovaControlDlg(CTrimovaBoard& board, QWidget* parent)
    : COverlayControlDlg(parent) {
    setWindowTitle("Trimova Control v3.0");
    UsePanelLook();
    Attach(&board);
    CTrimovaBoard* b = &board;
    // Video mode is written only where IsWindowsNT reports nonzero; elsewhere both the live combo
    // and the Cancel restore leave the standard alone.
    const bool nt = IsWindowsNT() != 0;
    // Kept for Cancel, in the order read.
    Keep([b] { return b->GetVideoStandard(); },
         [b, nt](int v) {
             if (nt) b->SetVideoMode(v);
         });
    Keep([b] { return b->GetInputMode(); }, [b](int v) { b->SetInputMode(v); });
    Keep([b] { return b->GetOutputMode(); }, [b](int v) { b->SetOutputMode(v); });
    Keep([b] { return b->GetGenlockMode(); }, [b](int v) { b->SetGenlockMode(v); });
    Keep([b] { return b->GetKeyMode(); }, [b](int v) { b->SetKeyMode(v); });
    Keep([b] { return b->GetFlickerFilter(); }, [b](int v) { b->SetFlickerFilter(v); });
    Keep([b] { return b->GetVideoGain(); }, [b](int v) { b->SetVideoGain(v); });
    Keep([b] { return b->GetHPhase(); }, [b](int v) { b->SetHPhase(v); });
    Keep([b] { return b->GetScPhase(); }, [b](int v) { b->SetScPhase(v); });
    Keep([b] { return b->GetKeyDelay(); }, [b](int v) { b->SetKeyDelay(v); });
    // The key colour is kept as one int, red in bits 16 to 23, green in 8 to 15 and blue in 0 to
    // 7: r=255, g=128, b=0 packs to 0xFF8000, and the setter splits it back into 255, 128, 0.
    Keep(
        [b] {
            int r = 0, g = 0, bl = 0;
            b->GetKeyColor(&r, &g, &bl);
            return r << 16 | g << 8 | bl;
        },
        [b](int v) { b->SetKeyColor(v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF); });
    Keep([b] { return b->GetFlatKeyValue(); }, [b](int v) { b->SetFlatKeyValue(v); });
    Keep([b] { return b->GetDigitalColor(); }, [b](int v) { b->SetDigitalColor(v); });
    Keep([b] { return b->GetDigitalClock(); }, [b](int v) { b->SetDigitalClock(v); });
    Keep([b] { return b->GetDigitalDelay(); }, [b](int v) { b->SetDigitalDelay(v); });
    Keep([b] { return b->GetDigitalKeyDelay(); }, [b](int v) { b->SetDigitalKeyDelay(v); });

    // Read once here. On revision 4 boards, a change of input or output mode reloads every
    // control, so any value the board changed along with it is shown.
    const bool rev4 = b->GetRevision() == 4;
    auto reloadOnRev4 = [this, rev4] {
        if (rev4) LoadControls();
    };
    // The item index is sent as the video mode, NTSC 0 and PAL 1, and only on NT.
    QComboBox* mode = LiveCombo(5013, "Video Mode:", {"NTSC", "PAL"}, [b, nt](int i) {
        if (nt) b->SetVideoMode(i);
    });
    QComboBox* input = LiveCombo(5009, "Input Mode:", {"Composite", "S-Video", "YUV", "RGB"},
                                 [b, reloadOnRev4](int i) {
                                     b->SetInputMode(i);
                                     reloadOnRev4();
                                 });
    LiveCombo(5010, "Output Mode:", {"Graphic Only", "Live Only", "Overlay"},
              [b, reloadOnRev4](int i) {
                  // The item index is turned into the board code through kOutputModes, so Live
                  // Only sends 2, not 1.
                  b->SetOutputMode(kOutputModes[i]);
                  reloadOnRev4();
              });
    LiveCombo(5060, "Genlock Mode:", {"TV", "VCR"}, [b](int i) { b->SetGenlockMode(i); });
    LiveCombo(5012, "Key Mode:", {"Flat", "Alpha", "Color"}, [this, b](int i) {
        b->SetKeyMode(kKeyModes[i]);
        // The alpha key works only without the flicker filter.
        if (kKeyModes[i] == 16) {
            // Choosing Alpha forces the filter to Normal on the board and sets its combo to item 0
            // through SetCombo, which raises m_loading so the flicker handler does not fire in
            // turn.
            b->SetFlickerFilter(0);
            SetCombo(5011, 0);
        }
    });
    // onRelease is true, so video gain is sent once per drag, on release.
    LiveSlider(
        5044, 5068, "Video Gain:", 120, 255, [b](int v) { b->SetVideoGain(v); }, true);
    LiveSlider(5045, 5069, "H-Phase:", 0, 63, [b](int v) { b->SetHPhase(v); });
    LiveSlider(5046, 5070, "SC-Phase:", 0, 255, [b](int v) { b->SetScPhase(v); });
    LiveSlider(5047, 5072, "Key Delay:", 0, 255, [b](int v) { b->SetKeyDelay(v); });
    // Shared by all three colour sliders: it ignores the value passed and reads all three sliders,
    // so moving R also sends the current G and B, then repaints the swatch.
    auto sendColour = [this, b](int) {
        auto value = [this](int id) { return qobject_cast<QSlider*>(Control(id))->value(); };
        b->SetKeyColor(value(5048), value(5049), value(5050));
        auto* swatch = qobject_cast<QLabel*>(Control(5078));
        swatch->setStyleSheet(QString("background: rgb(%1,%2,%3)")
                                  .arg(value(5048))
                                  .arg(value(5049))
                                  .arg(value(5050)));
    };
    LiveSlider(5048, 5073, "Key Color: R", 0, 255, sendColour, true);
    LiveSlider(5049, 5076, "Key Color: G", 0, 255, sendColour, true);
    LiveSlider(5050, 5077, "Key Color: B", 0, 255, sendColour, true);
    // The swatch is a plain label registered in m_controls so that sendColour and LoadControls can
    // find it through Control; it has no caption of its own.
    auto* swatch = new QLabel;
    swatch->setMinimumSize(40, 16);
    m_controls[5078] = swatch;
    Grid()->addWidget(swatch, NextRow(), 1);
    LiveSlider(5051, 5074, "Flat Key Value:", 0, 15, [b](int v) { b->SetFlatKeyValue(v); });
    QComboBox* flicker =
        LiveCombo(5011, "Flicker Filter Mode:", {"Normal", "Flicker Free 1", "Flicker Free 2"},
                  [this, b](int i) {
                      // A flicker filter keys only flat: switch the key mode first.
                      if (i != 0 && b->GetKeyMode() != 0) {
                          b->SetKeyMode(0);
                          SetCombo(5012, 0);
                      }
                      b->SetFlickerFilter(i);
                  });
    AddPatternCombo(true);

    // The digital page.
    m_digital = new QGroupBox("Digital");
    // Built by hand instead of through Slider, because its rows go into the group box's own grid;
    // each slider still registers itself and its display in m_controls and m_displays, so
    // SetSlider and SetItemNumber find them.
    auto* page = new QGridLayout(m_digital);
    const struct {
        int slider, display, min, max;
        const char* caption;
    } rows[] = {{5058, 5085, 0, 7, "Digital Color:"},
                {5059, 5084, 0, 3, "Digital Clock:"},
                {5062, 5086, 0, 255, "Delay Coarse:"},
                {5063, 5089, 0, 255, "Delay Fine:"},
                {5064, 1000, 0, 7, "Key Delay:"}};
    for (int i = 0; i < 5; ++i) {
        auto* s = new QSlider(Qt::Horizontal);
        s->setRange(rows[i].min, rows[i].max);
        auto* d = new QLabel;
        m_controls[rows[i].slider] = s;
        m_controls[rows[i].display] = d;
        m_displays[rows[i].slider] = rows[i].display;
        page->addWidget(new QLabel(rows[i].caption), i, 0);
        page->addWidget(s, i, 1);
        page->addWidget(d, i, 2);
        const int id = rows[i].slider, display = rows[i].display;
        // The number beside the slider is updated before m_loading is checked, so fills show too.
        // Both delay sliders go through SendDigitalDelay, which combines them into one value.
        connect(s, &QSlider::valueChanged, this, [this, b, id, display](int v) {
            SetItemNumber(display, v);
            if (m_loading) return;
            MarkChanged();
            if (id == 5058) b->SetDigitalColor(v);
            if (id == 5059) b->SetDigitalClock(v);
            if (id == 5062 || id == 5063) SendDigitalDelay();
            if (id == 5064) b->SetDigitalKeyDelay(v);
        });
    }
    Grid()->addWidget(m_digital, NextRow(), 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    QPushButton* digital = Button(5079, "  &Digital >>");
    QPushButton* defaults = Button(5061, "DE&FAULTS");
    buttons->addWidget(digital);
    buttons->addWidget(defaults);
    Grid()->addLayout(buttons, NextRow(), 0, 1, 3);
    // The button toggles the page, and ShowDigitalPage swaps its caption.
    connect(digital, &QPushButton::clicked, this, [this] { ShowDigitalPage(!m_digitalShown); });
    connect(defaults, &QPushButton::clicked, this, &CTrimovaControlDlg::OnDefaults);
    AddOkCancel();

    // What this board offers.
    if (!nt) mode->removeItem(b->GetVideoStandard() == 1 ? 0 : 1);
    // Only revision 2 keeps the Flicker Free items; every other revision is left with Normal
    // alone.
    if (b->GetRevision() != 2)
        while (flicker->count() > 1) flicker->removeItem(1);
    // Boards other than revision 4 offer Composite and S-Video only.
    if (!rev4)
        while (input->count() > 2) input->removeItem(2);
    // The fill comes after the pruning, so items are chosen from the final lists.
    LoadControls();
    // The key mode is taken once as a change of its own.
    b->SetKeyMode(b->GetKeyMode());
    // The dialog opens with the digital page hidden and its controls disabled.
    ShowDigitalPage(false);
}

// Coarse is the high byte and fine the low byte: coarse 1 and fine 16 give 256 + 16 = 272, which
// is sent as is, while any result of 64 or below, such as coarse 0 and fine 10, is sent as 64.
void CTrimovaControlDlg::SendDigitalDelay() {
    auto value = [this](int id) { return qobject_cast<QSlider*>(Control(id))->value(); };
    const int delay = value(5062) << 8 | value(5063);
    m_board->SetDigitalDelay(delay <= 64 ? 64 : delay);
}

// Fills every control from the board under m_loading so no handler writes back. Unlike SetSlider
// and SetCombo, it clears m_loading at the end instead of restoring the earlier value.
void CTrimovaControlDlg::LoadControls() {
    CTrimovaBoard* b = m_board;
    m_loading = true;
    const bool nt = IsWindowsNT() != 0;
    // Off NT the combo holds a single item, so item 0 is shown; on NT standard 1 shows item 1 and
    // any other standard shows item 0.
    SetCombo(5013, nt ? (b->GetVideoStandard() == 1 ? 1 : 0) : 0);
    SetCombo(5009, b->GetInputMode());
    SetCombo(5010, ItemOf(kOutputModes, b->GetOutputMode()));
    SetCombo(5060, b->GetGenlockMode());
    SetCombo(5012, ItemOf(kKeyModes, b->GetKeyMode()));
    SetCombo(5011, b->GetFlickerFilter());
    SetSlider(5044, b->GetVideoGain());
    SetSlider(5045, b->GetHPhase());
    SetSlider(5046, b->GetScPhase());
    SetSlider(5047, b->GetKeyDelay());
    int r = 0, g = 0, bl = 0;
    b->GetKeyColor(&r, &g, &bl);
    SetSlider(5048, r);
    SetSlider(5049, g);
    SetSlider(5050, bl);
    qobject_cast<QLabel*>(Control(5078))
        ->setStyleSheet(QString("background: rgb(%1,%2,%3)").arg(r).arg(g).arg(bl));
    SetSlider(5051, b->GetFlatKeyValue());
    SetSlider(5058, b->GetDigitalColor());
    SetSlider(5059, b->GetDigitalClock());
    // The delay is split back across the two sliders: 272 (0x0110) shows coarse 1 and fine 16.
    const int delay = b->GetDigitalDelay();
    SetSlider(5062, delay >> 8 & 0xFF);
    SetSlider(5063, delay & 0xFF);
    SetSlider(5064, b->GetDigitalKeyDelay());
    m_loading = false;
}

// Hides or shows the group box, enables or disables each widget inside it to match, swaps the
// button caption and resizes the dialog to its new content.
void CTrimovaControlDlg::ShowDigitalPage(bool show) {
    m_digitalShown = show;
    m_digital->setVisible(show);
    for (QWidget* w : m_digital->findChildren<QWidget*>()) w->setEnabled(show);
    qobject_cast<QPushButton*>(Control(5079))->setText(show ? "<< &Digital" : "  &Digital >>");
    adjustSize();
}

// RestoreDefaults and genlock mode 0 are always written. The digital values are reset only while
// the digital page is shown, with digital colour 0 on revision 4 and 2 on others. LoadControls
// then shows what the board holds.
void CTrimovaControlDlg::OnDefaults() {
    CTrimovaBoard* b = m_board;
    MarkChanged();
    b->RestoreDefaults();
    b->SetGenlockMode(0);
    if (m_digitalShown) {
        b->SetDigitalColor(b->GetRevision() == 4 ? 0 : 2);
        b->SetDigitalClock(2);
        b->SetDigitalDelay(64);
        b->SetDigitalKeyDelay(2);
    }
    LoadControls();
}

// The digital dialog keeps the default look and uses ids 1 and 2 for OK and Cancel; its controls
// are filled inline under m_loading, not through a load method.
CTrimovaDigitalDlg::CTrimovaDigitalDlg(CTrimovaBoard& board, QWidget* parent)
    : COverlayControlDlg(parent) {
    setWindowTitle("Digital Trimova Control v3.0");
    Attach(&board);
    CTrimovaBoard* b = &board;
    const bool nt = IsWindowsNT() != 0;
    Keep([b] { return b->GetVideoStandard(); },
         [b, nt](int v) {
             if (nt) b->SetVideoMode(v);
         });
    Keep([b] { return b->GetPreviewOutput(); }, [b](int v) { b->SetPreviewOutput(v); });
    Keep([b] { return b->GetDigitalOutput1(); }, [b](int v) { b->SetDigitalOutput1(v); });
    Keep([b] { return b->GetDigitalOutput2(); }, [b](int v) { b->SetDigitalOutput2(v); });
    Keep([b] { return b->GetKeyDelay(); }, [b](int v) { b->SetKeyDelay(v); });
    Keep([b] { return b->GetHDelay(); }, [b](int v) { b->SetHDelay(v); });
    Keep([b] { return b->GetVDelay(); }, [b](int v) { b->SetVDelay(v); });
    const QStringList outputs{"Overlay", "Bypass", "Graphic", "Key"};
    LiveCombo(5013, "Video Mode:", {"525 Lines (NTSC)", "625 Lines (PAL)"}, [b, nt](int i) {
        if (nt) b->SetVideoMode(i);
    });
    LiveCombo(1009, "Analog Output(Preview):", outputs, [b](int i) { b->SetPreviewOutput(i); });
    LiveCombo(1010, "Digital Output 1:", outputs, [b](int i) { b->SetDigitalOutput1(i); });
    LiveCombo(1011, "Digital Output 2:", outputs, [b](int i) { b->SetDigitalOutput2(i); });
    LiveSlider(5047, 5072, "Key Delay:", 0, 31, [b](int v) { b->SetKeyDelay(v); });
    LiveSlider(1000, 1001, "Horizontal Delay:", 0, 1715, [b](int v) { b->SetHDelay(v); });
    LiveSlider(1003, 1002, "Vertical Delay:", 0, 524, [b](int v) { b->SetVDelay(v); });
    AddPatternCombo(false);
    AddOkCancel(1, 2);
    m_loading = true;
    // Standard 1 shows as the second item and every other standard as the first; this fill does
    // not depend on NT.
    SetCombo(5013, b->GetVideoStandard() == 1 ? 1 : 0);
    SetCombo(1009, b->GetPreviewOutput());
    SetCombo(1010, b->GetDigitalOutput1());
    SetCombo(1011, b->GetDigitalOutput2());
    SetSlider(5047, b->GetKeyDelay());
    SetSlider(1000, b->GetHDelay());
    SetSlider(1003, b->GetVDelay());
    m_loading = false;
}

// HD video modes are sent as the combo item plus 2, so the single HD item sends 2; loading
// subtracts 2 and clamps at 0.
CTrimovaHDDlg::CTrimovaHDDlg(CTrimovaBoard& board, QWidget* parent) : COverlayControlDlg(parent) {
    setWindowTitle("HD Trimova Control v3.0");
    Attach(&board);
    CTrimovaBoard* b = &board;
    // Refresh-rate board codes for the three items: 59.94p sends 0, 60.00p 1 and 24.00p 3.
    static constexpr int kRates[3] = {0, 1, 3};
    Keep([b] { return b->GetVideoStandard(); },
         [b](int v) {
             // Here NT is checked on each call rather than once in the constructor.
             if (IsWindowsNT()) b->SetVideoMode(v);
         });
    Keep([b] { return b->GetRefreshRate(); }, [b](int v) { b->SetRefreshRate(v); });
    Keep([b] { return b->GetHDelay(); }, [b](int v) { b->SetHDelay(v); });
    Keep([b] { return b->GetVDelay(); }, [b](int v) { b->SetVDelay(v); });
    LiveCombo(5013, "Video Mode:", {"HD"}, [b](int i) {
        if (IsWindowsNT()) b->SetVideoMode(i + 2);
    });
    LiveCombo(1006, "Refresh Rate:", {"59.94p", "60.00p", "24.00p"},
              [b](int i) { b->SetRefreshRate(kRates[i]); });
    LiveSlider(1000, 1001, "Horizontal Delay:", 1, 1098, [b](int v) { b->SetHDelay(v); });
    LiveSlider(1003, 1002, "Vertical Delay:", 1, 1123, [b](int v) { b->SetVDelay(v); });
    AddPatternCombo(false);
    AddOkCancel(1, 2);
    m_loading = true;
    SetCombo(5013, std::max(0, b->GetVideoStandard() - 2));
    const int rate = b->GetRefreshRate();
    // Code 3 shows as item 2 and code 1 as item 1; any other code shows as 59.94p.
    SetCombo(1006, rate == 3 ? 2 : rate == 1 ? 1 : 0);
    SetSlider(1000, b->GetHDelay());
    SetSlider(1003, b->GetVDelay());
    m_loading = false;
}

// Test patterns only: the pattern combo is added with the extra argument 8, and there are no kept
// values, no live controls and no OK or Cancel row.
CTrimovaPreviewDlg::CTrimovaPreviewDlg(CTrimovaBoard& board, QWidget* parent)
    : COverlayControlDlg(parent) {
    setWindowTitle("NTSC Preview Trimova Control v3.0");
    Attach(&board);
    AddPatternCombo(false, 8);
}

// Genlock gets a third item, Internal, sent as 2; input offers Composite and S-Video, sent as 0
// and 1.
CTrimovaTCGDlg::CTrimovaTCGDlg(CTrimovaBoard& board, QWidget* parent) : COverlayControlDlg(parent) {
    setWindowTitle("TCG Trimova Control v3.0");
    Attach(&board);
    CTrimovaBoard* b = &board;
    Keep([b] { return b->GetGenlockMode(); }, [b](int v) { b->SetGenlockMode(v); });
    Keep([b] { return b->GetInputMode(); }, [b](int v) { b->SetInputMode(v); });
    LiveCombo(5060, "Genlock Mode:", {"TV", "VCR", "Internal"},
              [b](int i) { b->SetGenlockMode(i); });
    LiveCombo(5009, "Input Mode:", {"Composite", "S-Video"}, [b](int i) { b->SetInputMode(i); });
    AddPatternCombo(false);
    AddOkCancel(1, 2);
    m_loading = true;
    SetCombo(5060, b->GetGenlockMode());
    SetCombo(5009, b->GetInputMode());
    m_loading = false;
}
