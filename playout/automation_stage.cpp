/*
 * Plays automation commands on the program output. Pages are read from the playback's run pages
 * under its lock, and one page at a time is cloned and prepared into frames on the stage's canvas.
 * A take hands those frames to the transition engine. PreparePage and TakeIn share the prepared
 * index, frames and effect; TakeIn copies that effect to the on-air slot, which TakeOut later
 * plays out. Durations are the page effect's tenths of a second scaled to milliseconds.
 */
#include "playout/automation_stage.h"

#include <exception>

#include "model/page.h"
#include "playout/multi_channel_port.h"
#include "playout/playback.h"
#include "playout/transition_engine.h"
#include "render/render_canvas.h"

namespace {
// Page hold and extra values count tenths of a second; this scales them to milliseconds.
constexpr int64_t kTenthMs = 100;
}

CPlayoutStage::CPlayoutStage(CPlayback& playback, int pageCount, CTransitionEngine& engine,
                             CRenderCanvas& canvas, IMultiChannelUnit* unit, Timer timer)
    : m_playback(playback),
      m_count(pageCount),
      m_engine(engine),
      m_canvas(canvas),
      m_unit(unit),
      m_timer(std::move(timer)) {}

CPlayoutStage::~CPlayoutStage() = default;

std::optional<CPageEffect> CPlayoutStage::EffectOf(int index) const {
    // Stays empty for an index outside 0..count-1 or a page the callback never sees, so DwellMs
    // and OutWaitMs then return 0.
    std::optional<CPageEffect> effect;
    if (index >= 0 && index < m_count)
        m_playback.WithRunPage(index, [&](CPage& page) { effect = page.GetEffect(); });
    return effect;
}

IAutomationStage::Run CPlayoutStage::DocumentRun() {
    const RunSettings& s = m_playback.GetRunSettings();
    return Run{s.mode, s.start, s.end, s.repeat, s.delay};
}

void CPlayoutStage::PreparePage(int index) {
    // Freeing first means an out-of-range index or a failed clone leaves nothing prepared, with
    // the prepared index at -1.
    FreePrepared();
    if (index < 0 || index >= m_count) return;
    // Cloned under the run's lock: the editor may replace the page meanwhile.
    std::unique_ptr<CPage> copy;
    m_playback.WithRunPage(index, [&](CPage& page) { copy = page.Clone(nullptr); });
    if (!copy) return;
    m_preparedEffect = copy->GetEffect();
    try {
        copy->PrepareFrames(m_canvas, index, m_prepared);
    } catch (const std::exception&) {
        m_prepared.Reset();  // plays as nothing, like a page that failed in a run
    }
    // This is set even when PrepareFrames threw, so a later TakeIn of this index does not prepare
    // the page again.
    m_preparedIndex = index;
}

void CPlayoutStage::FreePrepared() {
    m_prepared.Reset();
    m_preparedIndex = -1;
}

void CPlayoutStage::TakeIn(int index, bool cut) {
    // An unprepared page is prepared on the spot; if that leaves a different index (out of range,
    // or no clone), the take does nothing.
    if (index != m_preparedIndex) PreparePage(index);
    if (m_preparedIndex != index) return;
    const CPageEffect& fx = m_preparedEffect;
    // Kept apart from the prepared effect so TakeOut still plays this page's out-effect after
    // another page has been prepared.
    m_onAirEffect = fx;
    m_engine.ClearAbort();
    // Roll and crawl pages use their own engine calls and only run when pixels exist; runOut is
    // set when the out-effect equals kStripOutEffect.
    if (fx.type == PAGE_ROLL || fx.type == PAGE_CRAWL) {
        const bool runOut = fx.outEffect == kStripOutEffect;
        if (m_prepared.pixels) {
            if (fx.type == PAGE_ROLL)
                m_engine.Roll(m_prepared.pixels.get(), m_prepared.bytes, m_prepared.lines,
                              fx.inSpeed, runOut);
            else
                m_engine.Crawl(m_prepared.pixels.get(), m_prepared.bytes, m_prepared.lines,
                               fx.inSpeed, runOut);
        }
    } else {
        // A cut passes effect 0, which ClassifyEffect sorts as a cut.
        m_engine.Run(reinterpret_cast<const DWORD*>(m_prepared.pixels.get()), cut ? 0 : fx.inEffect,
                     fx.inSpeed);
    }
    // Channel mapping happens only with a unit present and the playback's map-page-to-channel flag
    // set.
    if (m_unit && m_playback.GetChannels().m_bMapPageToChannel) m_unit->TakeToChannel(index);
}

void CPlayoutStage::TakeOut(int) {
    m_engine.ClearAbort();
    m_engine.Run(nullptr, m_onAirEffect.outEffect, m_onAirEffect.outSpeed);
}

void CPlayoutStage::ClearOutput() {
    m_engine.ClearOutput();
}

int64_t CPlayoutStage::DwellMs(int index) {
    const auto effect = EffectOf(index);
    // For example, hold 25 gives 2500 ms.
    return effect ? int64_t{effect->hold} * kTenthMs : 0;
}

int64_t CPlayoutStage::OutWaitMs(int index) {
    const auto effect = EffectOf(index);
    return effect ? int64_t{effect->extra} * kTenthMs : 0;
}
