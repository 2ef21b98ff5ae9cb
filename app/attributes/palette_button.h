// The palette of the colour pane: 64 x 4 colour cells of one of the five palettes. A press
// picks the colour under the pointer (opaque) before the pane hears the click.
#pragma once

#include <QAbstractButton>
#include <cstdint>

class CPaletteButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CPaletteButton(QWidget* parent);

    // 0xFFRRGGBB of the last press; 0xFFFFFFFF after a press outside every cell.
    uint32_t GetPickedColour() const { return m_picked; }
    int GetPaletteIndex() const { return m_index; }
    // The next palette for a positive delta, the previous one otherwise.
    void CyclePalette(int delta);
    // The cell rectangle of entry i in a w x h button.
    static QRect CellRect(int i, int w, int h);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    uint32_t m_picked = 0xFFFFFFFFu;
    int m_index = 0;
};

// A pair of arrows that report a step up (+1) or down (-1), as the palette's up-down.
class CUpDown : public QWidget {
    Q_OBJECT
public:
    CUpDown(int id, QWidget* parent);

signals:
    void delta(int step);
};
