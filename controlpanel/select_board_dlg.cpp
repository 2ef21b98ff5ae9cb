/*
 * Builds the board picker. Prepare opens and closes each overlay board and then each capture
 * board, adds a row for each one that opens and records its (kind, index) pair in m_pairs. Run
 * shows the dialog only when more than one row was added, and Selected maps the current row back
 * to its pair.
 */
#include "controlpanel/select_board_dlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "boardaccess/trimova_board.h"
#include "boardlib/QX710Lib.h"
#include "controlpanel/panel_dialog.h"
#include "controlpanel/trimova3_board.h"

CSelectBoardDlg::CSelectBoardDlg(CZeroIreStore* store, QWidget* parent)
    : QDialog(parent), m_store(store), m_list(new QListWidget) {
    setWindowTitle("Select Device v3.0");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int CSelectBoardDlg::Prepare() {
    const QString failed = PanelIsKorean() ? QStringLiteral("Trimova 초기화 실패 (또는 장치 사용중) !")
                                           : QStringLiteral("Trimova init error (or Device used) !");
    const int overlays = TrimovaGetBoardCount();
    // A negative count from the capture library is treated as no capture boards.
    const int captures = std::max(0, QX710_GetBoardCount());
    if (overlays == 0 && captures == 0) {
        PanelMessage(this, failed);
        return QDialog::Rejected;
    }
    for (int j = 0; j < overlays; ++j) {
        CTrimovaBoard board;
        // A board that fails to open gets no row and no pair, so rows and pairs stay aligned.
        if (!board.Open(j, nullptr)) continue;
        QString line = QString("%1. Trimova").arg(m_list->count() + 1);
        if (board.m_nBoardType == TRIMOVA_PREVIEW) line += "[Preview]";
        m_pairs.emplace_back(1, j);
        m_list->addItem(line);
        board.Close();
    }
    for (int j = 0; j < captures; ++j) {
        CTrimova3Board board(m_store);
        if (!board.Open(j, nullptr)) continue;
        // Capture lines are numbered from the overlay count, while overlay lines use the row
        // count: with two overlays of which one fails to open, the capture board with j = 0 is
        // labelled "3." on the second row.
        QString line = QString("%1. Trimova3").arg(j + overlays + 1);
        if (!board.IsDmaMaster()) line += "[Slave]";
        m_pairs.emplace_back(5, j);
        m_list->addItem(line);
        board.Close();
    }
    if (m_pairs.empty()) {
        PanelMessage(this, failed);
        return QDialog::Rejected;
    }
    m_list->setCurrentRow(0);
    // A result of -1 means the operator must choose; with a single row it is taken as selected
    // without showing the dialog.
    return m_pairs.size() == 1 ? QDialog::Accepted : -1;
}

int CSelectBoardDlg::Run() {
    const int prepared = Prepare();
    return prepared == -1 ? exec() : prepared;
}

std::pair<int, int> CSelectBoardDlg::Selected() const {
    const int row = m_list->currentRow();
    // With no current row the pair (0, 0) is returned, and 0 matches neither kind.
    return row >= 0 && row < static_cast<int>(m_pairs.size()) ? m_pairs[row] : std::pair{0, 0};
}
