// The automation session's stage on the program's output: pages from the playout engine's
// page store, prepared on a canvas of its own and played with a transition engine of its own.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "model/page_effect.h"
#include "model/prepared_frames.h"
#include "playout/automation_session.h"

class CPage;
class CPlayback;
class CRenderCanvas;
class CTransitionEngine;
class IMultiChannelUnit;

class CPlayoutStage final : public IAutomationStage {
public:
    struct Timer {
        std::function<void(int64_t ms)> start;
        std::function<void()> stop;
    };

    CPlayoutStage(CPlayback& playback, int pageCount, CTransitionEngine& engine,
                  CRenderCanvas& canvas, IMultiChannelUnit* unit, Timer timer);
    ~CPlayoutStage() override;

    int PageCount() override { return m_count; }
    Run DocumentRun() override;
    void PreparePage(int index) override;
    void TakeIn(int index, bool cut) override;
    void TakeOut(int index) override;
    void ClearOutput() override;
    int64_t DwellMs(int index) override;
    int64_t OutWaitMs(int index) override;
    void StartTimer(int64_t ms) override { m_timer.start(ms); }
    void StopTimer() override { m_timer.stop(); }

    // Frees the prepared pixels.
    void FreePrepared();

private:
    // The run page's transition record (none outside the pages).
    std::optional<CPageEffect> EffectOf(int index) const;

    CPlayback& m_playback;
    int m_count;
    CTransitionEngine& m_engine;
    CRenderCanvas& m_canvas;
    IMultiChannelUnit* m_unit;
    Timer m_timer;
    int m_preparedIndex = -1;
    PreparedFrames m_prepared;
    CPageEffect m_preparedEffect;
    CPageEffect m_onAirEffect;
};
