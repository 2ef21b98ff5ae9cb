// The whole program on one simulated overlay board, in this process: its own folders and
// settings, and an operator who answers whatever modal window comes up.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "app/frame_fixture.h"
#include "platform/drivers/sim_config.h"
#include "platform/drivers/sim_driver.h"
#include "support/temp_folder.h"

namespace drv = platform::drivers;

// Whatever modal window comes up next is answered as the operator would: the board
// dialog's first board, the save dialog's file name (a file dialog is cancelled without
// one), OK to go on, No to saving.
class ModalAnswers : public QObject {
public:
    ModalAnswers() {
        connect(&m_timer, &QTimer::timeout, this, [this] { Answer(); });
        m_timer.start(20);
    }
    QString saveAs;
    int boardDialogs = 0;
    int fileDialogs = 0;
    QStringList messages;
    // No file dialog is answered before this holds.
    std::function<bool()> filesReady;
    // The test's own answer, tried first; true when it answered.
    std::function<bool(QWidget* modal)> ownAnswer;

private:
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (ownAnswer && ownAnswer(modal)) return;
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            if (filesReady && !filesReady()) return;
            ++fileDialogs;
            if (saveAs.isEmpty()) {
                files->reject();
                return;
            }
            // The file name typed into the dialog, and Enter.
            if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                name->setText(saveAs);
                QTest::keyClick(name, Qt::Key_Return);
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages << box->text();
            // OK where it asks to go on, No where it asks to save.
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else if (QAbstractButton* no = box->button(QMessageBox::No))
                no->click();
            else
                box->accept();
        } else if (modal->windowTitle() == QStringLiteral("Select Device")) {
            ++boardDialogs;
            QTest::keyClick(modal, Qt::Key_Return);
        }
    }
    QTimer m_timer;
};

class ProgramOnSimBoard : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        ::setenv("TOVIK_HOME", m_home.Path().c_str(), 1);
        ::setenv("TOVIK_RUNTIME_DIR", m_runtime.Path().c_str(), 1);
        drv::SimDriverConfig config;
        drv::SimBoardEntry board;
        board.overlay.realTiming = false;
        board.overlay.eepromFile = m_home.Path() / "board.eeprom";
        config.boards.push_back(board);
        drv::ConfigureSimDriver(config);
    }
    void TearDown() override {
        drv::ConfigureSimDriver({});
        ::unsetenv("TOVIK_HOME");
        ::unsetenv("TOVIK_RUNTIME_DIR");
    }

    IsolatedSettings m_settings;
    TempFolder m_home, m_runtime;
};
