// The automation protocol over a fake line: frames, synchronisation, errors, and the runs a
// stage records.
#include <gtest/gtest.h>

#include <sstream>

#include "fake_serial_line.h"
#include "playout/automation_session.h"

namespace {

using namespace automation;
using Bytes = std::vector<uint8_t>;
// Four 0xFF bytes put the session in sync; BuildFrame appends the same four bytes as every frame's
// trailer, so a frame's own end also synchronises the frame after it.
const Bytes kSync = {0xFF, 0xFF, 0xFF, 0xFF};

// Takes a by value, so the result is a's bytes followed by b's and neither argument changes.
Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Stage fake: records each call as text in log, reports count pages and run as the document's run,
// and keeps the last StartTimer delay in timer, -1 once stopped.
struct RecordingStage : IAutomationStage {
    int count = 5;
    // Status replies give count and this run's second and third values plus one, here 5, 2 and 4,
    // because stage pages count from 0 while wire pages count from 1.
    Run run{0, 1, 3, 1, 0};
    std::vector<std::string> log;
    int64_t timer = -1;

    int PageCount() override { return count; }
    Run DocumentRun() override { return run; }
    void PreparePage(int i) override { log.push_back("prepare " + std::to_string(i)); }
    void TakeIn(int i, bool cut) override {
        log.push_back((cut ? "cut " : "in ") + std::to_string(i));
    }
    void TakeOut(int i) override { log.push_back("out " + std::to_string(i)); }
    void ClearOutput() override { log.push_back("clear"); }
    // Dwell and out-wait differ per page (page 2 dwells 1002 ms and waits 502 ms), so each delay a
    // test reads back names the page that set it.
    int64_t DwellMs(int i) override { return 1000 + i; }
    int64_t OutWaitMs(int i) override { return 500 + i; }
    void StartTimer(int64_t ms) override { timer = ms; }
    void StopTimer() override { timer = -1; }
};

class AutomationTest : public ::testing::Test {
protected:
    // Looped tests call Start again to reset the session between cases; a started session answers
    // its first frame without a preceding sync, as the page and range tests show.
    AutomationTest() { session.Start(-1); }
    // Clears what was written before feeding the bytes, so the result holds only what the session
    // wrote during this Receive.
    Bytes Send(const Bytes& bytes) {
        {
            std::lock_guard<std::mutex> l(shared->lock);
            shared->written.clear();
        }
        session.Receive(bytes.data(), bytes.size());
        return shared->written;
    }
    Bytes Frame(uint8_t code, uint8_t seq, std::vector<int> values = {}) {
        return BuildFrame(code, seq, values);
    }
    // Ticks the timer once, giving the written reply and the delay it set next.
    Bytes Tick() {
        shared->written.clear();
        session.Tick();
        return shared->written;
    }

    // Members are built top to bottom, so this order matters: session takes references to stage
    // and line, and line shares shared with the test.
    std::shared_ptr<FakeSerialLine::Shared> shared = std::make_shared<FakeSerialLine::Shared>();
    FakeSerialLine line{shared};
    RecordingStage stage;
    CAutomationSession session{stage, line};
};

TEST(AutomationFrame, BuildsCodeSequenceValuesChecksumAndTrailer) {
    // Layout: code, sequence, each value as two little-endian bytes, a checksum, then the trailer.
    // The checksum is the byte sum mod 256: 0x20+0x01+0x02+0x01 = 0x24, and 0x30+0xFF+0xFF = 0x22E
    // keeps 0x2E; -1 goes out as FF FF.
    EXPECT_EQ(BuildFrame(0x00, 0x05, {}), (Bytes{0x00, 0x05, 0x05, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(BuildFrame(0x20, 0x01, {0x0102}),
              (Bytes{0x20, 0x01, 0x02, 0x01, 0x24, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(BuildFrame(0x30, 0x00, {-1, 0}),
              (Bytes{0x30, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x2E, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(AutomationTest, StatusIsAnsweredWithCountAndRun) {
    const Bytes in = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x05, 0x05};
    // The reply echoes code 0x00 and sequence 5 and carries the page count 5 and the run as 2 and
    // 4.
    EXPECT_EQ(Send(in), Frame(0x00, 0x05, {5, 2, 4}));
    // The reply's trailer synchronises the next frame too: frames back to back.
    EXPECT_EQ(Send(Cat(kSync, Cat(Frame(0x00, 1), Frame(0x00, 2)))),
              Cat(Frame(0x00, 1, {5, 2, 4}), Frame(0x00, 2, {5, 2, 4})));
}

// A bad frame is answered with code 0x71 and sequence 0. In the checksum case 0x00+0x05 gives
// 0x05, not 0x06; the unknown-code case has a correct sum, 0x40+0x05 = 0x45, but code 0x40 is
// refused.
TEST_F(AutomationTest, FramingErrorsAreAnsweredOncePerSynchronisation) {
    struct Case {
        const char* name;
        Bytes bad;
    } cases[] = {
        {"checksum", {0x00, 0x05, 0x06}},
        {"unknown code", {0x40, 0x05, 0x45}},
    };
    for (const Case& c : cases) {
        // Start clears the silence left by the previous case.
        session.Start(-1);
        EXPECT_EQ(Send(Cat(kSync, c.bad)), Frame(0x71, 0)) << c.name;
        // Silent until the next synchronisation, even for good frames and stray bytes.
        EXPECT_TRUE(Send(Bytes{0x12, 0x00, 0x05, 0x05}).empty()) << c.name;
        // A new synchronisation allows one more error reply.
        EXPECT_EQ(Send(Cat(kSync, Bytes{0x00, 0x05, 0x06, 0x12})), Frame(0x71, 0)) << c.name;
        EXPECT_EQ(Send(Cat(kSync, Bytes{0x00, 0x05, 0x05})), Frame(0x00, 5, {5, 2, 4})) << c.name;
    }
}

// Code 0x10 takes four values (eight bytes), so a sync after only two of them breaks the frame;
// that sync still counts, and the next status frame needs none of its own.
TEST_F(AutomationTest, FrameBrokenOffBySyncIsAnErrorAndTheSyncStands) {
    EXPECT_EQ(Send(Bytes{0x10, 0x01, 0x02, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}), Frame(0x71, 0));
    EXPECT_EQ(Send(Bytes{0x00, 0x05, 0x05}), Frame(0x00, 5, {5, 2, 4}));
}

// The two 0xFF bytes beyond the four-byte sync are skipped rather than read as a frame's code.
TEST_F(AutomationTest, ExtraFillBytesAfterASyncAreIdle) {
    EXPECT_EQ(Send(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x05, 0x05}),
              Frame(0x00, 5, {5, 2, 4}));
}

// Out-of-range input gets 0x72 with the frame's own sequence, reaches no stage method and leaves
// the session idle. Wire pages run 1..5; a take of 0 means the prepared page, so it fails when
// nothing is prepared; a range needs start ≤ end within the count, a repeat of at least 1 and a
// delay of at least 0.
TEST_F(AutomationTest, PageNumbersOutOfRangeGetOneOutOfRangeReply) {
    struct Case {
        const char* name;
        Bytes frame;
    } cases[] = {
        {"prepare 0", Frame(0x20, 9, {0})},
        {"prepare above the count", Frame(0x20, 9, {6})},
        {"prepare negative", Frame(0x20, 9, {-3})},
        {"take nothing prepared", Frame(0x30, 9, {0, 0})},
        {"cut nothing prepared", Frame(0x32, 9, {0, 0})},
        {"take above the count", Frame(0x30, 9, {6, 0})},
        {"take negative", Frame(0x32, 9, {-1, 0})},
        {"range negative start", Frame(0x10, 9, {-2, 3, 1, 0})},
        {"range past the count", Frame(0x10, 9, {1, 6, 1, 0})},
        {"range start after end", Frame(0x10, 9, {4, 2, 1, 0})},
        {"range no repeat", Frame(0x10, 9, {1, 2, 0, 0})},
        {"range negative delay", Frame(0x10, 9, {1, 2, 1, -1})},
    };
    for (const Case& c : cases) {
        session.Start(-1);
        stage.log.clear();
        EXPECT_EQ(Send(c.frame), Frame(0x72, 9)) << c.name;
        EXPECT_TRUE(stage.log.empty()) << c.name;
        EXPECT_EQ(session.GetState(), CAutomationSession::kIdle) << c.name;
    }
}

// Wire page 3 is stage page 2. Take (0x30) with 0 takes the prepared page; cut (0x32) with 5
// prepares page 4 itself; 0x31 takes out the page on air and 0x33 clears. Each reply echoes code
// and sequence with no values.
TEST_F(AutomationTest, PrepareTakeOutAndClear) {
    EXPECT_EQ(Send(Frame(0x20, 1, {3})), Frame(0x20, 1));
    EXPECT_EQ(Send(Frame(0x30, 2, {0, 0})), Frame(0x30, 2));
    EXPECT_EQ(Send(Frame(0x32, 3, {5, 0})), Frame(0x32, 3));
    EXPECT_EQ(Send(Frame(0x31, 4)), Frame(0x31, 4));
    EXPECT_EQ(Send(Frame(0x33, 5)), Frame(0x33, 5));
    EXPECT_EQ(stage.log, (std::vector<std::string>{"prepare 2", "in 2", "prepare 4", "cut 4",
                                                   "out 4", "clear"}));
}

TEST_F(AutomationTest, HeldTakeAnswersAfterTheTakeOut) {
    // A second value of 25 holds the take for 25 × 100 = 2500 ms, and no reply is written yet.
    EXPECT_TRUE(Send(Frame(0x30, 7, {2, 25})).empty());
    EXPECT_EQ(stage.timer, 2500);
    // A frame arriving during the hold gets 0x73 with its own sequence.
    EXPECT_EQ(Send(Frame(0x00, 8)), Frame(0x73, 8));
    // The tick takes page 1 out and only then answers the held take with its sequence 7.
    EXPECT_EQ(Tick(), Frame(0x30, 7));
    EXPECT_EQ(stage.log, (std::vector<std::string>{"prepare 1", "in 1", "out 1"}));
    EXPECT_EQ(session.GetState(), CAutomationSession::kIdle);
}

TEST_F(AutomationTest, RangeInAndOutPlaysEachPassThenAnswers) {
    // Pages 2..3, two passes, 3 s between passes.
    EXPECT_TRUE(Send(Frame(0x10, 4, {2, 3, 2, 30})).empty());
    EXPECT_EQ(session.GetState(), CAutomationSession::kInAndOut);
    // The range starts at once with wire page 2 (stage page 1) and waits its dwell of 1001 ms.
    EXPECT_EQ(stage.timer, 1001);
    // A prepare during the range is refused with 0x73 and leaves no trace in the log.
    EXPECT_EQ(Send(Frame(0x20, 5, {1})), Frame(0x73, 5));
    std::vector<int64_t> delays;
    Bytes reply;
    // At most 20 ticks, so a range that never answers fails instead of looping.
    for (int i = 0; i < 20 && reply.empty(); ++i) {
        reply = Tick();
        delays.push_back(stage.timer);
    }
    EXPECT_EQ(reply, Frame(0x10, 4));
    EXPECT_EQ(stage.log, (std::vector<std::string>{
                             "prepare 1", "in 1", "out 1", "prepare 2", "in 2", "out 2",
                             "prepare 1", "in 1", "out 1", "prepare 2", "in 2", "out 2"}));
    // Ticks alternate out-wait and dwell: 501 after out 1, 1002 for page 2, then page 2's 502 plus
    // the repeat delay 30 × 100 = 3000 before the second pass, and -1 when the last out stops the
    // timer and the reply is written.
    EXPECT_EQ(delays, (std::vector<int64_t>{501, 1002, 502 + 3000, 1001, 501, 1002, -1}));
    // The status now reports the range just played (2 and 3) instead of the document's run (2 and
    // 4).
    EXPECT_EQ(Send(Frame(0x00, 6)), Frame(0x00, 6, {5, 2, 3}));
}

TEST_F(AutomationTest, RangeInOnlyWithTheDocumentsPages) {
    stage.run.playMode = 1;
    // Start and end 0 take the document's run, stage pages 1..3; with playMode 1 each page is
    // taken in over the last and none is taken out.
    EXPECT_TRUE(Send(Frame(0x10, 4, {0, 0, 1, 0})).empty());
    EXPECT_EQ(session.GetState(), CAutomationSession::kInOnly);
    Bytes reply;
    for (int i = 0; i < 20 && reply.empty(); ++i) reply = Tick();
    EXPECT_EQ(reply, Frame(0x10, 4));
    EXPECT_EQ(stage.log, (std::vector<std::string>{"prepare 1", "in 1", "prepare 2", "in 2",
                                                   "prepare 3", "in 3"}));
}

TEST_F(AutomationTest, StopEndsARangeAtOnce) {
    Send(Frame(0x10, 4, {1, 5, 3, 32767}));
    // Stop answers at once with its own sequence, even during a three-pass range with the longest
    // repeat delay.
    EXPECT_EQ(Send(Frame(0x11, 6)), Frame(0x11, 6));
    EXPECT_EQ(session.GetState(), CAutomationSession::kIdle);
    EXPECT_EQ(stage.timer, -1);
    // With the timer stopped, a stray tick writes nothing: the range's reply never comes.
    EXPECT_TRUE(Tick().empty());
}

TEST_F(AutomationTest, LongestRepeatDelayDoesNotOverflow) {
    stage.count = 1;
    Send(Frame(0x10, 4, {1, 1, 2, 32767}));
    Tick();  // out 0, wrapped: the longest delay
    // Page 0's out-wait of 500 ms plus 32767 × 100 = 3,276,700 ms gives 3,277,200 ms, far beyond
    // any 16-bit value.
    EXPECT_EQ(stage.timer, 500 + int64_t{32767} * 100);
}

}  // namespace
