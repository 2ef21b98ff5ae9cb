/*
 * These tests cover the board-choice dialog, which is built from a BoardCensus and lists only the
 * boards offered for output. Census turns (opened, type) pairs into entries, and Lines reads the
 * text of the dialog's list. The dialog shows each board as its census index plus one, and
 * ChosenBoard returns the census index, not the list row. The static ChooseBoard returns nullopt
 * when nothing can be chosen.
 */
#include "app/dialogs/select_device_dialog.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>

#include "app/qt_application.h"

namespace {

BoardCensus Census(std::initializer_list<std::pair<bool, int>> boards) {
    BoardCensus census;
    for (auto [opened, type] : boards) census.boards.push_back({opened, type, 0});
    return census;
}

QStringList Lines(CSelectDeviceDlg& dialog) {
    QStringList lines;
    // This takes the first list widget the dialog owns as the board list.
    auto* list = dialog.findChildren<QListWidget*>().front();
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

// Board 0 is not opened and board 2 has type 48, so only census indexes 1 and 3 are offered. They
// show as "2." and "4.". Accepting with the first row selected returns 1.
TEST(SelectDeviceDialog, OffersFreeOutputBoardsAndReturnsTheChosenIndex) {
    TestApplication();
    // The first board is used by another instance; the third is a preview board.
    CSelectDeviceDlg dialog(Census({{false, 0}, {true, 0}, {true, 48}, {true, 16}}));
    EXPECT_EQ(dialog.GetBoardCount(), 2);
    EXPECT_EQ(Lines(dialog), (QStringList{"2. Trimova", "4. Trimova"}));
    dialog.accept();  // the first line is selected
    EXPECT_EQ(dialog.ChosenBoard(), 1);

    // Selecting row 1 out of two free boards returns census index 1.
    CSelectDeviceDlg second(Census({{true, 0}, {true, 0}}));
    second.findChildren<QListWidget*>().front()->setCurrentRow(1);
    second.accept();
    EXPECT_EQ(second.ChosenBoard(), 1);
}

// The Escape key press is sent directly, and the dialog is expected to stay open with a result of
// 0. A later accept still returns the only board, index 0.
TEST(SelectDeviceDialog, EscapeDoesNotCancel) {
    TestApplication();
    CSelectDeviceDlg dialog(Census({{true, 0}}));
    dialog.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    dialog.accept();
    EXPECT_EQ(dialog.ChosenBoard(), 0);
}

TEST(SelectDeviceDialog, NoFreeBoardSaysSoOnlyWhenBoardsExist) {
    TestApplication();
    QString shown;
    const auto closeMessage = [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    };
    // The zero-delay timer fires once the message box's modal loop is running. It records the
    // box's text and closes it, so ChooseBoard can return.
    QTimer::singleShot(0, closeMessage);
    EXPECT_EQ(CSelectDeviceDlg::ChooseBoard(Census({{false, 0}, {true, 48}})), std::nullopt);
    EXPECT_EQ(shown, QString::fromUtf8("모든 장치가 사용중입니다!"));

    shown.clear();
    // An empty census is expected to return nullopt without showing any box, so shown stays empty.
    EXPECT_EQ(CSelectDeviceDlg::ChooseBoard(BoardCensus{}), std::nullopt);
    EXPECT_TRUE(shown.isEmpty());
}

}  // namespace
