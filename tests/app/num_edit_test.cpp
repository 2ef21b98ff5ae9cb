// The numeric edit: its text rules, typing, losing the focus and dragging the value.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "app/controls/num_edit.h"
#include "app/controls/num_text.h"
#include "tests/app/qt_application.h"

namespace {

// One row of the parse table: the text, the scale it is read at, and the expected value, or
// nullopt where the text must be refused.
struct ParseCase {
    const char* text;
    int32_t scale;
    std::optional<int32_t> value;
};

class NumTextParse : public ::testing::TestWithParam<ParseCase> {};

// The text is streamed on failure so the failing row is named.
TEST_P(NumTextParse, ReadsOrRefuses) {
    const ParseCase c = GetParam();
    EXPECT_EQ(NumTextToValue(c.text, c.scale), c.value) << c.text;
}

// Worked rows: "1.2" at scale 10 gives 12, but "1.25" is refused because scale 10 holds only one
// decimal digit. ".5" and "3." are both accepted, and "1." at scale 1 gives 1 while "1.5" is
// refused. Out-of-range input saturates instead of wrapping, so "4294967296" gives 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Table, NumTextParse,
    ::testing::Values(ParseCase{"1.2", 10, 12}, ParseCase{"1.25", 10, std::nullopt},
                      ParseCase{"12", 10, 120}, ParseCase{"-0.5", 10, -5}, ParseCase{"+7", 1, 7},
                      ParseCase{"", 1, std::nullopt}, ParseCase{"1-", 1, std::nullopt},
                      ParseCase{"1.2.3", 100, std::nullopt}, ParseCase{"a", 1, std::nullopt},
                      ParseCase{"1.05", 100, 105}, ParseCase{".5", 10, 5}, ParseCase{"3.", 10, 30},
                      ParseCase{"1.", 1, 1}, ParseCase{"1.5", 1, std::nullopt},
                      // Fifteen digits: the nearest 32-bit value, never a wrapped one.
                      ParseCase{"999999999999999", 1, 2147483647},
                      ParseCase{"-999999999999999", 1, -2147483647 - 1},
                      ParseCase{"4294967296", 1, 2147483647},
                      ParseCase{"99999999999.9", 10, 2147483647}));

// One row of the formatting table: value, scale and the exact text expected.
struct FormatCase {
    int32_t value;
    int32_t scale;
    const char* text;
};

class NumTextFormat : public ::testing::TestWithParam<FormatCase> {};

// Each row also round-trips, so the formatter never writes a text the parser would refuse or read
// differently, including the most negative 32-bit value.
TEST_P(NumTextFormat, Writes) {
    const FormatCase c = GetParam();
    EXPECT_EQ(NumValueToText(c.value, c.scale), c.text);
    // What is written reads back.
    EXPECT_EQ(NumTextToValue(NumValueToText(c.value, c.scale), c.scale), c.value);
}

// The decimals written follow the scale even for zero: 0 at scale 10 is "0.0" and 5 at scale 100
// is "0.05", with the leading zero kept.
INSTANTIATE_TEST_SUITE_P(Table, NumTextFormat,
                         ::testing::Values(FormatCase{25, 10, "2.5"}, FormatCase{5, 10, "0.5"},
                                           FormatCase{-5, 10, "-0.5"}, FormatCase{0, 1, "0"},
                                           FormatCase{0, 10, "0.0"}, FormatCase{5, 100, "0.05"},
                                           FormatCase{-1234, 100, "-12.34"},
                                           FormatCase{-2147483647 - 1, 1, "-2147483648"},
                                           FormatCase{100, 1, "100"}));

// Worked numbers: with the last argument false the start value comes back unchanged. Moving 10
// right and 10 up adds 10, so 50 becomes 60. Moving -7 horizontally gives -3.5, truncated to -3,
// so the result is 47. Moving 9 down gives -4, so the result is 46.
TEST(NumDrag, MovesOneUnitPerTwoPixelsRightOrUp) {
    EXPECT_EQ(NumDragValue(50, 3, 0, false), 50);
    EXPECT_EQ(NumDragValue(50, 10, -10, true), 60);
    EXPECT_EQ(NumDragValue(50, -7, 0, true), 47);  // truncated towards zero
    EXPECT_EQ(NumDragValue(50, 0, 9, true), 46);
}

// Each test starts from a shown, focused edit holding 50 with all its text selected, so the first
// typed key replaces the text. The tests rely on the maximum of 100 set by SetParams.
class NumEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        m_edit = std::make_unique<CNumEdit>();
        m_edit->SetParams(50, 1, 100, 1);
        m_edit->SetValue(50);
        m_edit->resize(80, 22);
        m_edit->show();
        m_edit->setFocus();
        m_edit->selectAll();
    }
    std::unique_ptr<CNumEdit> m_edit;
};

// The stored value is clamped as each key arrives, but the text stays as typed until focus leaves.
// The FocusOut event is sent directly instead of relying on the window system to move the focus.
TEST_F(NumEditTest, TypingClampsTheValueAndKeepsTheTextUntilFocusLeaves) {
    QTest::keyClicks(m_edit.get(), QStringLiteral("150"));
    EXPECT_EQ(m_edit->text(), QStringLiteral("150"));
    EXPECT_EQ(m_edit->StoredValue(), 100);
    EXPECT_EQ(m_edit->GetValue(), 100);
    QLineEdit other;
    other.show();
    other.setFocus();
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(m_edit.get(), &out);
    EXPECT_EQ(m_edit->text(), QStringLiteral("100"));
}

// The fifteen digits exceed 32 bits, so the typed value first saturates instead of wrapping, and
// is then clamped to the 100 maximum.
TEST_F(NumEditTest, FifteenTypedDigitsClampToTheMaximum) {
    QTest::keyClicks(m_edit.get(), QStringLiteral("123456789012345"));
    EXPECT_EQ(m_edit->StoredValue(), 100);
    EXPECT_EQ(m_edit->GetValue(), 100);
}

// A refused key must leave the caret where it was as well as the text, so the operator's place in
// the field is kept.
TEST_F(NumEditTest, ALetterLeavesTextAndCaretAsTheyWere) {
    QTest::keyClicks(m_edit.get(), QStringLiteral("42"));
    m_edit->setCursorPosition(1);
    QTest::keyClick(m_edit.get(), Qt::Key_X);
    EXPECT_EQ(m_edit->text(), QStringLiteral("42"));
    EXPECT_EQ(m_edit->cursorPosition(), 1);
    EXPECT_EQ(m_edit->StoredValue(), 42);
}

// Worked numbers: a 3-pixel move stays under the threshold and leaves 50. Moving (10, -10) gives
// 60, matching NumDragValue. Moving 40 right adds 20, giving 80, and Esc restores the 60 held at
// the press. Moving 400 right would add 200, but the value stops at the maximum of 100.
TEST_F(NumEditTest, DraggingChangesTheValueOnlyPastFourPixels) {
    const QPoint start(40, 11);
    QTest::mousePress(m_edit.get(), Qt::LeftButton, {}, start);
    QTest::mouseMove(m_edit.get(), start + QPoint(3, 0));
    EXPECT_EQ(m_edit->StoredValue(), 50);
    QTest::mouseMove(m_edit.get(), start + QPoint(10, -10));
    EXPECT_EQ(m_edit->StoredValue(), 60);
    QTest::mouseRelease(m_edit.get(), Qt::LeftButton, {}, start + QPoint(10, -10));
    EXPECT_EQ(m_edit->StoredValue(), 60);
    EXPECT_EQ(m_edit->text(), QStringLiteral("60"));
    // Esc during a drag puts the start value back.
    QTest::mousePress(m_edit.get(), Qt::LeftButton, {}, start);
    QTest::mouseMove(m_edit.get(), start + QPoint(40, 0));
    EXPECT_EQ(m_edit->StoredValue(), 80);
    QTest::keyClick(m_edit.get(), Qt::Key_Escape);
    EXPECT_EQ(m_edit->StoredValue(), 60);
    // And the range holds while dragging.
    QTest::mousePress(m_edit.get(), Qt::LeftButton, {}, start);
    QTest::mouseMove(m_edit.get(), start + QPoint(400, 0));
    QTest::mouseRelease(m_edit.get(), Qt::LeftButton, {}, start + QPoint(400, 0));
    EXPECT_EQ(m_edit->StoredValue(), 100);
}

}  // namespace
