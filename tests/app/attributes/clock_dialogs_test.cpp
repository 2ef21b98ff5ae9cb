/*
 * Tests the clock and resident clock dialogs against a fixed local time. The tests cover the
 * sample text for the chosen format, and switching between clock and timer modes with the fields
 * each mode enables or shows. They also cover how start, end and duration follow one another in
 * timer mode and are clamped, SecondsText formatting, and the refusal at OK of a format that gives
 * no sample text. PressOk queues a timer before the click, because a message box runs its own loop
 * inside the click, and the timer answers any box that appears.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "app/controls/num_edit.h"
#include "app/controls/spin_buttons.h"
#include "app/attributes/clock_dialogs.h"
#include "attr_test_support.h"
#include "support/calendar_time.h"

namespace {

// 2026-12-14 15:07:09 local time.
std::time_t Afternoon() {
    // Built with mktime from local fields, so the sample texts expected below do not depend on the
    // time zone.
    std::tm t = CalendarTime(2026, 12, 14, 15, 7, 9);
    return std::mktime(&t);
}

QString Text(QWidget* dlg, int id) {
    return Control<QLabel>(dlg, id)->text();
}

// Presses OK; the text of the message box it shows, if any (which is closed).
QString PressOk(QDialog& dlg) {
    QString shown;
    // Runs inside the modal box's loop, reads the box's text and closes it. If no box appears,
    // shown stays empty.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    QTest::mouseClick(dlg.findChild<QPushButton*>("1"), Qt::LeftButton);
    return shown;
}

TEST(ClockDlg, ANewDialogShowsAClockInHmm) {
    TestApplication();
    CClockDlg dlg(nullptr, Afternoon());
    ShowActive(&dlg);
    EXPECT_EQ(dlg.GetSampleText(), "3:07");
    EXPECT_EQ(Control<QComboBox>(&dlg, 1004)->currentText(), "h:mm");
    // A new dialog is in clock mode: the end reads as infinite, the timer's start and end fields
    // are disabled, and label 1023 is hidden.
    EXPECT_EQ(Text(&dlg, 1021), "(Infinite)");
    EXPECT_EQ(Control<CNumEdit>(&dlg, 1014)->text(), "9");
    EXPECT_EQ(Control<CNumEdit>(&dlg, 1016)->text(), "1");
    EXPECT_FALSE(Control<CNumEdit>(&dlg, 1014)->isEnabled());
    EXPECT_FALSE(Control<CNumEdit>(&dlg, 1016)->isEnabled());
    EXPECT_TRUE(Control<QRadioButton>(&dlg, 1025)->isChecked());
    EXPECT_FALSE(Control<QLabel>(&dlg, 1023)->isVisible());
}

TEST(ClockDlg, ClockFormatsChangeTheSample) {
    TestApplication();
    CClockDlg dlg(nullptr, Afternoon());
    ShowActive(&dlg);
    auto* formats = Control<QComboBox>(&dlg, 1004);
    formats->setFocus();
    QTest::keyClick(formats, Qt::Key_Down);  // "h:mm tt"
    EXPECT_EQ(dlg.GetFormat(), "h:mm tt");
    EXPECT_EQ(dlg.GetSampleText(), "3:07 PM");
    formats->lineEdit()->selectAll();
    // A typed format replaces the chosen one, and the sample follows at once, giving 15:07:09 for
    // HH:mm:ss.
    QTest::keyClicks(formats->lineEdit(), "HH:mm:ss");
    EXPECT_EQ(dlg.GetFormat(), "HH:mm:ss");
    EXPECT_EQ(dlg.GetSampleText(), "15:07:09");
}

TEST(ClockDlg, TimerModeCountsFromStartToEnd) {
    TestApplication();
    CClockDlg dlg(nullptr, Afternoon());
    ShowActive(&dlg);
    // Timer mode switches the format to s and shows the timer's list in place of the clock's. The
    // timer counts down from start 9 to end 1, which is a duration of 9 with both ends counted.
    QTest::mouseClick(Control<QRadioButton>(&dlg, 1026), Qt::LeftButton);
    EXPECT_EQ(dlg.GetMode(), CClockDlg::kTimer);
    EXPECT_EQ(dlg.GetFormat(), "s");
    EXPECT_EQ(dlg.GetDuration(), 9);
    EXPECT_EQ(Control<CNumEdit>(&dlg, 1012)->text(), "9");
    EXPECT_EQ(dlg.GetSampleText(), "9");
    EXPECT_TRUE(Control<CNumEdit>(&dlg, 1014)->isEnabled());
    EXPECT_TRUE(Control<QComboBox>(&dlg, 1028)->isVisible());
    EXPECT_FALSE(Control<QComboBox>(&dlg, 1004)->isVisible());
    EXPECT_EQ(Text(&dlg, 1023), "(00:00:09)");
    EXPECT_EQ(Text(&dlg, 1022), "(00:00:01)");
    EXPECT_EQ(Text(&dlg, 1021), "(00:00:09)");

    // Counting down: the end follows the duration.
    TypeInto(Control<QWidget>(&dlg, 1012), "5");
    // Counting down from start 9, a duration of 5 puts the end at 9 - 5 + 1 = 5.
    EXPECT_EQ(dlg.GetEnd(), 5);
    EXPECT_EQ(Control<CNumEdit>(&dlg, 1016)->text(), "5");
    EXPECT_EQ(dlg.GetDuration(), 5);

    // A start edit gives the duration.
    TypeInto(Control<QWidget>(&dlg, 1014), "-65");
    EXPECT_EQ(dlg.GetStart(), -65);
    EXPECT_EQ(Text(&dlg, 1023), "(-00:01:05)");
    // With start -65 and end 5, the duration is 5 - (-65) + 1 = 71.
    EXPECT_EQ(dlg.GetDuration(), 71);

    // Back to the clock: the clock list's format again.
    QTest::mouseClick(Control<QRadioButton>(&dlg, 1025), Qt::LeftButton);
    EXPECT_EQ(dlg.GetFormat(), "h:mm");
    EXPECT_FALSE(Control<CNumEdit>(&dlg, 1014)->isEnabled());
    EXPECT_FALSE(Control<QLabel>(&dlg, 1023)->isVisible());
}

TEST(ClockDlg, ALongDurationClampsTheEnd) {
    TestApplication();
    CClockDlg dlg(nullptr, Afternoon());
    ShowActive(&dlg);
    QTest::mouseClick(Control<QRadioButton>(&dlg, 1026), Qt::LeftButton);
    PasteInto(Control<QWidget>(&dlg, 1014), "9999");
    PasteInto(Control<QWidget>(&dlg, 1016), "9999");
    // Start and end both at 9999 give a duration of 1, since both ends are counted.
    EXPECT_EQ(dlg.GetDuration(), 1);
    // A duration of 30000 from 9999 would pass the end's limit. The end stops at 10000, so the
    // duration becomes 10000 - 9999 + 1 = 2.
    PasteInto(Control<QWidget>(&dlg, 1012), "30000");
    EXPECT_EQ(dlg.GetEnd(), 10000);
    EXPECT_EQ(dlg.GetDuration(), 2);
    // What was typed stays until the field is left.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(Control<CNumEdit>(&dlg, 1012), &leave);
    EXPECT_EQ(Control<CNumEdit>(&dlg, 1012)->text(), "2");
}

TEST(ClockDlg, AFormatWithoutTextIsRefusedAtOk) {
    TestApplication();
    CClockDlg dlg(nullptr, Afternoon());
    ShowActive(&dlg);
    auto* edit = Control<QComboBox>(&dlg, 1004)->lineEdit();
    edit->selectAll();
    // hhh gives an empty sample, so OK shows the invalid-format box, and the dialog stays open and
    // is not accepted.
    QTest::keyClicks(edit, "hhh");
    EXPECT_EQ(dlg.GetSampleText(), "");
    EXPECT_EQ(PressOk(dlg), kInvalidFormatMessage);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(dlg.GetFormat(), "hhh");  // the values stay as entered

    // A format with a sample is accepted with no box.
    edit->selectAll();
    QTest::keyClicks(edit, "mm:ss");
    EXPECT_EQ(PressOk(dlg), "");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetFormat(), "mm:ss");
}

TEST(ClockDlg, SecondsText) {
    // Negative seconds get a leading minus, and 30000 seconds is 8 hours 20 minutes.
    EXPECT_EQ(SecondsText(9), "(00:00:09)");
    EXPECT_EQ(SecondsText(-65), "(-00:01:05)");
    EXPECT_EQ(SecondsText(30000), "(08:20:00)");
    EXPECT_EQ(SecondsText(0), "(00:00:00)");
}

TEST(ResidentClockDlg, ShowsTheTimeAndRefusesAnEmptySample) {
    TestApplication();
    CResidentClockDlg dlg(nullptr, Afternoon());
    ShowActive(&dlg);
    EXPECT_EQ(dlg.windowTitle(), "Resident Clock Property");
    EXPECT_EQ(dlg.GetSampleText(), "3:07");
    auto* formats = Control<QComboBox>(&dlg, 1004);
    // The resident clock has its own list of ten formats, and two steps down reach hh:mm tt.
    EXPECT_EQ(formats->count(), 10);
    EXPECT_EQ(formats->itemText(9), "M.D(A) h:mm");
    formats->setFocus();
    QTest::keyClick(formats, Qt::Key_Down);
    QTest::keyClick(formats, Qt::Key_Down);
    EXPECT_EQ(dlg.GetFormat(), "hh:mm tt");
    EXPECT_EQ(dlg.GetSampleText(), "03:07 PM");
    formats->lineEdit()->selectAll();
    // q alone is expected to give no sample, so OK is refused just as for hhh.
    QTest::keyClicks(formats->lineEdit(), "q");
    EXPECT_EQ(PressOk(dlg), kInvalidFormatMessage);
    EXPECT_TRUE(dlg.isVisible());
}

}  // namespace
