/*
 * Runs the active document under serial automation. Start opens the serial line and loads the
 * document for playback. It then builds a transition engine, render canvas, playout stage and
 * automation session, prepares the run's first page, and starts a reader that posts each received
 * chunk back to the dialog. The chunks reach the session on the GUI thread, and the stage drives
 * the single-shot timer whose timeout ticks the session. Stop, close and destruction all end in
 * Shut.
 */
#include "app/serial/remote_control_dialog.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <any>
#include <climits>
#include <vector>

#include "app/common/private_message.h"
#include "app/frame/app_context.h"
#include "devices/frame_geometry.h"
#include "devices/runtime_state.h"
#include "model/vexal_doc.h"
#include "playout/automation_session.h"
#include "playout/automation_stage.h"
#include "playout/multi_channel_unit.h"
#include "playout/playback.h"
#include "playout/transition_engine.h"
#include "render/render_canvas.h"

namespace {
// Indexed by the serial settings' parity and flow-control constants to print their names.
const char* const kParity[] = {"No Parity", "Odd", "Even", "Mark", "Space"};
const char* const kFlow[] = {"None", "Hardware", "Xon/Xoff"};
}  // namespace

CRemoteControlDlg::CRemoteControlDlg(int port, QWidget* parent) : QDialog(parent), m_port(port) {
    setWindowTitle(QStringLiteral("Remote Control"));
    m_start = new QPushButton(QStringLiteral("START"), this);
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_stop->setEnabled(false);
    m_settings = new QLabel(SettingsText(), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_start);
    layout->addWidget(m_stop);
    layout->addWidget(m_settings);
    m_timer.setSingleShot(true);
    connect(m_start, &QPushButton::clicked, this, &CRemoteControlDlg::OnStart);
    connect(m_stop, &QPushButton::clicked, this, &CRemoteControlDlg::OnStop);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_session) m_session->Tick();
    });
}

CRemoteControlDlg::~CRemoteControlDlg() {
    Shut();
}

QString CRemoteControlDlg::SettingsText() const {
    using S = platform::SerialLineSettings;
    // The port is shown counted from 1: index 0 prints "Com 1".
    return QString::asprintf(
        "Port: Com %d\nBaud Rate: %dbps\nData Bits: %d\nParity: %s\nStopBits: %d\nFlow Control: %s",
        m_port + 1, S::kBaudRate, S::kDataBits, kParity[S::kParity], S::kStopBits,
        kFlow[S::kFlowControl]);
}

void CRemoteControlDlg::OnStart() {
    CVexalDoc* doc = g_appContext.GetActiveDocument();
    // Nothing happens while a run is active, or without a document or with an empty one.
    if (!doc || doc->GetPageCount() == 0 || m_started) return;
    std::string error;
    if (!m_line.Open(platform::SerialDeviceForPort(m_port), &error)) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(error));
        return;
    }
    // From here the automation decides what is on air: edits no longer go to the output.
    g_sysState.bLiveOutput.store(0);
    if (!g_playback.LoadDocument(*doc)) {
        m_line.Close();
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("The document cannot be loaded while it plays."));
        return;
    }
    const int count = doc->GetPageCount();
    // Engine and canvas come before the stage, which takes references to both, and Shut frees them
    // after it.
    m_engine = std::make_unique<CTransitionEngine>(TransitionOutput::Current());
    m_canvas = std::make_unique<CRenderCanvas>(g_frameSize, g_canvasMargin);
    CPlayoutStage::Timer timer{
        [this](int64_t ms) { m_timer.start(static_cast<int>(std::min<int64_t>(ms, INT_MAX))); },
        [this] { m_timer.stop(); }};
    const CChannelSet& channels = g_playback.GetChannels();
    m_stage = std::make_unique<CPlayoutStage>(g_playback, count, *m_engine, *m_canvas,
                                              &g_multiChannelUnit, std::move(timer));
    m_session = std::make_unique<CAutomationSession>(*m_stage, m_line);
    m_stage->ClearOutput();
    // Without page mapping, the unit selects the channels flagged in the playback's set.
    if (!channels.m_bMapPageToChannel) g_multiChannelUnit.SelectChannels(channels);
    // Strip caches are built for every page, 0 to count - 1.
    g_playback.UpdateStripCaches(0, count - 1);
    const int first = g_playback.GetRunSettings().start;
    // The run's start page is prepared before the session starts on it.
    m_stage->PreparePage(first);
    m_session->Start(first);
    // The reader only hands over what it read; commands run here, between its reads.
    // The reader is stopped before this dialog goes away.
    m_reader.Start(
        m_line,
        [this](const uint8_t* data, size_t size, bool) {
            // Empty reads are dropped. Each chunk travels as a copy inside the message, so the
            // reader's buffer need not outlive this call.
            if (size == 0) return;
            PostPrivateMessage(this, kBytesMessage, static_cast<intptr_t>(size), 0,
                               std::vector<uint8_t>(data, data + size));
        },
        nullptr);
    m_started = true;
    m_start->setEnabled(false);
    m_stop->setEnabled(true);
}

void CRemoteControlDlg::OnStop() {
    m_timer.stop();
    // done runs Shut before the dialog closes.
    done(QDialog::Rejected);
}

bool CRemoteControlDlg::event(QEvent* event) {
    if (event->type() == CPrivateMessageEvent::TypeOf(kBytesMessage)) {
        auto* message = static_cast<CPrivateMessageEvent*>(event);
        if (m_session) {
            if (const auto* bytes = std::any_cast<std::vector<uint8_t>>(&message->record))
                m_session->Receive(bytes->data(), bytes->size());
        }
        // The bytes message is consumed even with no session, so it never reaches QDialog.
        return true;
    }
    return QDialog::event(event);
}

void CRemoteControlDlg::done(int result) {
    // Tearing down before the base close gives the same order for OK, Stop and closing the window.
    Shut();
    QDialog::done(result);
}

void CRemoteControlDlg::Shut() {
    m_timer.stop();
    // The reader is stopped before the line it reads from is closed.
    m_reader.Stop();
    m_line.Close();
    // Shut runs from both done and the destructor. Line and reader stop every time, but what Start
    // built is freed only once, and only after a completed start.
    if (!m_started) return;
    m_started = false;
    // The session goes before the stage it drives, and the stage before the engine and canvas it
    // refers to.
    m_session.reset();
    m_stage->FreePrepared();
    m_stage.reset();
    const CChannelSet& channels = g_playback.GetChannels();
    if (!channels.m_bMapPageToChannel) {
        // Without mapping, thumbnails are captured while the channels are still held, before they
        // are released.
        g_multiChannelUnit.CaptureThumbnails(channels);
        g_multiChannelUnit.ReleaseAll();
    }
    g_playback.FreePages();
    m_engine.reset();
    m_canvas.reset();
}
