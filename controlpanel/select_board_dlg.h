// Lists every overlay and capture board that can be opened now, by opening and closing
// each, and lets the operator pick one.
#pragma once

#include <QDialog>
#include <utility>
#include <vector>

class QListWidget;
class CZeroIreStore;

class CSelectBoardDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSelectBoardDlg(CZeroIreStore* store, QWidget* parent = nullptr);
    // Fills the list. With no board the message is shown and the result is Rejected; with
    // exactly one it is Accepted without asking; otherwise the dialog waits (-1).
    int Prepare();
    // Shows the dialog when it has to; QDialog::Accepted when a line was taken.
    int Run();
    // (kind, index) of the selected line: kind 1 overlay board, 5 capture board.
    std::pair<int, int> Selected() const;
    QListWidget* List() const { return m_list; }

private:
    CZeroIreStore* m_store;
    QListWidget* m_list;
    std::vector<std::pair<int, int>> m_pairs;
};
