// The position palette: sixteen cells, four to a row, popped up under a placement button.
// A cell's value is 16 x vertical code + horizontal code (0 none, 1 top/left, 2 centre,
// 3 bottom/right).
#pragma once

#include <QFrame>
#include <array>

class QEventLoop;
class QToolButton;

struct PaletteCell {
    int value;
    const char* toolTip;
};
inline constexpr int kPaletteCells = 16;
const std::array<PaletteCell, kPaletteCells>& PaletteCells();

class CDropDownPalette : public QFrame {
    Q_OBJECT
public:
    explicit CDropDownPalette(QWidget* parent = nullptr);
    ~CDropDownPalette() override;

    // Shows the palette under the rectangle (global coordinates) until a cell is chosen or it
    // is dismissed; the chosen value, 0 when dismissed or for the empty cell.
    int Pick(const QRect& under);
    QToolButton* Cell(int index) const { return m_cells[static_cast<size_t>(index)]; }

protected:
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::array<QToolButton*, kPaletteCells> m_cells{};
    QEventLoop* m_loop = nullptr;
    int m_chosen = 0;
};
