/*
 * The window polls the board rather than being told of changes. A 20-millisecond timer calls
 * Refresh, which copies the board's current scan-out into m_picture and schedules a repaint, and
 * paintEvent fits that picture over black. The saved place is restored on construction and stored
 * again on close. ShowBoardMonitorIfAsked builds and shows a window only when the environment
 * variable asks for it and the device is a CTrimova whose board registers lead to a simulated
 * board.
 */
#include "app/onair/board_monitor_window.h"

#include <QCloseEvent>
#include <QPainter>
#include <cstdlib>
#include <cstring>

#include "app/onair/monitor_placement.h"
#include "devices/trimova_device.h"
#include "platform/drivers/sim_driver.h"

CBoardMonitorWindow::CBoardMonitorWindow(std::shared_ptr<platform::drivers::SimOverlayBoard> board,
                                         QWidget* mainWindow)
    // A tool window of the main window: the window manager keeps it in front of its owner,
    // and it never takes the keyboard from the editor.
    : QWidget(mainWindow, Qt::Tool | Qt::WindowDoesNotAcceptFocus), m_board(std::move(board)) {
    setWindowTitle(QStringLiteral("Trimova %1 monitor").arg(m_board->Index() + 1));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Only the main window decides when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Refresh runs before the geometry step so m_picture's size can size the window when no saved
    // place restores.
    Refresh();
    if (!restoreGeometry(SavedMonitorGeometry())) {
        if (mainWindow)
            setGeometry(MonitorPlaceBeside(m_picture.size(), *mainWindow));
        else
            resize(m_picture.size());
    }
    connect(&m_timer, &QTimer::timeout, this, &CBoardMonitorWindow::Refresh);
    m_timer.start(20);
}

void CBoardMonitorWindow::Refresh() {
    platform::drivers::ScanOut shot = m_board->Snapshot();
    QImage picture(shot.width, shot.height, QImage::Format_ARGB32);
    // Rows are copied one at a time into scanLine, so the image's own row layout is kept. Each row
    // is width x 4 bytes, 2880 for a 720-wide frame.
    for (int y = 0; y < shot.height; ++y)
        std::memcpy(picture.scanLine(y), shot.pixels.data() + static_cast<size_t>(y) * shot.width,
                    static_cast<size_t>(shot.width) * 4);
    m_picture = std::move(picture);
    update();
}

void CBoardMonitorWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);  // the live video under the key
    if (m_picture.isNull()) return;
    // The picture is fitted keeping its aspect ratio and the spare space is split evenly, so 720 x
    // 576 in an 800 x 576 window draws at x 40.
    QSize size = m_picture.size().scaled(this->size(), Qt::KeepAspectRatio);
    QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawImage(target, m_picture);
}

void CBoardMonitorWindow::closeEvent(QCloseEvent* event) {
    SaveMonitorGeometry(saveGeometry());
    QWidget::closeEvent(event);
}

std::unique_ptr<CBoardMonitorWindow> ShowBoardMonitorIfAsked(CFrameBuffer* device,
                                                             QWidget* mainWindow) {
    const char* setting = std::getenv("TOVIK_MONITOR");
    // Unset, empty and "0" all mean no monitor.
    if (!setting || !*setting || std::strcmp(setting, "0") == 0) return nullptr;
    auto* trimova = dynamic_cast<CTrimova*>(device);
    // Devices that are not a CTrimova, or that have no board, get no window.
    if (!trimova || !trimova->m_pBoard) return nullptr;
    auto board = platform::drivers::SimOverlayBoardByRegisters(trimova->m_pBoard->m_pRegisters);
    if (!board) return nullptr;
    auto window = std::make_unique<CBoardMonitorWindow>(std::move(board), mainWindow);
    window->show();
    return window;
}
