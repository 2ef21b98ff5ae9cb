// The keypad remote over a fake line: LCD bytes, keys from key bytes, the GPI edge on CTS.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "fake_serial_line.h"
#include "playout/keypad_remote.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Records every key the remote posts; the mutex lets the test take a copy with Keys() while
// further keys may still be appended.
struct KeyLog : IKeypadListener {
    std::mutex lock;
    std::vector<int> keys;
    void OnKeypadKey(int key) override {
        std::lock_guard<std::mutex> l(lock);
        keys.push_back(key);
    }
    // Returns a copy made under the lock, so a comparison works on a fixed snapshot rather than a
    // vector that may still grow.
    std::vector<int> Keys() {
        std::lock_guard<std::mutex> l(lock);
        return keys;
    }
};

// Builds the expected bytes of one text: the lead byte, the string's bytes unchanged, then a zero
// terminator. This is why the reserve adds 2; for example, Text(0xA2, "Page 1") is 8 bytes.
Bytes Text(uint8_t lead, const std::string& s) {
    Bytes b;
    b.reserve(s.size() + 2);
    b.push_back(lead);
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
    return b;
}

// Concatenates the parts in the order given, so a whole expected sequence can be written as its
// separate commands.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class KeypadRemoteTest : public ::testing::Test {
protected:
    // Connects over a fresh fake line that shares `line`, then drops what connecting wrote so that
    // later checks see only their own bytes. An ASSERT failure here returns from this helper only.
    void Connect() {
        ASSERT_TRUE(remote.Connect(std::make_unique<FakeSerialLine>(line), nullptr));
        std::lock_guard<std::mutex> l(line->lock);
        line->written.clear();
    }
    Bytes Written() {
        std::lock_guard<std::mutex> l(line->lock);
        return line->written;
    }
    // Appends the chunk as one more pending read and notifies `changed`, so whatever waits on the
    // shared state sees it.
    void Queue(Bytes chunk) {
        std::lock_guard<std::mutex> l(line->lock);
        line->reads.push_back(std::move(chunk));
        line->changed.notify_all();
    }
    void SetCts(bool on) {
        std::lock_guard<std::mutex> l(line->lock);
        line->cts = on;
    }

    // Shared by the fixture and each FakeSerialLine handed to the remote, so the test can inspect
    // writes and set reads and CTS from outside.
    std::shared_ptr<FakeSerialLine::Shared> line = std::make_shared<FakeSerialLine::Shared>();
    CKeypadRemote remote;
    KeyLog log;
};

TEST_F(KeypadRemoteTest, ConnectAndDisconnectSendTheirSequences) {
    ASSERT_TRUE(remote.Connect(std::make_unique<FakeSerialLine>(line), nullptr));
    EXPECT_TRUE(remote.IsConnected());
    EXPECT_EQ(Written(), Cat({{0xA0, 0xA3, 0x01, 0xA3, 0x0C},
                              Text(0xA2, "  Miravelltone Tovik Connected!")}));
    // Connecting is expected to drain the line twice.
    EXPECT_EQ(line->drains, 2);
    {
        std::lock_guard<std::mutex> l(line->lock);
        line->written.clear();
    }
    // A second owner of the shared state, through which the disconnect bytes are checked.
    auto keep = line;
    remote.Disconnect();
    EXPECT_FALSE(remote.IsConnected());
    EXPECT_EQ(keep->written,
              Cat({{0xA3, 0x01, 0xA3, 0x0C}, Text(0xA2, "Miravelltone Tovik Disconnected!")}));
}

// Each case is an operation and the exact bytes it must write. PrintNumber pads on the left to the
// width (7 at width 3 gives two spaces), and it never truncates: 12345 at width 3 keeps all five
// digits.
TEST_F(KeypadRemoteTest, DisplayOperationsSendTheirBytes) {
    Connect();
    struct Case {
        std::function<void()> op;
        Bytes bytes;
    } cases[] = {
        {[&] { remote.PrintNumber(7, 3); }, {0xA2, 0x20, 0x20, 0x37, 0x00}},
        {[&] { remote.PrintNumber(-12, 0); }, {0xA2, '-', '1', '2', 0x00}},
        {[&] { remote.PrintNumber(12345, 3); }, {0xA2, '1', '2', '3', '4', '5', 0x00}},
        {[&] { remote.SetCursor(19, 3); }, {0xA1, 19, 3}},
        {[&] { remote.CursorOn(); }, {0xA3, 0x0E}},
        {[&] { remote.CursorOff(); }, {0xA3, 0x0C}},
        {[&] { remote.ClearDisplay(); }, {0xA3, 0x01}},
        {[&] { remote.InitDisplay(); }, {0xA0}},
        {[&] { remote.PrintText("Page 1"); }, Text(0xA2, "Page 1")},
        // Control characters would end the text or read as commands; CP949 goes as it is.
        {[&] { remote.PrintText("\xBC\xD3\n\xB0\xA1\x7Fx\x01"); },
         Text(0xA2, "\xBC\xD3 \xB0\xA1 x ")},
    };
    // Clearing before each operation keeps one case's bytes out of the next comparison.
    for (const Case& c : cases) {
        {
            std::lock_guard<std::mutex> l(line->lock);
            line->written.clear();
        }
        c.op();
        EXPECT_EQ(Written(), c.bytes);
    }
}

// Without Connect, display operations write no bytes at all.
TEST_F(KeypadRemoteTest, ClosedRemoteSendsNothing) {
    remote.PrintText("x");
    remote.PrintNumber(1, 2);
    remote.ClearDisplay();
    remote.SetCursor(0, 0);
    EXPECT_TRUE(Written().empty());
}

// Maps raw codes to keys. The -1 rows (0x3F, 0x68, 0xA2) are codes outside the table. The 0 rows
// lie inside it but have no key. Several codes can share one key, as 0x44 and 0x45 do.
TEST(KeypadCodes, TableCoversTheKeypad) {
    using namespace keypad_vk;
    const std::pair<uint8_t, int> table[] = {
        {0x3F, -1},          {0x40, Left},        {0x43, 0},           {0x44, Numpad0},
        {0x45, Numpad0},     {0x46, Decimal},     {0x47, Return},      {0x49, Up},
        {0x4C, Numpad0 + 1}, {0x4F, Return},      {0x54, Numpad0 + 4}, {0x57, Add},
        {0x58, Delete},      {0x5A, Next},        {0x5B, 0},           {0x5E, Numpad0 + 9},
        {0x5F, Add},         {0x60, Insert},      {0x62, Prior},       {0x63, 0},
        {0x64, NumLock},     {0x65, Divide},      {0x66, Multiply},    {0x67, Subtract},
        {0x68, -1},          {0xA2, -1},
    };
    // The cast makes a failure print the code as a number; a uint8_t would print as a character.
    for (auto [code, key] : table) EXPECT_EQ(KeypadCodeToKey(code), key) << int(code);
}

// Five bytes from one read give four keys: 0x20 posts nothing, while 0x43 maps to 0 and is still
// posted, keeping its place in the order.
TEST_F(KeypadRemoteTest, KeyBytesOfOneReadArePostedInOrder) {
    remote.SetNotifyWindow(&log);
    Connect();
    Queue({0x4C, 0x20, 0x4D, 0x43, 0x47});
    WaitForReads(*line, 2);
    EXPECT_EQ(log.Keys(), (std::vector<int>{keypad_vk::Numpad0 + 1, keypad_vk::Numpad0 + 2, 0,
                                            keypad_vk::Return}));
}

// Only a rising CTS edge posts Return. Holding CTS high over further reads adds nothing, and a
// second Return needs CTS to drop and rise again.
TEST_F(KeypadRemoteTest, CtsRisingEdgeIsOneReturn) {
    remote.SetNotifyWindow(&log);
    Connect();
    SetCts(true);
    WaitForReads(*line, 5);
    EXPECT_EQ(log.Keys(), std::vector<int>{keypad_vk::Return});
    SetCts(false);
    WaitForReads(*line, 3);
    SetCts(true);
    WaitForReads(*line, 3);
    EXPECT_EQ(log.Keys(), (std::vector<int>{keypad_vk::Return, keypad_vk::Return}));
}

// A key byte and a CTS edge that arrive with no listener are consumed. They are not kept for a
// listener set afterwards.
TEST_F(KeypadRemoteTest, WithoutListenerKeysAreDropped) {
    Connect();
    Queue({0x4C});
    SetCts(true);
    WaitForReads(*line, 3);
    remote.SetNotifyWindow(&log);
    WaitForReads(*line, 3);
    EXPECT_TRUE(log.Keys().empty());  // the edge was consumed while nobody listened
}

// Feeds every byte value once. The expected 0x28 (40) equals the number of codes from 0x40 through
// 0x67, the span the table test treats as inside the table.
TEST(KeypadDecoder, ReadsBeyondAKeyTableStayIgnored) {
    CKeypadDecoder decoder;
    std::vector<int> keys;
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    decoder.Feed(all.data(), all.size(), false, [&](int k) { keys.push_back(k); });
    EXPECT_EQ(keys.size(), 0x28u);
}

}  // namespace
