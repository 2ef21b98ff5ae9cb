// The object steps of a take-in: typing text in cell by cell, and ticking clocks and counters
// on air at each change of the second.
#include <vector>

#include "devices/frame_geometry.h"
#include "model/clock_object.h"
#include "model/page_object.h"
#include "model/text_object.h"
#include "playout/playback.h"
#include "render/render_canvas.h"

namespace {

constexpr int kClockPollMilliseconds = 5;

}  // namespace

int CPlayback::CurrentSecond() {
    // A leap second (60) counts as 0 so that stepping modulo 60 always meets it.
    return m_localTime->Now().tm_sec % 60;
}

void CPlayback::RunObjectEffect(CPageObject* object) {
    if (!object) return;
    switch (object->GetType()) {
        case OBJ_TEXT:
            RunTypingObject(static_cast<CTextObject*>(object));
            break;
        case OBJ_CLOCK:
            RunTimerObject(static_cast<CClockObject*>(object));
            break;
        default:
            break;
    }
}

bool CPlayback::WaitForObjectTake() {
    int s = m_nState.load();
    if (s != STATE_TAKE || !ManualOperatorMode()) return true;
    ChangeState(s, STATE_OPERATOR_WAIT);
    // A skip or stop ends the wait as well as a take.
    while (m_nState.load() == STATE_OPERATOR_WAIT) Sleep(1);
    return m_nState.load() == STATE_TAKE;
}

void CPlayback::RunTypingObject(CTextObject* object) {
    if (!WaitForObjectTake()) return;
    object->TypeOnDraw(*m_work, kTypingMicrosecondsPerCell, &m_nState, *m_clock);
    m_work->GetImage(0).SetClip(g_frameRect);
}

void CPlayback::RunTimerObject(CClockObject* object) {
    if (!WaitForObjectTake() || m_nState.load() != STATE_TAKE) return;

    CArgbSurface& image = m_work->GetImage(0);
    std::vector<DWORD> saved(static_cast<size_t>(image.GetSize().cx) * image.GetSize().cy);
    image.SavePixels(saved.data());
    int64_t n = object->GetLimit();
    int c = CurrentSecond();

    for (int64_t i = 0; i < n;) {
        image.InvalidateFrame();
        object->Tick(*m_work, LocalClock::Later(m_localTime->Now(), 1), i);
        while (CurrentSecond() == c && m_nState.load() == STATE_TAKE)
            m_localTime->Sleep(kClockPollMilliseconds);
        const int s = m_nState.load();
        if (s == STATE_TAKE) {
            // The new value goes on air as its second begins.
            m_engine->Run(image.GetBits(), 0, 0);
        } else if (s == STATE_OPERATOR_WAIT) {
            while (m_nState.load() == STATE_OPERATOR_WAIT)
                m_localTime->Sleep(kClockPollMilliseconds);
            c = CurrentSecond();
        } else {
            n = 0;
        }
        image.RestorePixels(saved.data());
        // Seconds missed while paused or late are skipped, not replayed.
        const int now = CurrentSecond();
        while (c != now) {
            c = (c + 1) % 60;
            ++i;
        }
    }

    // The page as prepared goes back on air at the next second.
    while (CurrentSecond() == c) m_localTime->Sleep(kClockPollMilliseconds);
    image.RestorePixels(saved.data());
    m_engine->Run(image.GetBits(), 0, 0);
}
