// The dialog bases that paint test patterns: into an overlay board's frame memory, or into a
// capture board's memory with colour bars from picture files.
#pragma once

#include <memory>

#include "controlpanel/panel_dialog.h"
#include "controlpanel/pattern_pictures.h"
#include "controlpanel/test_patterns.h"
#include "controlpanel/trimova3_board.h"

class CTrimovaBoard;

class CTestPatternDlg : public CPanelDialog {
    Q_OBJECT
public:
    explicit CTestPatternDlg(QWidget* parent = nullptr) : CPanelDialog(parent) {}
    void Attach(CTrimovaBoard* board);
    void FillRect(int x, int y, int w, int h, uint32_t colour);
    void DrawPattern(int index);
    void done(int result) override;  // the frame is left transparent black

protected:
    // The test-pattern combo (id 1004): all twelve patterns, or without "100/75%", or only
    // "None" to "Blue".
    void AddPatternCombo(bool with100_75, int items = 12);
    CTrimovaBoard* m_board = nullptr;
    uint32_t* m_frame = nullptr;
    bool m_with100_75 = true;
};

class CBitmapPatternDlg : public CPanelDialog {
    Q_OBJECT
public:
    explicit CBitmapPatternDlg(QWidget* parent = nullptr) : CPanelDialog(parent) {}
    ~CBitmapPatternDlg() override;
    void AttachBoard(CTrimova3Board* board);
    bool ReopenBoard(int index, CZeroIreStore* store);
    void CloseBoard();
    void FillRect(int x, int y, int w, int h, uint32_t colour);
    void DrawPattern(int index);
    bool DrawBitmapFile(const std::filesystem::path& path);

protected:
    void AddPatternCombo();
    PatternMemory Memory() const;
    void TakeMemory();
    void DrawPicture(const PatternPicture& picture);
    CTrimova3Board* m_board = nullptr;
    std::unique_ptr<CTrimova3Board> m_own;
    uint32_t* m_memory = nullptr;
};
