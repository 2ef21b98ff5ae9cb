/*
 * Lists one line per output board the census offers and, on OK, maps the chosen line back to its
 * board index. Escape is refused, so the keyboard cannot cancel the dialog. ChooseBoard wraps the
 * dialog and skips it when no board is free.
 */
#include "app/dialogs/select_device_dialog.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

CSelectDeviceDlg::CSelectDeviceDlg(const BoardCensus& census, QWidget* parent)
    : QDialog(parent),
      m_list(new QListWidget),
      m_preview(new QPushButton(QStringLiteral("Preview"))),
      m_secondList(new QListWidget),
      m_boards(census.OutputBoards()) {
    setWindowTitle(QStringLiteral("Select Device"));
    for (int board : m_boards) m_list->addItem(QStringLiteral("%1. Trimova").arg(board + 1));
    if (!m_boards.empty()) m_list->setCurrentRow(0);
    // The preview button and the second list are laid out but kept hidden.
    m_preview->hide();
    m_secondList->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_secondList);
    layout->addWidget(m_preview);
    layout->addWidget(buttons);
}

void CSelectDeviceDlg::accept() {
    const int row = m_list->currentRow();
    // With no selected row, m_chosen stays empty, so ChooseBoard can return nothing even after OK.
    if (row >= 0 && row < GetBoardCount()) m_chosen = m_boards[row];
    QDialog::accept();
}

void CSelectDeviceDlg::keyPressEvent(QKeyEvent* event) {
    // The operator must pick a board: Escape does not cancel.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

std::optional<int> CSelectDeviceDlg::ChooseBoard(const BoardCensus& census, QWidget* parent) {
    CSelectDeviceDlg dialog(census, parent);
    if (dialog.GetBoardCount() == 0) {
        // The message appears only when boards exist but all are busy; a machine without boards
        // returns silently.
        if (census.Count() > 0)
            QMessageBox::information(parent, QStringLiteral("Select Device"),
                                     QString::fromUtf8(kAllDevicesBusyMessage));
        return std::nullopt;
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.ChosenBoard();
}
