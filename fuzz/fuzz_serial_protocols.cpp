// Arbitrary line bytes into the automation receiver and session (with a small stage whose
// timer fires between reads) and into the keypad decoder. Every page the session touches
// must exist; every key must be one the keypad has.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>

#include "playout/automation_session.h"
#include "playout/keypad_remote.h"

namespace {

struct NullLine : platform::ISerialLine {
    size_t bytes = 0;
    void Write(const uint8_t*, size_t size) override { bytes += size; }
    void Drain() override {}
    size_t Read(uint8_t*, size_t, int) override { return 0; }
    bool IsCtsSet() override { return false; }
};

struct CheckingStage : IAutomationStage {
    int count = 0;
    Run run;
    int64_t timer = -1;
    void Check(int index) const {
        if (index < 0 || index >= count) std::abort();
    }
    int PageCount() override { return count; }
    Run DocumentRun() override { return run; }
    void PreparePage(int i) override { Check(i); }
    void TakeIn(int i, bool) override { Check(i); }
    void TakeOut(int i) override { Check(i); }
    void ClearOutput() override {}
    int64_t DwellMs(int i) override {
        Check(i);
        return 1;
    }
    int64_t OutWaitMs(int i) override {
        Check(i);
        return 1;
    }
    void StartTimer(int64_t ms) override {
        if (ms < 0) std::abort();
        timer = ms;
    }
    void StopTimer() override { timer = -1; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    CheckingStage stage;
    stage.count = data[0] % 8;
    stage.run.playMode = data[1] % 6;
    stage.run.start = 0;
    stage.run.end = stage.count > 0 ? stage.count - 1 : 0;
    NullLine line;
    CAutomationSession session(stage, line);
    session.Start(-1);
    // Reads of up to 16 bytes; the timer fires between them, up to a bound per read.
    for (size_t at = 2; at < size;) {
        const size_t n = std::min<size_t>(1 + data[at] % 16, size - at);
        session.Receive(data + at, n);
        for (int t = 0; t < 4 && stage.timer >= 0; ++t) session.Tick();
        at += n;
    }

    CKeypadDecoder decoder;
    for (size_t at = 0; at < size; at += 7) {
        const size_t n = std::min<size_t>(7, size - at);
        decoder.Feed(data + at, n, (data[at] & 1) != 0, [](int key) {
            if (key < 0 || key > 0xFF) std::abort();
        });
    }
    return 0;
}
