/*
 * Paints the selected built-in palette as a grid of cells and, on each press, records the opaque
 * colour of the cell under the pointer before the base class handles the click. It also builds the
 * two-arrow widget whose buttons emit +1 or -1.
 */
#include "app/attributes/palette_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/attributes/palettes.h"

CPaletteButton::CPaletteButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

QRect CPaletteButton::CellRect(int i, int w, int h) {
    // Cells tile the button with no gaps because each edge is computed on its own; with w = 100,
    // column 0 spans 0..1 and column 1 spans 1..3.
    const int c = i % kPaletteColumns, r = i / kPaletteColumns;
    const int left = w * c / kPaletteColumns, right = w * (c + 1) / kPaletteColumns;
    const int top = h * r / kPaletteRows, bottom = h * (r + 1) / kPaletteRows;
    return QRect(left, top, right - left, bottom - top);
}

void CPaletteButton::CyclePalette(int delta) {
    // Wraps both ways: from palette 0 a step down gives (0 + 5 - 1) % 5 = 4, and from 4 a step up
    // gives 0.
    m_index = delta > 0 ? (m_index + 1) % kPaletteCount : (m_index + kPaletteCount - 1) % kPaletteCount;
    update();
}

void CPaletteButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const Palette& colours = g_palettes[static_cast<size_t>(m_index)];
    for (int i = 0; i < kPaletteSize; ++i)
        p.fillRect(CellRect(i, width(), height()), QColor::fromRgb(colours[static_cast<size_t>(i)]));
}

void CPaletteButton::mousePressEvent(QMouseEvent* event) {
    // Reset first, so that a press outside every cell leaves the no-colour value.
    m_picked = 0xFFFFFFFFu;
    const QPoint at = event->position().toPoint();
    const Palette& colours = g_palettes[static_cast<size_t>(m_index)];
    for (int i = 0; i < kPaletteSize; ++i)
        if (CellRect(i, width(), height()).contains(at)) {
            // The palette stores 0x00RRGGBB; setting the top byte makes the picked colour opaque.
            m_picked = colours[static_cast<size_t>(i)] | 0xFF000000u;
            break;
        }
    QAbstractButton::mousePressEvent(event);
}

CUpDown::CUpDown(int id, QWidget* parent) : QWidget(parent) {
    setObjectName(QString::number(id));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int step : {1, -1}) {
        auto* b = new QToolButton(this);
        b->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setObjectName(step > 0 ? QStringLiteral("up") : QStringLiteral("down"));
        // Holding an arrow keeps emitting steps.
        b->setAutoRepeat(true);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        connect(b, &QToolButton::clicked, this, [this, step] { emit delta(step); });
        layout->addWidget(b);
    }
}
