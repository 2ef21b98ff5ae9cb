// A window that shows what a simulated overlay board scans out (its frame keyed over black
// video), refreshed at about the field rate, so that playout can be watched on a desktop.
// It belongs to the main window: it stays in front of it, and it never keeps the program
// running once the main window has closed.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "platform/drivers/overlay_board_sim.h"

class CFrameBuffer;

class CBoardMonitorWindow : public QWidget {
public:
    // Opens where it was last closed, else beside the main window (MonitorPlaceBeside).
    explicit CBoardMonitorWindow(std::shared_ptr<platform::drivers::SimOverlayBoard> board,
                                 QWidget* mainWindow = nullptr);

    void Refresh();  // takes the board's scan-out now
    const QImage& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;  // keeps the place for the next start

private:
    std::shared_ptr<platform::drivers::SimOverlayBoard> m_board;
    QImage m_picture;
    QTimer m_timer;
};

// The monitor of the device's simulated board when TOVIK_MONITOR is set (and not "0");
// nothing for other devices or without the setting.
std::unique_ptr<CBoardMonitorWindow> ShowBoardMonitorIfAsked(CFrameBuffer* device,
                                                             QWidget* mainWindow = nullptr);
