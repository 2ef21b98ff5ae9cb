/*
 * Two dialog bases paint test patterns into board memory when the operator picks one from a combo.
 * CTestPatternDlg writes into an overlay board's frame memory, treated as 2048 lines of 1024
 * pixels, and clears it when the dialog closes. CBitmapPatternDlg writes into the capture
 * library's DMA memory at the board's pitch, and draws patterns 1 to 3 from picture files instead
 * of computing them. Each dialog draws nothing until it has a board (Attach, AttachBoard or
 * ReopenBoard), and both combo handlers skip drawing while m_loading is set.
 */
#include "controlpanel/pattern_dialogs.h"

#include <QComboBox>

#include "boardaccess/trimova_board.h"
#include "boardlib/QX710Lib.h"
#include "controlpanel/trimova3_board.h"

namespace {

// Builds the combo items in pattern order, leaving out "100/75% Color Bars" when with100_75 is
// false, then keeps the first `items` entries; without that entry there are only 11 names, so
// mid(0, 12) returns all 11.
QStringList PatternNames(bool with100_75, int items) {
    QStringList names{"None", "75% Color Bars", "100% Color Bars"};
    if (with100_75) names << "100/75% Color Bars";
    names << "Rainbow"
          << "White"
          << "Red"
          << "Green"
          << "Blue"
          << "Alpha"
          << "Key Bands"
          << "Key Adjust";
    return names.mid(0, items);
}

}  // namespace

void CTestPatternDlg::Attach(CTrimovaBoard* board) {
    m_board = board;
    // A null board leaves both pointers null, which makes FillRect and DrawPattern return without
    // writing.
    m_frame = board ? board->m_pFrameMemory : nullptr;
}

void CTestPatternDlg::FillRect(int x, int y, int w, int h, uint32_t colour) {
    // The overlay frame always has a pitch of 1024 and 2048 lines, whatever the display size, and
    // FillPatternRect clips to that area.
    if (m_frame) FillPatternRect(PatternMemory{m_frame, 1024, 2048}, x, y, w, h, colour);
}

void CTestPatternDlg::DrawPattern(int index) {
    if (!m_board || !m_frame) return;
    int w = 0, h = 0;
    // Only the w x h display area is painted; the rest of the frame memory keeps its contents.
    m_board->GetDisplaySize(&w, &h);
    DrawComputedPattern(PatternMemory{m_frame, 1024, 2048}, w, h, index);
}

void CTestPatternDlg::done(int result) {
    // Pattern 0 reaches the default case of DrawComputedPattern, which fills the display area with
    // 0, so the overlay is cleared before the dialog closes.
    DrawPattern(kPatternNone);
    CPanelDialog::done(result);
}

void CTestPatternDlg::AddPatternCombo(bool with100_75, int items) {
    m_with100_75 = with100_75;
    QComboBox* combo = Combo(1004, "Test Pattern:", PatternNames(with100_75, items));
    connect(combo, &QComboBox::currentIndexChanged, this, [this](int item) {
        // When the 100/75 entry is absent, combo rows and pattern numbers differ from row 3 on:
        // row 3 then draws pattern 4 (rainbow).
        if (!m_loading) DrawPattern(PatternOfItem(item, m_with100_75));
    });
}

CBitmapPatternDlg::~CBitmapPatternDlg() {
    // Only a board this dialog opened itself is closed; a board given through AttachBoard stays
    // open.
    CloseBoard();
}

void CBitmapPatternDlg::TakeMemory() {
    // The library answers an error code in place of the pointer when it has no board.
    const intptr_t memory = QX710_GetDMAMemory();
    // Values of 0 or below become a null pointer, and every draw call of this dialog then returns
    // early.
    m_memory = memory > 0 ? reinterpret_cast<uint32_t*>(memory) : nullptr;
}

void CBitmapPatternDlg::AttachBoard(CTrimova3Board* board) {
    m_board = board;
    TakeMemory();
}

bool CBitmapPatternDlg::ReopenBoard(int index, CZeroIreStore* store) {
    // Any board opened earlier by this dialog is closed first, so the dialog owns at most one open
    // board.
    CloseBoard();
    m_own = std::make_unique<CTrimova3Board>(store);
    m_board = m_own.get();
    // On failure m_own and m_board still point at the unopened board; only the memory is cleared,
    // so drawing stays off until a later open succeeds.
    if (!m_own->Open(index, nullptr)) {
        m_memory = nullptr;
        return false;
    }
    TakeMemory();
    return true;
}

void CBitmapPatternDlg::CloseBoard() {
    if (!m_own) return;
    // m_board is cleared only when it is the owned board; without this check it would dangle after
    // reset, and a board set later through AttachBoard is kept.
    if (m_board == m_own.get()) m_board = nullptr;
    m_own->Close();
    m_own.reset();
    m_memory = nullptr;
}

PatternMemory CBitmapPatternDlg::Memory() const {
    // The pitch comes from the board (1024 for a DMA master, 2048 otherwise); without a board it
    // is 1024.
    return PatternMemory{m_memory, m_board ? m_board->Pitch() : 1024, 2048};
}

void CBitmapPatternDlg::FillRect(int x, int y, int w, int h, uint32_t colour) {
    if (!m_memory) return;
    QX710_SetDisplayStart(0, 0);
    FillPatternRect(Memory(), x, y, w, h, colour);
}

void CBitmapPatternDlg::DrawPattern(int index) {
    if (!m_memory || !m_board) return;
    int w = 0, h = 0;
    m_board->GetDisplaySize(&w, &h);
    // Patterns 1 to 3 come from pictures in the pattern folder, which are computed and stored when
    // missing; if no picture is available, nothing is drawn and the memory keeps its old content.
    if (index >= kPattern75Bars && index <= kPattern100_75Bars) {
        if (auto picture = PatternPictureFor(PatternFolder(), index, m_board->IsPAL(), w, h))
            DrawPicture(*picture);
        return;
    }
    QX710_SetDisplayStart(0, 0);
    DrawComputedPattern(Memory(), w, h, index);
}

bool CBitmapPatternDlg::DrawBitmapFile(const std::filesystem::path& path) {
    if (!m_memory || !m_board) return false;
    std::optional<PatternPicture> picture = LoadPatternPicture(path);
    if (!picture) return false;  // a missing file leaves the memory as it was
    DrawPicture(*picture);
    return true;
}

void CBitmapPatternDlg::DrawPicture(const PatternPicture& picture) {
    QX710_SetDisplayStart(0, 0);
    int w = 0, h = 0;
    m_board->GetDisplaySize(&w, &h);
    // The copy is clipped to the picture, the display and the memory, so a smaller picture leaves
    // the rest of the memory unchanged.
    CopyPatternPicture(Memory(), w, h, picture.pixels, picture.width, picture.height);
}

void CBitmapPatternDlg::AddPatternCombo() {
    QComboBox* combo = Combo(1004, "Test Pattern:", PatternNames(true, 12));
    connect(combo, &QComboBox::currentIndexChanged, this, [this](int item) {
        // All twelve patterns are listed, so the combo row is the pattern number itself.
        if (!m_loading) DrawPattern(item);
    });
}
