#include "playout/playback.h"

#include <algorithm>

#include "devices/frame_geometry.h"
#include "devices/worker_stops.h"
#include "model/page.h"
#include "model/vexal_doc.h"
#include "platform/thread_priority.h"
#include "playout/playout_listener.h"
#include "playout/resident_clock.h"
#include "render/render_canvas.h"

CPlayback g_playback;

CPlayback::CPlayback() = default;

CPlayback::~CPlayback() {
    FreePages();
}

void CPlayback::DestroyEngine() {
    FreePages();
    m_stopRegistration.reset();
    m_engine.reset();
    m_preview.reset();
    m_work.reset();
}

void CPlayback::CreateEngine() {
    CreateEngine(TransitionOutput::Current(), StopwatchClock::System(), LocalClock::System());
}

void CPlayback::CreateEngine(const TransitionOutput& output, StopwatchClock& clock,
                             LocalClock& localTime) {
    WaitForThread();
    m_clock = &clock;
    m_localTime = &localTime;
    m_stopwatch = std::make_unique<CStopwatch>(clock);
    m_work = std::make_unique<CRenderCanvas>(output.frame, g_canvasMargin);
    m_preview = std::make_unique<CRenderCanvas>(output.frame, g_canvasMargin);
    m_engine = std::make_unique<CTransitionEngine>(output, clock);
    // Shut-down ends the run and the resident clock before the device goes.
    m_stopRegistration.reset();
    m_stopRegistration = std::make_unique<CWorkerStopRegistration>(this, [this] {
        WaitForThread();
        std::lock_guard<std::mutex> guard(m_clockLock);
        m_residentClock.reset();
    });
}

bool CPlayback::LoadDocument(const CVexalDoc& doc) {
    return LoadPages(doc.GetPages(), doc.GetRunSettings(), doc.GetChannelSet());
}

bool CPlayback::LoadPages(const CPageArray& pages, const RunSettings& settings,
                          const CChannelSet& channels) {
    if (pages.GetCount() == 0 || IsThreadRunning()) return false;
    FreePages();
    std::lock_guard<std::mutex> lock(m_lock);
    m_runSettings = settings;
    m_runSettings.Clamp(pages.GetCount());
    m_channels.Assign(channels);
    for (int i = 0; i < pages.GetCount(); ++i) {
        m_pages.InsertPageCopy(i, *pages.GetAt(i));
        m_pages.GetAt(i)->SetOwner(nullptr);
    }
    m_nPreparedIndex.store(-1);
    m_nNextPage.store(m_runSettings.start);
    m_bHasPages.store(true);
    return true;
}

void CPlayback::UpdateStripCaches(int first, int last) {
    std::lock_guard<std::mutex> lock(m_lock);
    first = std::max(first, 0);
    last = std::min(last, m_pages.GetCount() - 1);
    if (first > last) return;
    CRenderCanvas canvas(g_frameSize, g_canvasMargin);
    for (int i = first; i <= last; ++i) {
        CPage* page = m_pages.GetAt(i);
        page->SetView(nullptr);
        page->UpdateStripCache(canvas, i);
    }
}

bool CPlayback::Start(bool waitForFirstTake) {
    std::lock_guard<std::mutex> guard(m_threadLock);
    if (!m_engine || !HasPages() || m_bThreadAlive.load()) return false;
    if (m_thread.joinable()) m_thread.join();  // the last run's thread has ended
    m_bQuitting = false;
    m_nRunState = waitForFirstTake ? STATE_OPERATOR_WAIT : STATE_TAKE;
    m_nState.store(m_nRunState);
    m_bThreadAlive.store(true);
    m_thread = std::thread([this] { ThreadProc(); });
    return true;
}

void CPlayback::ThreadProc() {
    platform::ScopedThreadPriority priority(platform::ThreadPriority::Highest);
    Run();
}

// Operator requests: any state of a run but a stop becomes the request; idle stays idle.
namespace {
void Request(std::atomic<int>& state, int next) {
    int s = state.load();
    while (s != STATE_IDLE && s != STATE_STOP && !state.compare_exchange_weak(s, next)) {
    }
}
}  // namespace

void CPlayback::Take() {
    // Counted before the state changes, so that the run never sees this take without its
    // count. Edits handed over from now on go to the page's next airing, not this take.
    RecordTake(m_nEdits.load());
    Request(m_nState, STATE_TAKE);
    if (m_bFeeding.load() && m_engine) m_engine->SetScrollPause(false);
}

void CPlayback::Pause(bool pause) {
    Request(m_nState, STATE_OPERATOR_WAIT);
    if (m_bFeeding.load() && m_engine) m_engine->SetScrollPause(pause);
}

bool CPlayback::Skip() {
    Request(m_nState, STATE_SKIP);
    const bool feeding = m_bFeeding.load() != 0;
    if (feeding && m_engine) m_engine->Abort();
    return feeding;
}

void CPlayback::ChangeSpeed(int delta) {
    if (m_bFeeding.load() && m_engine) m_engine->ChangeSpeed(delta);
}

void CPlayback::Stop() {
    Request(m_nState, STATE_STOP);
    if (!IsThreadRunning()) Post(PLAYOUT_FINISHED, 0);
    if (IPlayoutListener* listener = m_listener.load()) listener->RestorePreview();
}

void CPlayback::SetNextPage(int index) {
    // The page count changes under the lock while a page is replaced, and the run reads the
    // choice under it as a whole.
    std::lock_guard<std::mutex> lock(m_lock);
    if (index < 0 || index >= m_pages.GetCount()) return;
    m_nNextPage.store(index);
    m_bNextChosen.store(1);
}

void CPlayback::ReplacePage(int index, const CPage& page) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (index < 0 || index >= m_pages.GetCount()) return;
    if (!m_pages.GetAt(index)->StampDiffers(page)) return;
    // The copy is made first: if it fails, the run keeps the clone it had.
    m_pages.InsertPageCopy(index + 1, page);
    m_pages.DeletePages(index, index);
    m_pages.GetAt(index)->SetOwner(nullptr);
    // The clone prepared from the old page, or being prepared from it, would air without
    // the change: the first such edit is kept, so that a take asked for before it still airs
    // that preparation.
    const uint64_t edit = m_nEdits.fetch_add(1) + 1;
    if (index == m_nPreparedIndex.load() && m_nPreparedOvertaken.load() == kNoEdit)
        m_nPreparedOvertaken.store(edit);
    if (index == m_nPreparing && m_nPreparingOvertaken == kNoEdit) m_nPreparingOvertaken = edit;
}

bool CPlayback::PageDiffers(int index, const CPage& page) const {
    std::lock_guard<std::mutex> lock(m_lock);
    return index >= 0 && index < m_pages.GetCount() && m_pages.GetAt(index)->StampDiffers(page);
}

const CPage* CPlayback::GetRunPage(int index) const {
    std::lock_guard<std::mutex> lock(m_lock);
    if (index < 0 || index >= m_pages.GetCount()) return nullptr;
    return m_pages.GetAt(index);
}

bool CPlayback::WithRunPage(int index, const std::function<void(CPage&)>& use) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (index < 0 || index >= m_pages.GetCount()) return false;
    use(*m_pages.GetAt(index));
    return true;
}

void CPlayback::RenderPreview(CPage* page) {
    if (!m_preview) return;
    CArgbSurface& image = m_preview->GetImage(0);
    image.SetOrigin(g_pageOrigin, false);
    image.InvalidateFrame();
    image.SetClip(g_frameRect);
    image.FillRect(g_frameRect, 0);
    if (page) page->Render(*m_preview, RENDER_ALL);
    if (IPlayoutListener* listener = m_listener.load()) listener->ShowPreview(image);
}

const CArgbSurface* CPlayback::GetPreviewImage() const {
    return m_preview ? &m_preview->GetImage(0) : nullptr;
}

void CPlayback::FreePrepared() {
    m_prepared.Reset();
    m_preparedPage.reset();
    m_bPrepareFailed = false;
    m_preparedFailure.clear();
    m_bPreparedPosted = false;
    m_nPreparedIndex.store(-1);
    m_nPreparedOvertaken.store(kNoEdit);
}

void CPlayback::FreePages() {
    WaitForThread();
    {
        std::lock_guard<std::mutex> guard(m_clockLock);
        m_residentClock.reset();
    }
    std::lock_guard<std::mutex> lock(m_lock);
    FreePrepared();
    m_bHasPages.store(false);
    if (m_pages.GetCount() > 0) m_pages.DeletePages(0, m_pages.GetCount() - 1);
}

void CPlayback::WaitForThread() {
    std::thread thread;
    {
        std::lock_guard<std::mutex> guard(m_threadLock);
        if (!m_thread.joinable()) return;
        m_bQuitting = true;
        Request(m_nState, STATE_STOP);
        if (m_engine) m_engine->Abort();
        thread = std::move(m_thread);
    }
    // No time limit: the transition in progress ends within a step of the abort.
    thread.join();
}

void CPlayback::ArmEngine() {
    std::lock_guard<std::mutex> guard(m_threadLock);
    if (!m_bQuitting) m_engine->ClearAbort();
}

void CPlayback::OnFeedStarted() {
    m_bFeeding.store(1);
    // The feed cleared the abort flag: a skip or shut-down that came while it was starting
    // would be lost.
    const int s = m_nState.load();
    std::lock_guard<std::mutex> guard(m_threadLock);
    if (m_bQuitting || s == STATE_SKIP || s == STATE_STOP) m_engine->Abort();
}

void CPlayback::ClearOutputFrame() {
    {
        std::lock_guard<std::mutex> guard(m_clockLock);
        if (m_residentClock && m_residentClock->ClearBackground()) return;
    }
    if (m_engine) {
        m_engine->ClearOutput();
    } else {
        CTransitionEngine(TransitionOutput::Current()).ClearOutput();
    }
}

void CPlayback::StopResidentClock() {
    std::lock_guard<std::mutex> guard(m_clockLock);
    if (m_residentClock) m_residentClock->Stop();
}

void CPlayback::Post(int code, int page) {
    if (IPlayoutListener* listener = m_listener.load()) listener->Notify(code, page);
}

void CPlayback::ReportError(const std::string& message) {
    if (IPlayoutListener* listener = m_listener.load()) listener->ReportError(message);
}

void CPlayback::Sleep(int milliseconds) {
    m_clock->Sleep(milliseconds);
}
