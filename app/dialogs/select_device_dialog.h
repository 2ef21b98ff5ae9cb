// "Select Device": in multi-instance mode the operator picks the overlay board this
// instance uses, among the boards that open and are not preview boards.
#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "devices/board_census.h"

class QListWidget;
class QPushButton;

class CSelectDeviceDlg : public QDialog {
public:
    CSelectDeviceDlg(const BoardCensus& census, QWidget* parent = nullptr);

    int GetBoardCount() const { return static_cast<int>(m_boards.size()); }
    // The board of the selected line once the dialog ended with OK.
    std::optional<int> ChosenBoard() const { return m_chosen; }

    // Runs the dialog over a fresh census; nothing when it is closed without a choice or
    // when every board is in use (said in a message box when the machine has boards).
    static std::optional<int> ChooseBoard(const BoardCensus& census, QWidget* parent = nullptr);

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QListWidget* m_list;
    QPushButton* m_preview;
    QListWidget* m_secondList;
    std::vector<int> m_boards;  // board index of each line
    std::optional<int> m_chosen;
};

inline constexpr const char* kAllDevicesBusyMessage = "모든 장치가 사용중입니다!";
