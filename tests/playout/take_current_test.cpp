// A take airs the page prepared next with every edit handed over before the take was asked
// for (in the automatic modes, before it fell due), however the operator's takes, pauses and
// edits fall against the run's preparations of that page; and the bar hears of what airs
// before it airs.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "edited_page.h"
#include "platform/file_exception.h"
#include "playback_fixture.h"
#include "virtual_clock.h"

namespace {

using namespace std::chrono_literals;

// The operator's steps, one letter each: E hands an edit of page 1 over, T takes, P pauses,
// D lets the dwell of the page on air run out (the run's own clock moves past it), F fails the
// render as a full disk fails a roll's strip.
struct TakeCase {
    const char* name;
    int mode;                          // PLAY_MANUAL_IN or PLAY_AUTO_IN
    std::vector<std::string> renders;  // the steps inside each render of page 1, from the first
    const char* atPrepared;            // the steps at the first report of page 1 prepared
    int aired;                         // the version of page 1 that airs
    int renderCount;                   // the renders of page 1 in all
};

// Plays page 0 and then page 1, whose renders and first report of being prepared run the
// operator's steps; `atReport` sees each report on the run thread before it is recorded.
void PrintTo(const TakeCase& c, std::ostream* os) {
    *os << c.name;
}

class TakeCurrent : public PlaybackTest {
protected:
    void Play(int mode, const std::vector<std::string>& renders, const std::string& atPrepared,
              const CPageEffect& effect = {}, std::function<void(int)> atReport = {}) {
        UseClock(m_clock);
        EditedPage page(
            m_playback,
            [&](int render) {
                if (render <= static_cast<int>(renders.size())) Act(page, renders[render - 1]);
            },
            effect);
        std::atomic<bool> prepared{false};
        ReportHook hook(m_listener, [&](int report) {
            if (report == PLAYOUT_PREPARED && m_playback.GetPreparedPage() == 1 &&
                !prepared.exchange(true))
                Act(page, atPrepared);
            if (atReport) atReport(report);
        });
        m_playback.SetNotifyWindow(&hook);
        const RunEndsWithScope runEnds(m_playback, m_listener);
        CPageEffect dwell;
        dwell.hold = 1;
        RunSettings settings;
        settings.mode = mode;
        settings.end = 1;
        ASSERT_TRUE(LoadRun(m_playback, {ShapePage(0xFF101010u, dwell).get(), page.Page(0).get()},
                            settings));
        const bool automatic = mode == PLAY_AUTO_IN;
        ASSERT_TRUE(m_playback.Start(!automatic));
        if (!automatic) TakeWhenWaiting(m_playback);  // page 0; then page 1 is prepared
        const bool finished = m_listener.WaitFor(PLAYOUT_FINISHED);
        m_renders = page.Renders();
        ASSERT_TRUE(finished);
    }
    void Act(EditedPage& page, const std::string& steps) {
        for (const char step : steps) {
            switch (step) {
                case 'E':
                    page.Edit();
                    break;
                case 'T':
                    m_playback.Take();
                    break;
                case 'P':
                    m_playback.Pause(true);
                    break;
                case 'D':
                    m_clock.Advance(1s);
                    break;
                case 'F':
                    throw platform::FileException(platform::FileException::diskFull, ENOSPC,
                                                  "strip");
                default:
                    FAIL() << "no such step: " << step;
            }
        }
    }
    // The reports up to the take-in of page 1.
    std::vector<Note> NotesBeforeTake() {
        const auto notes = m_listener.Notes();
        return {notes.begin(),
                std::find(notes.begin(), notes.end(), Note(PLAYOUT_TAKE_IN_STARTED, 1))};
    }

    VirtualClock m_clock;
    int m_renders = 0;
};

class TakeAirsEveryEditBeforeIt : public TakeCurrent,
                                  public ::testing::WithParamInterface<TakeCase> {};

TEST_P(TakeAirsEveryEditBeforeIt, AndWaitsForNoMoreThanOneFurtherPreparation) {
    const TakeCase& c = GetParam();
    Play(c.mode, c.renders, c.atPrepared);
    if (HasFatalFailure()) return;
    EXPECT_EQ(m_device->At(40, 30), EditedPage::EditColour(c.aired));
    EXPECT_EQ(m_renders, c.renderCount);
    // The bar and the keypad display show the page that airs when its take-in starts.
    const auto before = NotesBeforeTake();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.back(), Note(PLAYOUT_PREPARED, 1));
    EXPECT_TRUE(m_listener.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Takes, TakeAirsEveryEditBeforeIt,
    ::testing::Values(
        // The take finds the page edited since its preparation and prepares it once more;
        // meanwhile the operator pauses, edits and takes again, before the run looks.
        TakeCase{"AskedAgainAfterAPauseTheRunDidNotSee", PLAY_MANUAL_IN, {"ET", "PET"}, "", 2, 3},
        TakeCase{"AskedAgainAfterAPauseTheRunSaw", PLAY_MANUAL_IN, {"ET", "PE", "ET"}, "", 3, 4},
        TakeCase{"FallenDueThenAskedAgainAfterAPause", PLAY_AUTO_IN, {"ED", "PET"}, "", 2, 3},
        // Two edits of one preparation: the take between them needs the first.
        TakeCase{"AskedBetweenTwoEditsOfThePreparationUnderWay", PLAY_MANUAL_IN, {"ETE"}, "", 2, 2},
        TakeCase{"AskedBetweenTwoEditsOfThePagePrepared", PLAY_MANUAL_IN, {""}, "ETE", 2, 2},
        // A take asked before the edit airs the preparation that the edit overtook.
        TakeCase{"AskedBeforeTheEditOfThePreparationUnderWay", PLAY_MANUAL_IN, {"TE"}, "", 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A roll that cannot be prepared, taken before the edit that overtook its preparation: it
// airs as nothing, and its failure is reported before its take-in, with the report of the
// page prepared.
TEST_F(TakeCurrent, AFailedPreparationThatAirsIsReportedBeforeItsTake) {
    CPageEffect roll;
    roll.ChangeType(PAGE_ROLL);
    std::atomic<int> errorsAtTake{-1};
    Play(PLAY_MANUAL_IN, {"TEF"}, "", roll, [&](int report) {
        if (report == PLAYOUT_TAKE_IN_STARTED && m_playback.GetOnAirPage() == 1)
            errorsAtTake = static_cast<int>(m_listener.Errors().size());
    });
    if (HasFatalFailure()) return;
    EXPECT_EQ(errorsAtTake.load(), 1);
    const auto errors = m_listener.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Page 2 could not be prepared", 0), 0u) << errors[0];
    const auto before = NotesBeforeTake();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.back(), Note(PLAYOUT_PREPARED, 1));
    EXPECT_EQ(m_device->At(40, 30), 0xFF101010u);
}

}  // namespace
