/*
 * Builds the board's video settings dialog as a Qt view over a CQX710SettingsCore working copy.
 * Build creates every control and registers it in m_controls under a dialog id. Each user action
 * passes that id to the matching core handler and then calls Refresh. Refresh reads enabled,
 * hidden, checked, position and display values back from the core for every registered control,
 * with m_refreshing set so its own changes are not sent back to the core. Free functions run the
 * dialog modally and send library messages either to message boxes or to standard error.
 */
#include "boardlib/dialog/qx710_settings_dlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <iostream>

#include "boardlib/qx710_board.h"

using namespace qx710dlg;

CQX710SettingsDlg::CQX710SettingsDlg(CQX710SettingsCore& core, QWidget* parent) : QDialog(parent), m_core(core) {
    setWindowTitle(QStringLiteral("비디오 입출력 설정"));
    // Build must run before Refresh, because Refresh only visits the controls Build put into
    // m_controls. The resize keeps the width from the layout and sets only the height.
    Build();
    resize(width(), 478);
    Refresh();
}

QWidget* CQX710SettingsDlg::Control(int id) const {
    // Uses find rather than operator[], so asking for an unknown id does not insert a null entry.
    // Refresh would later dereference such an entry.
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

QWidget* CQX710SettingsDlg::Radio(int id, const QString& text) {
    auto* b = new QRadioButton(text);
    b->setAutoExclusive(false);  // the working copy decides which one is checked
    connect(b, &QRadioButton::clicked, this, [this, id] {
        // clicked comes only from the user, but the guard keeps every handler on the same rule:
        // nothing reaches the core while Refresh is writing values.
        if (m_refreshing) return;
        m_core.OnRadio(id);
        Refresh();
    });
    m_controls[id] = b;
    return b;
}

QWidget* CQX710SettingsDlg::Check(int id, const QString& text) {
    auto* c = new QCheckBox(text);
    connect(c, &QCheckBox::toggled, this, [this, id](bool on) {
        // toggled also fires when Refresh calls setChecked, so without this guard Refresh would
        // send the value back to the core and re-enter itself.
        if (m_refreshing) return;
        m_core.OnCheck(id, on);
        Refresh();
    });
    m_controls[id] = c;
    return c;
}

QLabel* CQX710SettingsDlg::Display(int id) {
    auto* l = new QLabel;
    l->setMinimumWidth(32);
    m_controls[id] = l;
    return l;
}

QWidget* CQX710SettingsDlg::Bar(int id, int displayId) {
    auto* bar = new QScrollBar(Qt::Horizontal);
    // The scroll bar clamps any value Refresh sets to 0..Maximum(id).
    bar->setRange(0, CQX710SettingsCore::Maximum(id));
    bar->setSingleStep(1);
    bar->setPageStep(16);
    bar->setInvertedControls(false);  // the right arrow key moves right
    bar->setMinimumWidth(160);
    connect(bar, &QScrollBar::valueChanged, this, [this, id](int value) {
        if (m_refreshing) return;
        // Arrow steps, page steps and drags all reach the core the same way: as a thumb position
        // carrying the new value.
        m_core.OnHScroll(id, SB_THUMBPOSITION, value);
        Refresh();
    });
    m_controls[id] = bar;
    // Links the bar to its readout label, so Refresh can write DisplayValue(id) into that label.
    m_displayOf[id] = displayId;
    return bar;
}

QWidget* CQX710SettingsDlg::KeyPhase(int id, int displayId) {
    auto* slider = new QSlider(Qt::Horizontal);
    // Seven positions, -3 through 3, one per step or page.
    slider->setRange(-3, 3);
    slider->setPageStep(1);
    connect(slider, &QSlider::valueChanged, this, [this, id](int value) {
        if (m_refreshing) return;
        m_core.OnSlider(id, value);
        Refresh();
    });
    m_controls[id] = slider;
    m_displayOf[id] = displayId;
    return slider;
}

void CQX710SettingsDlg::Build() {
    auto* top = new QVBoxLayout(this);
    // Holds the genlock grid's next free row, because the VSync row is added to that grid only
    // after the output group is built.
    int genlockRows = 0;
    auto* columns = new QHBoxLayout;
    top->addLayout(columns);

    // Input side.
    auto* input = new QGroupBox(QStringLiteral("Input"));
    auto* in = new QGridLayout(input);
    const char* inputs[] = {"Composite", "S-Video", "YUV Component", "Digital (SDI)"};
    // Lays out the four inputs two per row, for example i = 3 goes to row 1, column 1.
    for (int i = 0; i < 4; ++i) in->addWidget(Radio(kInputFirst + i, inputs[i]), i / 2, i % 2);
    in->addWidget(Radio(kNtsc, "NTSC"), 2, 0);
    in->addWidget(Radio(kPal, "PAL"), 2, 1);
    in->addWidget(Radio(kHpllVtr, "VTR"), 3, 0);
    in->addWidget(Radio(kHpllTv, "TV"), 3, 1);
    const struct {
        int bar, display;
        const char* caption;
        const char* range;
    } levels[] = {{kBrightness, kBrightnessText, "밝기(&Brightness) : ", "(0-255)"},
                  {kContrast, kContrastText, "대조(&Contrast) :", "(-128-127)"},
                  {kSaturation, kSaturationText, "채도(&Saturation) :", "(-128-127)"},
                  {kHue, kHueText, "색조(&Hue) :", "(0-255)"}};
    // Level rows start below the four radio rows. Each level takes two rows, a caption with
    // readout and then its bar, so the four levels fill rows 4 to 11 and the keyer goes on row 12.
    int row = 4;
    for (const auto& l : levels) {
        auto* caption = new QHBoxLayout;
        caption->addWidget(new QLabel(QString::fromUtf8(l.caption)));
        caption->addWidget(Display(l.display));
        caption->addWidget(new QLabel(l.range));
        caption->addStretch();
        in->addLayout(caption, row++, 0, 1, 2);
        in->addWidget(Bar(l.bar, l.display), row++, 0, 1, 2);
    }
    in->addWidget(Check(kDigitalKeyer, QStringLiteral("Digital Keyer 사용")), row++, 0, 1, 2);
    columns->addWidget(input);

    // Genlock, mixing and the vertical sync line.
    auto* genlock = new QGroupBox(QStringLiteral("Genlock"));
    auto* gen = new QGridLayout(genlock);
    row = 0;
    gen->addWidget(Check(kUnlock, QStringLiteral("출력 설정 변경")), row++, 0, 1, 3);
    gen->addWidget(new QLabel("Genlock:"), row, 0);
    gen->addWidget(Radio(kGenlockVtr, "VTR"), row, 1);
    gen->addWidget(Radio(kGenlockTv, "TV"), row++, 2);
    gen->addWidget(new QLabel("Source:"), row, 0);
    gen->addWidget(Radio(kSourceExternal, "External"), row, 1);
    gen->addWidget(Radio(kSourceInternal, "Internal"), row++, 2);
    gen->addWidget(new QLabel("Select:"), row, 0);
    gen->addWidget(Radio(kSelectInput, "Input"), row, 1);
    gen->addWidget(Radio(kSelectBlack, "Black Burst"), row++, 2);
    gen->addWidget(Check(kDualMix, "Dual Mix"), row++, 0, 1, 3);
    gen->addWidget(Check(kProgramBOnTop, QStringLiteral("Program B 를 위쪽으로")), row++, 0, 1, 3);
    gen->addWidget(Check(kSuperimpose, QStringLiteral("입력 영상과 함께 Mix (Superimpose)")), row++, 0, 1, 3);
    gen->addWidget(Check(kNoPreview, QStringLiteral("편집/송출 미리보기 출력하지 않음")), row++, 0, 1, 3);
    gen->addWidget(Check(kEditAsProgram, QStringLiteral("편집화면을 Program 출력으로 보기")), row++, 0, 1, 3);
    // Here row is 9: the unlock check, three radio rows and five checks.
    genlockRows = row;
    columns->addWidget(genlock);

    // Program and preview outputs.
    auto* output = new QGroupBox(QStringLiteral("Output"));
    auto* out = new QGridLayout(output);
    row = 0;
    const struct {
        int program, programText, preview, previewText;
        const char* caption;
    } timing[] = {{kProgramHSync, kProgramHSyncText, kPreviewHSync, kPreviewHSyncText, "HSync :"},
                  {kProgramSubcarrier, kProgramSubcarrierText, kPreviewSubcarrier, kPreviewSubcarrierText,
                   "Subcarrier :"},
                  {kProgramKeyDelay, kProgramKeyDelayText, kPreviewKeyDelay, kPreviewKeyDelayText, "Key Delay :"}};
    // Columns 1 and 3 hold the program and preview controls; columns 2 and 4 hold their readouts.
    out->addWidget(new QLabel("Program"), row, 1);
    out->addWidget(new QLabel("Preview"), row++, 3);
    for (const auto& t : timing) {
        out->addWidget(new QLabel(t.caption), row, 0);
        out->addWidget(Bar(t.program, t.programText), row, 1);
        // Bar only records the display id. The label must also be registered through Display,
        // because Refresh casts m_controls[display] to QLabel.
        out->addWidget(Display(t.programText), row, 2);
        out->addWidget(Bar(t.preview, t.previewText), row, 3);
        out->addWidget(Display(t.previewText), row++, 4);
    }
    out->addWidget(new QLabel("Key Phase :"), row, 0);
    out->addWidget(KeyPhase(kProgramKeyPhase, kProgramKeyPhaseText), row, 1);
    out->addWidget(Display(kProgramKeyPhaseText), row, 2);
    out->addWidget(KeyPhase(kPreviewKeyPhase, kPreviewKeyPhaseText), row, 3);
    out->addWidget(Display(kPreviewKeyPhaseText), row++, 4);
    const int pairs[][4] = {{kProgramCvbs, kProgramSVideo, kPreviewCvbs, kPreviewSVideo},
                            {kProgramTelop, kProgramSuper, kPreviewTelop, kPreviewSuper},
                            {kProgramYuv, kProgramRgb, kPreviewYuv, kPreviewRgb}};
    const char* captions[][2] = {{"CVBS", "S-Video"}, {"TELOP", "SUPER"}, {"YUV", "RGB"}};
    // Each pair row gets two program radios and two preview radios with the same captions. The
    // core decides which of each pair is checked.
    for (int p = 0; p < 3; ++p) {
        auto* programPair = new QHBoxLayout;
        programPair->addWidget(Radio(pairs[p][0], captions[p][0]));
        programPair->addWidget(Radio(pairs[p][1], captions[p][1]));
        auto* previewPair = new QHBoxLayout;
        previewPair->addWidget(Radio(pairs[p][2], captions[p][0]));
        previewPair->addWidget(Radio(pairs[p][3], captions[p][1]));
        out->addLayout(programPair, row, 1);
        out->addLayout(previewPair, row++, 3);
    }
    out->addWidget(Check(kRgbCenter, "RGB Center"), row++, 1);

    // Vertical sync line: an edit with an up-down that wraps within 1..525.
    row = genlockRows;
    // Uses genlockRows, so the VSync row goes below the genlock checks.
    gen->addWidget(new QLabel("VSync :"), row, 0);
    auto* edit = new QLineEdit;
    edit->setMaxLength(4);
    m_controls[kVSyncEdit] = edit;
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires only on typing, not on Refresh's setText, so no guard is needed. Text
        // that is not a number reaches the core as 0.
        m_core.OnVSyncEditChanged(text.toInt());
    });
    // The typed value is committed only when editing finishes. Refresh then puts the core's value
    // back into the edit.
    connect(edit, &QLineEdit::editingFinished, this, [this] {
        m_core.OnVSyncEditDone();
        Refresh();
    });
    auto* spin = new QWidget;
    auto* spinLayout = new QVBoxLayout(spin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    // The up arrow adds 1 and the down arrow subtracts 1.
    for (int delta : {1, -1}) {
        auto* b = new QToolButton;
        b->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setObjectName(delta > 0 ? "up" : "down");
        connect(b, &QToolButton::clicked, this, [this, delta] {
            m_core.OnVSyncSpin(delta);
            Refresh();
        });
        spinLayout->addWidget(b);
    }
    // The arrows sit in one container registered under kVSyncSpin, so Refresh enables or hides
    // both together. The arrow buttons themselves are not registered.
    m_controls[kVSyncSpin] = spin;
    auto* vsync = new QHBoxLayout;
    vsync->addWidget(edit);
    vsync->addWidget(spin);
    gen->addLayout(vsync, row, 1);
    gen->addWidget(new QLabel(QStringLiteral("기본값 = 10")), row++, 2);
    columns->addWidget(output);

    auto* buttons = new QHBoxLayout;
    auto* defaults = new QPushButton(QStringLiteral("기본설정"));
    m_controls[kDefaults] = defaults;
    connect(defaults, &QPushButton::clicked, this, [this] {
        m_core.OnDefaults();
        Refresh();
    });
    auto* ok = new QPushButton(QStringLiteral("확인"));
    auto* cancel = new QPushButton(QStringLiteral("취소"));
    // OK and Cancel take ids 1 and 2, which Refresh skips, so the core never disables or hides
    // them.
    m_controls[1] = ok;
    m_controls[2] = cancel;
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(defaults);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);
}

void CQX710SettingsDlg::Refresh() {
    m_refreshing = true;
    for (auto& [id, w] : m_controls) {
        // Skips ids 1 and 2 so OK and Cancel are left as they are.
        if (id == 1 || id == 2) continue;
        w->setEnabled(m_core.Enabled(id));
        w->setVisible(!m_core.Hidden(id));
        if (auto* b = qobject_cast<QRadioButton*>(w)) b->setChecked(m_core.Checked(id));
        if (auto* c = qobject_cast<QCheckBox*>(w)) c->setChecked(m_core.Checked(id));
        // Covers both the QScrollBar bars and the QSlider key phase controls.
        if (auto* s = qobject_cast<QAbstractSlider*>(w)) s->setValue(m_core.Position(id));
        // Rewrites the edit only when its number differs from the core's. For example, "09" reads
        // as 9 and is left as typed when the core holds 9.
        if (auto* e = qobject_cast<QLineEdit*>(w); e && e->text().toInt() != m_core.VSyncEdit())
            e->setText(QString::number(m_core.VSyncEdit()));
    }
    // Runs after the control loop, writing the core's display value for each bar or slider into
    // the label it was linked to.
    for (auto& [id, display] : m_displayOf)
        static_cast<QLabel*>(m_controls[display])->setText(QString::number(m_core.DisplayValue(id)));
    // Cleared only here, so signals raised while it was set were ignored by the handlers.
    m_refreshing = false;
}

bool RunQX710SettingsDialog(CQX710SettingsCore& core) {
    // Parented to the active window. The dialog lives on the stack, so it is destroyed when exec
    // returns.
    CQX710SettingsDlg dialog(core, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

bool CanShowQX710Dialogs() {
    // Null both with no application object and with a console-only QCoreApplication, since
    // qobject_cast yields null in either case.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void InstallQX710MessageBoxes() {
    SetQX710MessageSink([](const std::string& text) {
        QCoreApplication* app = QCoreApplication::instance();
        // Short-circuit order matters: when there is no QApplication, app is never dereferenced.
        // Message boxes are shown only on the application's thread; every other case writes to
        // standard error.
        if (CanShowQX710Dialogs() && QThread::currentThread() == app->thread())
            QMessageBox::warning(QApplication::activeWindow(), QCoreApplication::applicationName(),
                                 QString::fromStdString(text));
        else
            std::cerr << text << '\n';
    });
}
