/*
 * Drives the global playback engine from buttons, a page scroll bar, keypad keys and a keyboard
 * hook, and shows what the engine reports. StartPlayback loads the host's active document into
 * g_playback, builds roll and crawl caches, sets the scroll range and starts the run. The engine's
 * reports arrive through Notify and ReportError, are posted back to the bar, and event passes them
 * to OnPlayoutMessage. That method updates the thumbnails, the LCD keypad, the preview window and
 * the preview device. A 50 ms timer keeps the button states current. The host supplies the
 * document and views; the bar makes its own context host when none is given.
 */
#include "app/onair/run_bar.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "app/common/effect_icons.h"
#include "app/common/numpad_key.h"
#include "app/common/posted_call.h"
#include "app/common/private_message.h"
#include "app/frame/app_context.h"
#include "app/frame/command_ids.h"
#include "app/onair/context_run_bar_host.h"
#include "app/onair/keyboard_hook.h"
#include "app/onair/keypad_display.h"
#include "app/onair/preview_window.h"
#include "app/onair/run_bar_host.h"
#include "app/startup/start_up.h"
#include "devices/frame_buffer.h"
#include "devices/frame_geometry.h"
#include "devices/runtime_state.h"
#include "model/page.h"
#include "model/vexal_doc.h"
#include "platform/error_text.h"
#include "playout/playback.h"
#include "render/page_thumbnail.h"
#include "render/render_canvas.h"

namespace {

// Converts edge coordinates to a QRect with the right and bottom edges excluded: Box(6, 6, 130,
// 100) is 124 × 94 at (6, 6).
QRect Box(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

// The preview button's picture: a small monitor.
QIcon PreviewIcon() {
    // Filled transparent first, so only the drawn screen and stand show on the button.
    QPixmap pixmap(24, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(32, 32, 32));
    painter.setBrush(QColor(64, 128, 200));
    painter.drawRect(3, 1, 17, 11);
    painter.drawLine(8, 14, 15, 14);
    painter.drawLine(11, 12, 11, 14);
    return QIcon(pixmap);
}

// Roll and crawl pages are the ones whose strip caches must be built before a run starts.
bool IsStripPage(const CPage& page) {
    const int type = page.GetEffect().type;
    return type == PAGE_ROLL || type == PAGE_CRAWL;
}

// Columns on the keypad LCD. Page numbers start at column 10, after "OnAir   :" on row 0 and
// "Prepared: " on row 1. The typed number starts at column 13 on row 3, after ">> Load Page". Six
// spaces blank a number field before it is rewritten.
constexpr int kLcdPageColumn = 10;
constexpr int kLcdTypedColumn = 13;
constexpr const char* kSixSpaces = "      ";

}  // namespace

// Without a host, the bar makes its own context host and owns it through m_ownHost.
CRunBar::CRunBar(QWidget* parent, IRunBarHost* host) : QWidget(parent), m_host(host) {
    if (!m_host) {
        m_ownHost = std::make_unique<CContextRunBarHost>(this);
        m_host = m_ownHost.get();
    }
    setWindowTitle(QString::fromUtf8(kTitle));
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    BuildControls();
    // Created without a parent; ShowPreviewWindow later parents it to the main window.
    m_preview = new CPreviewWindow();
    m_preview->setWindowIcon(PreviewIcon());
    // Runs from the window's OnClose. Clearing the flag enables the preview button again and
    // unticks the view command.
    m_preview->onClosed = [this] {
        m_bPreviewShown = false;
        m_host->SetViewPreviewFlag(false);
    };
    m_hook = std::make_unique<CRunBarKeyboardHook>(this);
    // These registrations are undone in the destructor: the engine's report target, the app
    // context's on-air button and the preview host.
    g_playback.SetNotifyWindow(this);
    g_appContext.SetOnAirButton(this);
    SetPreviewHost(this);
    m_commandTimer = new QTimer(this);
    connect(m_commandTimer, &QTimer::timeout, this, [this] {
        // In the automatic modes the run takes by itself: edits reach it within a tick, not
        // at the editor's next idle moment.
        if (g_playback.HasPages()) m_host->HandOverEdits();
        UpdateCommands();
    });
    // The 50 ms tick refreshes the buttons and, while pages are loaded, hands over edits.
    m_commandTimer->start(50);
    UpdateCommands();
}

CRunBar::~CRunBar() {
    // Deleted explicitly because the bar is not its parent.
    delete m_preview.data();
    m_hook.reset();
    // Only cleared while this bar is still the registered preview host.
    if (GetPreviewHost() == this) SetPreviewHost(nullptr);
    g_appContext.SetOnAirButton(nullptr);
    // No report may reach the bar once it is gone: the run ends with it.
    g_playback.SetNotifyWindow(nullptr);
    // A run still loaded is freed, and the host's play document is cleared with it.
    if (g_playback.HasPages()) {
        g_playback.FreePages();
        m_host->SetPlayDocument(nullptr);
    }
}

void CRunBar::BuildControls() {
    setFixedSize(kWidth, kHeight);
    m_preparedThumb = new CThumbButton(this);
    m_preparedThumb->setGeometry(Box(6, 6, 130, 100));
    m_preparedThumb->SetImage(CThumbButton::kEmpty, nullptr);
    m_inIcon = new QLabel(this);
    m_inIcon->setGeometry(Box(136, 6, 172, 42));
    m_previewButton = new QToolButton(this);
    m_previewButton->setGeometry(Box(137, 43, 171, 61));
    m_previewButton->setIcon(PreviewIcon());
    m_previewButton->setToolTip(QStringLiteral("Preview"));
    m_outIcon = new QLabel(this);
    m_outIcon->setGeometry(Box(136, 64, 172, 100));
    for (QLabel* icon : {m_inIcon, m_outIcon}) {
        icon->setFrameShape(QFrame::Panel);
        icon->setFrameShadow(QFrame::Raised);
        icon->setAlignment(Qt::AlignCenter);
    }
    m_onAirThumb = new CThumbButton(this);
    m_onAirThumb->setGeometry(Box(178, 6, 302, 100));
    m_onAirThumb->SetImage(CThumbButton::kPictureOnly, nullptr);

    m_scroll = new QScrollBar(Qt::Horizontal, this);
    m_scroll->setGeometry(Box(6, 106, 302, 122));
    m_scroll->setEnabled(false);
    // A page step of 5 matches the ±5 that OnHScroll applies for page left and page right.
    m_scroll->setPageStep(5);
    // A drag chooses the page where it is released, not every page it passes.
    m_scroll->setTracking(false);
    // The wheel steps a page a notch, as the arrows do.
    m_scroll->installEventFilter(this);
    // Slider actions become scroll requests; only SliderMove carries the slider's position.
    // SliderToMinimum falls to the default, which OnHScroll turns into page 0 and then clamps to
    // the range's low end.
    connect(m_scroll, &QAbstractSlider::actionTriggered, this, [this](int action) {
        switch (action) {
            case QAbstractSlider::SliderSingleStepSub:
                return OnHScroll(SCROLL_LINE_LEFT);
            case QAbstractSlider::SliderSingleStepAdd:
                return OnHScroll(SCROLL_LINE_RIGHT);
            case QAbstractSlider::SliderPageStepSub:
                return OnHScroll(SCROLL_PAGE_LEFT);
            case QAbstractSlider::SliderPageStepAdd:
                return OnHScroll(SCROLL_PAGE_RIGHT);
            case QAbstractSlider::SliderMove:
                return OnHScroll(SCROLL_THUMB, m_scroll->sliderPosition());
            case QAbstractSlider::SliderToMaximum:
                return OnHScroll(SCROLL_RIGHT_END);
            default:
                return OnHScroll(SCROLL_OTHER);
        }
    });
    connect(m_scroll, &QAbstractSlider::sliderReleased, this, [this] {
        // Released where it was pressed: the choice that stood before the drag stands, and
        // the bar catches up with what was prepared meanwhile. Released elsewhere, the
        // slider's move that follows chooses that page.
        if (m_scroll->sliderPosition() == m_scroll->value()) ShowNextPage(m_nextShown);
    });

    m_startLabel = new QLabel(this);
    m_startLabel->setGeometry(Box(6, 124, 66, 138));
    m_startLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_typedLabel = new QLabel(this);
    m_typedLabel->setGeometry(Box(124, 124, 184, 138));
    m_typedLabel->setAlignment(Qt::AlignCenter);
    m_endLabel = new QLabel(this);
    m_endLabel->setGeometry(Box(242, 124, 302, 138));
    m_endLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_startLabel->hide();
    m_endLabel->hide();

    // The member holds a reference to the bar's button pointer, so the loop below fills m_play
    // through m_snapOn.
    struct ButtonSpec {
        QPushButton*& button;
        const char* text;
        QRect box;
        void (CRunBar::*action)();
    };
    const ButtonSpec buttons[] = {
        {m_play, "송출", Box(6, 140, 76, 172), &CRunBar::OnPlayTake},
        {m_pause, "일시정지", Box(80, 140, 134, 172), &CRunBar::OnPause},
        {m_stop, "정지", Box(137, 140, 188, 172), &CRunBar::OnStop},
        {m_clear, "클리어", Box(192, 140, 243, 172), &CRunBar::OnClear},
        {m_snapOn, "스냅온", Box(247, 140, 304, 172), &CRunBar::OnSnapOn},
    };
    for (const ButtonSpec& spec : buttons) {
        spec.button = new QPushButton(QString::fromUtf8(spec.text), this);
        spec.button->setGeometry(spec.box);
        // The buttons never take keyboard focus. Their event filter refreshes the enabled states
        // on each press.
        spec.button->setFocusPolicy(Qt::NoFocus);
        spec.button->installEventFilter(this);
        connect(spec.button, &QPushButton::clicked, this, spec.action);
    }
    connect(m_previewButton, &QToolButton::clicked, this, &CRunBar::ShowPreviewWindow);
}

// Null for any id other than the five run buttons; UpdateCommands passes only those five.
QPushButton* CRunBar::Button(int id) const {
    switch (id) {
        case ID_RUN_PLAY:
            return m_play;
        case ID_RUN_PAUSE:
            return m_pause;
        case ID_RUN_STOP:
            return m_stop;
        case ID_RUN_CLEAR:
            return m_clear;
        case ID_RUN_SNAP_ON:
            return m_snapOn;
        default:
            return nullptr;
    }
}

QPixmap CRunBar::InEffectIcon() const {
    return m_inIcon->pixmap();
}

QPixmap CRunBar::OutEffectIcon() const {
    return m_outIcon->pixmap();
}

// Play needs idle or a wait state when pages are loaded, and an active document otherwise. Pause
// needs a take in progress. Stop is always allowed. Clear needs no take phase. Snap-on needs idle.
// Preview is allowed while the window is hidden.
bool CRunBar::IsCommandEnabled(int id) const {
    const int state = g_playback.m_nState.load();
    const bool loaded = g_playback.HasPages();
    switch (id) {
        case ID_RUN_PLAY:
            if (loaded)
                return state == STATE_IDLE || state == STATE_TIMED_WAIT ||
                       state == STATE_OPERATOR_WAIT;
            return m_host->ActiveDocument() != nullptr;
        case ID_RUN_PAUSE:
            return state == STATE_TAKE;
        case ID_RUN_STOP:
            return true;
        case ID_RUN_CLEAR:
            return g_playback.m_nTakePhase.load() == TAKE_NONE;
        case ID_RUN_SNAP_ON:
            return state == STATE_IDLE;
        case ID_RUN_PREVIEW:
            return !m_bPreviewShown;
        default:
            return false;
    }
}

void CRunBar::UpdateCommands() {
    for (int id : {ID_RUN_PLAY, ID_RUN_PAUSE, ID_RUN_STOP, ID_RUN_CLEAR, ID_RUN_SNAP_ON})
        Button(id)->setEnabled(IsCommandEnabled(id));
    m_previewButton->setEnabled(IsCommandEnabled(ID_RUN_PREVIEW));
}

// One button with two roles: with a run loaded it takes the next page, otherwise it starts a run
// from the active document.
void CRunBar::OnPlayTake() {
    if (g_playback.HasPages()) {
        // Any half-typed page number is dropped before the take.
        m_typed = -1;
        m_typedLabel->clear();
        // The take airs the page as the editor holds it now, however soon after the edit.
        m_host->HandOverEdits();
        g_playback.Take();
    } else if (m_host->ActiveDocument()) {
        StartPlayback();
    }
    UpdateCommands();
}

void CRunBar::OnPause() {
    m_typed = -1;
    m_typedLabel->clear();
    g_playback.Pause(true);
    UpdateCommands();
}

void CRunBar::OnStop() {
    // Nothing is sent to the engine when it is idle. During a take phase Stop skips the take,
    // otherwise it stops the run.
    if (g_playback.m_nState.load() != STATE_IDLE) {
        if (g_playback.m_nTakePhase.load() != TAKE_NONE)
            g_playback.Skip();
        else
            g_playback.Stop();
    }
    // The preview then returns to the active view's canvas, though only once the run no longer
    // feeds it.
    PointPreviewAtView();
    m_host->RefreshActiveView();
    UpdateCommands();
}

void CRunBar::OnClear() {
    // Refused during a take phase. Otherwise the live-output flag goes off, the resident clock
    // stops and the frame is blanked, in that order.
    if (g_playback.m_nTakePhase.load() != TAKE_NONE) return;
    g_sysState.bLiveOutput.store(0);
    // A resident clock would draw itself back over the black within a second.
    g_playback.StopResidentClock();
    g_playback.ClearOutputFrame();
    m_onAirThumb->SetImage(CThumbButton::kPictureOnly, nullptr);
    UpdateCommands();
}

void CRunBar::OnSnapOn() {
    // Only when idle; the host itself puts the page on the output.
    if (g_playback.m_nState.load() != STATE_IDLE) return;
    m_host->TakeToOutput();
}

CPreviewWindow* CRunBar::PreviewWindow() const {
    return m_preview.data();
}

void CRunBar::ShowPreviewWindow() {
    // Set before OnCreate, so the UpdateCommands at the end disables the preview button.
    m_bPreviewShown = true;
    // Owned by the main frame, the window manager keeps it above the frame however the
    // operator clicks into the frame.
    if (QWidget* owner = m_host->MainWindow(); owner && m_preview->parentWidget() != owner)
        m_preview->setParent(owner, m_preview->windowFlags());
    const int w = m_host->MainClientWidth();
    // A client width of zero or less leaves the window where it already is.
    if (w > 0) m_preview->setGeometry(PreviewWindowPlacement(w));
    m_preview->OnCreate();
    // During a run the window shows the engine's preview image; otherwise it shows the active
    // view's canvas.
    if (RunFeedsPreview())
        m_preview->SetImage(g_playback.GetPreviewImage());
    else
        PointPreviewAtView();
    m_host->SetViewPreviewFlag(true);
    UpdateCommands();
}

void CRunBar::ClosePreviewWindow() {
    m_preview->OnClose();
}

bool CRunBar::RunFeedsPreview() {
    // Either a running flag or a thread still going counts as a run.
    return g_playback.m_bRunning.load() || g_playback.IsThreadRunning();
}

void CRunBar::FollowActiveView() {
    if (!RunFeedsPreview()) PointPreviewAtView();
}

void CRunBar::RepaintPreview() {
    if (m_preview->IsCreated()) m_preview->repaint();
}

// Handles only the view-preview command and leaves every other id to other handlers. Its check
// mark follows m_bPreviewShown.
bool CRunBar::OnUpdateCommand(int id, CCmdUI& ui) {
    if (id != cmd::kViewPreviewWindow) return false;
    ui.Enable(true);
    ui.SetCheck(m_bPreviewShown);
    return true;
}

// Toggles the window: it closes when shown and shows when hidden.
bool CRunBar::OnCommand(int id) {
    if (id != cmd::kViewPreviewWindow) return false;
    if (m_bPreviewShown)
        ClosePreviewWindow();
    else
        ShowPreviewWindow();
    return true;
}

void CRunBar::PointPreviewAtView() {
    // Does nothing while the window is closed. The view's owner is passed so that the picture is
    // dropped when that view goes.
    if (!m_preview->IsCreated()) return;
    const ViewCanvas canvas = m_host->ActiveViewCanvas();
    m_preview->SetImage(canvas.image, canvas.owner);
}

bool CRunBar::StartPlayback() {
    CVexalDoc* doc = m_host->ActiveDocument();
    if (!doc) return false;
    // The live-output flag goes off before anything is loaded.
    g_sysState.bLiveOutput.store(0);
    // The run's copies carry the thumbnails that the bar shows: an edit made just before
    // the load, with no idle moment since, is drawn into its page's first.
    m_host->UpdateEditedThumbnail();
    if (!g_playback.LoadDocument(*doc)) return false;  // an empty document, or a run still on
    g_playback.ClearOutputFrame();
    const RunSettings& run = g_playback.GetRunSettings();
    // When a strip cache fails, the loaded pages are released before returning.
    if (!BuildStripCaches(run.start, run.end)) {
        UnloadRun();
        return false;
    }
    m_host->SetPlayDocument(doc);
    // Only with a connected keypad: the two fixed labels whose page fields OnPlayoutMessage and
    // OnPrepared fill in.
    if (IKeypadDisplay* lcd = Keypad()) {
        lcd->ClearDisplay();
        lcd->SetCursor(0, 0);
        lcd->PrintText("OnAir   :");
        lcd->SetCursor(0, 1);
        lcd->PrintText("Prepared: ");
    }
    // A range that wraps (end before start) still spans both of its pages.
    const QSignalBlocker block(m_scroll);
    m_scroll->setRange(std::min(run.start, run.end), std::max(run.start, run.end));
    ShowNextPage(run.start);
    m_scroll->setEnabled(true);
    m_startLabel->setText(QString::number(run.start + 1));
    m_endLabel->setText(QString::number(run.end + 1));
    m_startLabel->show();
    m_endLabel->show();
    // When Start fails, the run is unloaded, so no pages stay loaded.
    const bool started = g_playback.Start(true);
    if (!started) UnloadRun();
    UpdateCommands();
    return started;
}

// Builds the run's pages in playing order, then the cache of each roll or crawl page. With 10
// pages, start 8 and end 1, the order is 8, 9, 0, 1; the first loop stops where GetRunPage returns
// null. The window-modal progress dialog has no cancel button. An exception shows an error and
// returns false.
bool CRunBar::BuildStripCaches(int start, int end) {
    // The run's pages in playing order: a range that wraps goes on from the last page to 0.
    std::vector<int> order;
    if (start <= end) {
        for (int i = start; i <= end; ++i) order.push_back(i);
    } else {
        for (int i = start; g_playback.GetRunPage(i); ++i) order.push_back(i);
        for (int i = 0; i <= end; ++i) order.push_back(i);
    }
    std::vector<int> strips;
    for (int i : order)
        if (const CPage* page = g_playback.GetRunPage(i); page && IsStripPage(*page))
            strips.push_back(i);
    if (strips.empty()) return true;
    QProgressDialog progress(QStringLiteral("Roll / Crawl..."), QString(), 0,
                             static_cast<int>(strips.size()), window());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    try {
        for (size_t n = 0; n < strips.size(); ++n) {
            g_playback.UpdateStripCaches(strips[n], strips[n]);
            progress.setValue(static_cast<int>(n + 1));
        }
    } catch (const std::exception& e) {
        progress.close();
        ShowError(QString::fromLocal8Bit(platform::DescribeException(e).c_str()));
        return false;
    }
    return true;
}

void CRunBar::UnloadRun() {
    // The host lets go of the document before the pages are freed.
    m_host->SetPlayDocument(nullptr);
    g_playback.FreePages();
    m_scroll->setEnabled(false);
    m_startLabel->hide();
    m_endLabel->hide();
}

// Non-modal and deleted on close, so it returns at once, even from a posted call.
void CRunBar::ShowError(const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromUtf8(kTitle), text,
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

// Moves relative to the engine's next page, then clamps to the range. With range 3..8 and next 7,
// page right gives 12, which clamps to 8. Any other request gives page 0, which clamps to 3.
void CRunBar::OnHScroll(int request, int position) {
    if (!g_playback.HasPages()) return;
    const RunSettings& run = g_playback.GetRunSettings();
    const int low = std::min(run.start, run.end), high = std::max(run.start, run.end);
    int next = g_playback.GetNextPage();
    switch (request) {
        case SCROLL_LINE_LEFT:
            next -= 1;
            break;
        case SCROLL_LINE_RIGHT:
            next += 1;
            break;
        case SCROLL_PAGE_LEFT:
            next -= 5;
            break;
        case SCROLL_PAGE_RIGHT:
            next += 5;
            break;
        case SCROLL_THUMB:
            next = position;
            break;
        case SCROLL_RIGHT_END:
            next = run.end;
            break;
        case SCROLL_END:
            next = m_scroll->sliderPosition();
            break;
        default:
            next = 0;
            break;
    }
    next = std::clamp(next, low, high);
    // An arrow held at the end moves to no other page: during a take-in the bar still shows
    // the page being taken, which would air again.
    const bool moves = next != m_nextShown;
    ShowNextPage(next);
    if (moves) g_playback.SetNextPage(next);
}

// Recorded even during a drag, so that a release where the drag began can restore this page.
void CRunBar::ShowNextPage(int index) {
    m_nextShown = index;
    // Not under the operator's drag: the thumb stays where the mouse has it.
    if (m_scroll->isSliderDown()) return;
    const QSignalBlocker block(m_scroll);
    m_scroll->setValue(index);
}

void CRunBar::SetOnAirThumbnail(int number, const uint16_t* pixels) {
    m_onAirThumb->SetImage(number, pixels);
}

void CRunBar::ShowOnAir(int pageIndex, const CPageThumbnail& thumbnail) {
    // A thumbnail of any other size is ignored, and the on-air button keeps its picture.
    if (thumbnail.GetWidth() != CThumbButton::kWidth ||
        thumbnail.GetHeight() != CThumbButton::kHeight)
        return;
    SetOnAirThumbnail(pageIndex, thumbnail.GetPixels());
}

IKeypadDisplay* CRunBar::Keypad() const {
    // The keypad counts only while connected; every LCD write is skipped otherwise.
    return m_keypad && m_keypad->IsConnected() ? m_keypad : nullptr;
}

// ---- Reports from the engine --------------------------------------------------------------

void CRunBar::Notify(int code, int page) {
    // Posted rather than handled here, so the handling runs later in the bar's event loop.
    PostPrivateMessage(this, WM_USER_PLAYOUT, code, page);
}

void CRunBar::ReportError(const std::string& message) {
    // The text is converted before posting, so the queued ShowError needs nothing from the
    // caller's string.
    const QString text = QString::fromLocal8Bit(message.c_str());
    PostCall(this, [this, text] { ShowError(text); });
}

void CRunBar::ShowPreview(const CArgbSurface& image) {
    // Dropped when the window is closed or the call comes from another thread; nothing is queued.
    if (m_preview->IsCreated() && QThread::currentThread() == thread()) m_preview->SetImage(&image);
}

void CRunBar::RestorePreview() {
    // Posted, so that the switch back to the view canvas happens on the bar's own event loop.
    PostCall(this, [this] { PointPreviewAtView(); });
}

bool CRunBar::eventFilter(QObject* watched, QEvent* event) {
    // The buttons follow the run on a timer, which a busy editor holds up while the run
    // takes or waits by itself: a press finds them as the run is now, not as it was.
    if (watched != m_scroll && (event->type() == QEvent::MouseButtonPress ||
                                event->type() == QEvent::MouseButtonDblClick)) {
        UpdateCommands();
        return false;
    }
    if (watched != m_scroll || event->type() != QEvent::Wheel)
        return QWidget::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    // A wheel set to natural scrolling turns the other way, as Qt's own sliders read it.
    const int notches =
        m_wheel.Take(wheel->inverted() ? -wheel->angleDelta() : wheel->angleDelta());
    // Each whole step that m_wheel.Take returns moves one page, to the right when positive.
    for (int i = 0; i < std::abs(notches); ++i)
        OnHScroll(notches > 0 ? SCROLL_LINE_RIGHT : SCROLL_LINE_LEFT);
    event->accept();
    return true;
}

bool CRunBar::event(QEvent* event) {
    // Posted calls are run first, then the two private messages; everything else goes to QWidget.
    if (RunPostedCall(event)) return true;
    switch (CPrivateMessageEvent::MessageOf(event)) {
        case WM_USER_PLAYOUT: {
            auto* message = static_cast<CPrivateMessageEvent*>(event);
            OnPlayoutMessage(static_cast<int>(message->wParam), static_cast<int>(message->lParam));
            return true;
        }
        case WM_USER_KEY:
            OnKeypadKey(static_cast<int>(static_cast<CPrivateMessageEvent*>(event)->wParam));
            return true;
        default:
            return QWidget::event(event);
    }
}

void CRunBar::OnPlayoutMessage(int code, int page) {
    switch (code) {
        case PLAYOUT_PREPARED:
            OnPrepared(page);
            break;
        case PLAYOUT_TAKE_IN_STARTED:
            // When the take-in starts, the prepared picture becomes the on-air picture, and LCD
            // row 0 shows the page 1-based: page 4 prints 5.
            m_onAirThumb->CopyFrom(*m_preparedThumb);
            if (IKeypadDisplay* lcd = Keypad()) {
                lcd->SetCursor(kLcdPageColumn, 0);
                lcd->PrintText(kSixSpaces);
                lcd->SetCursor(kLcdPageColumn, 0);
                lcd->PrintNumber(page + 1);
            }
            break;
        case PLAYOUT_TAKE_OUT_STARTED: {
            int out = 0;
            g_playback.WithRunPage(page, [&](CPage& onAir) { out = onAir.GetEffect().outEffect; });
            // Out effects 1 and 2 keep the on-air picture; any other clears it.
            if (out != 1 && out != 2) m_onAirThumb->ClearPicture();
            break;
        }
        case PLAYOUT_FINISHED:
            OnRunFinished();
            break;
        default:
            break;
    }
    // Passed on after the bar's own handling, so the forward target sees the bar already updated.
    if (m_forward) PostPrivateMessage(m_forward, WM_USER_PLAYOUT, code, page);
    UpdateCommands();
}

void CRunBar::OnPrepared(int index) {
    // The run may replace the page meanwhile. A copy taken under its lock is drawn, so that
    // neither the run nor the editor's hand-over waits for these renders.
    std::unique_ptr<CPage> page;
    // A page the run no longer holds leaves the clone null, and nothing is drawn.
    g_playback.WithRunPage(index, [&](CPage& run) { page = run.Clone(nullptr); });
    if (!page) return;
    const CPageThumbnail& thumbnail = page->GetThumbnail();
    const bool fits = thumbnail.GetWidth() == CThumbButton::kWidth &&
                      thumbnail.GetHeight() == CThumbButton::kHeight;
    // A thumbnail of the wrong size shows the page number without a picture.
    m_preparedThumb->SetImage(index, fits ? thumbnail.GetPixels() : nullptr);
    g_playback.RenderPreview(page.get());
    ShowOnPreviewDevice(page.get());
    const CPageEffect& effect = page->GetEffect();
    const std::string caption = page->GetCaptionText();
    SetEffectIcons(effect.inEffect, effect.outEffect);
    ShowNextPage(index);
    if (IKeypadDisplay* lcd = Keypad()) {
        lcd->SetCursor(kLcdPageColumn, 1);
        lcd->PrintText(kSixSpaces);
        lcd->SetCursor(kLcdPageColumn, 1);
        lcd->PrintNumber(index + 1);
        size_t from = 0;
        // Rows 2 and 3 take the caption's first two CR-separated lines. "A\rB\rC" gives "A" and
        // "B"; "A" alone leaves row 3 blank.
        for (int row = 2; row <= 3; ++row) {
            const size_t cr = caption.find('\r', from);
            const std::string line =
                from < caption.size()
                    ? caption.substr(from, cr == std::string::npos ? std::string::npos : cr - from)
                    : std::string();
            from = cr == std::string::npos ? caption.size() : cr + 1;
            lcd->SetCursor(0, row);
            lcd->PrintText(KeypadCaptionRow(line));
        }
    }
}

void CRunBar::OnRunFinished() {
    // The run state is cleared. The host drops the play document before the pages are freed.
    m_preparedThumb->SetImage(CThumbButton::kEmpty, nullptr);
    g_playback.RenderPreview(nullptr);
    // The run is over: the window follows the editing again.
    PointPreviewAtView();
    ShowOnPreviewDevice(nullptr);
    ClearEffectIcons();
    m_scroll->setEnabled(false);
    m_startLabel->hide();
    m_endLabel->hide();
    m_typed = -1;
    m_typedLabel->clear();
    m_host->SetPlayDocument(nullptr);
    g_playback.FreePages();
    if (IKeypadDisplay* lcd = Keypad()) {
        lcd->ClearDisplay();
        lcd->SetCursor(0, 0);
        lcd->PrintText("Playback Finished!");
    }
}

void CRunBar::SetEffectIcons(int inEffect, int outEffect) {
    m_inIcon->setPixmap(EffectIcon(inEffect));
    m_outIcon->setPixmap(EffectIcon(outEffect));
}

void CRunBar::ClearEffectIcons() {
    m_inIcon->setPixmap(QPixmap());
    m_outIcon->setPixmap(QPixmap());
}

void CRunBar::ShowOnPreviewDevice(CPage* page) {
    CFrameBuffer* device = g_previewDevice;
    // Needs a preview device with frame memory and a preview canvas; otherwise nothing happens.
    if (!device || !device->m_pFrameMemory || !g_previewCanvas) return;
    CArgbSurface& image = g_previewCanvas->GetImage(0);
    const CSize size = image.GetSize();
    const int width = std::min(size.cx, device->m_nWidth);
    const int height = std::min(size.cy, device->m_nHeight);
    image.SetOrigin(g_pageOrigin, false);
    image.ResetClip();
    // The canvas is blanked to zero first; a null page leaves it so.
    image.FillRect(image.GetImageRect(), 0);
    if (page) page->Render(*g_previewCanvas, RENDER_ALL);
    // Rows are clipped to the smaller of the two sizes at 4 bytes per pixel. An 800 × 600 canvas
    // on a 720 × 576 device copies 576 rows of 2880 bytes.
    for (int y = 0; y < height; ++y)
        std::memcpy(device->GetPixelAddress(0, y),
                    image.PixelAddress(g_pageOrigin.x, g_pageOrigin.y + y),
                    static_cast<size_t>(width) * 4);
}

// ---- Keys from the keypad and the hook ----------------------------------------------------

void CRunBar::OnKeypadKey(int key) {
    if (key == vk::Return) return OnTypedEnter();
    // The ten numpad digits go to the typed number; the other keys below are mapped one to one to
    // actions.
    if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9) return OnTypedDigit(key - vk::Numpad0);
    switch (key) {
        case vk::Multiply:
            OnPause();
            break;
        case vk::Add:
            g_playback.ChangeSpeed(+1);
            break;
        case vk::Subtract:
            g_playback.ChangeSpeed(-1);
            break;
        case vk::Decimal:
            OnClear();
            break;
        case vk::Divide:
            g_playback.Skip();
            break;
        default:
            break;
    }
}

void CRunBar::OnTypedEnter() {
    // With nothing typed, Enter acts as Play/Take when that is enabled.
    if (m_typed < 0) {
        if (IsCommandEnabled(ID_RUN_PLAY)) OnPlayTake();
        return;
    }
    if (g_playback.HasPages()) {
        if (IKeypadDisplay* lcd = Keypad()) {
            lcd->CursorOff();
            lcd->SetCursor(kLcdTypedColumn, 3);
            lcd->PrintText(kSixSpaces);
        }
        const RunSettings& run = g_playback.GetRunSettings();
        // Typed numbers are 1-based. With range 3..8, typing 5 gives index 4, which is accepted;
        // numbers outside the range are discarded.
        const int index = m_typed - 1;
        if (index >= std::min(run.start, run.end) && index <= std::max(run.start, run.end)) {
            m_host->HandOverEdits();
            g_playback.SetNextPage(index);
            ShowNextPage(index);
        }
    }
    m_typed = -1;
    m_typedLabel->clear();
}

void CRunBar::OnTypedDigit(int digit) {
    if (!g_playback.HasPages()) return;
    IKeypadDisplay* lcd = Keypad();
    const int before = m_typed;
    // The first digit prints the ">> Load Page" prompt and switches the LCD cursor on.
    if (m_typed < 0) {
        m_typed = 0;
        if (lcd) {
            lcd->SetCursor(0, 3);
            lcd->PrintText(">> Load Page        ");
            lcd->SetCursor(kLcdTypedColumn, 3);
            lcd->CursorOn();
        }
    } else {
        // Keeps at most six digits, dropping the oldest: 123456 followed by 7 becomes 23456 × 10 +
        // 7 = 234567.
        m_typed = (m_typed % 100000) * 10;
    }
    m_typed += digit;
    if (lcd) {
        if (before >= 100000) {
            // The oldest digit fell off: the whole field again.
            lcd->CursorOff();
            lcd->SetCursor(kLcdTypedColumn, 3);
            lcd->PrintText(kSixSpaces);
            lcd->SetCursor(kLcdTypedColumn, 3);
            lcd->PrintNumber(m_typed);
            lcd->CursorOn();
        } else {
            // Otherwise, the digit is printed at the LCD cursor after those already typed.
            lcd->PrintNumber(digit);
        }
    }
    m_typedLabel->setText(QString::number(m_typed));
}
