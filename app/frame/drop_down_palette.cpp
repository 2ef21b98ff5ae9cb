/*
 * Builds a popup grid of placement cells and runs it modally. Pick places the popup under a
 * button, shows it and spins a local event loop until it hides, whether by a cell click, Escape or
 * a click outside the popup, which closes a Qt::Popup. A cell's click handler stores its value
 * before hiding, and hideEvent quits the loop, so Pick returns the value of the clicked cell or 0.
 */
#include "app/frame/drop_down_palette.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QToolButton>

#include "app/frame/tool_art.h"

const std::array<PaletteCell, kPaletteCells>& PaletteCells() {
    // Table order is grid order: index i goes to row i / 4, column i % 4. For example "Align
    // Center" is index 9, row 2 column 1, and its value is 16 x 2 + 2 = 34; the fourth cell of the
    // first row has value 0 and no tooltip.
    static const std::array<PaletteCell, kPaletteCells> cells = {{
        {1, "Align Left"},
        {2, "Align Horizontal Center"},
        {3, "Align Right"},
        {0, ""},
        {17, "Align Top Left"},
        {18, "Align Top Center"},
        {19, "Align Top Right"},
        {16, "Align Top"},
        {33, "Align Center Left"},
        {34, "Align Center"},
        {35, "Align Center Right"},
        {32, "Align Vertical Center"},
        {49, "Align Bottom Left"},
        {50, "Align Bottom Center"},
        {51, "Align Bottom Right"},
        {48, "Align Bottom"},
    }};
    return cells;
}

CDropDownPalette::CDropDownPalette(QWidget* parent) : QFrame(parent, Qt::Popup) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    for (int i = 0; i < kPaletteCells; ++i) {
        const PaletteCell& cell = PaletteCells()[static_cast<size_t>(i)];
        auto* button = new QToolButton(this);
        button->setFixedSize(19, 19);
        button->setAutoRaise(true);
        button->setIcon(QIcon(PaletteCellImage(cell.value)));
        button->setIconSize(QSize(17, 16));
        button->setToolTip(QString::fromLatin1(cell.toolTip));
        connect(button, &QToolButton::clicked, this, [this, value = cell.value] {
            m_chosen = value;
            hide();
        });
        grid->addWidget(button, i / 4, i % 4);
        m_cells[static_cast<size_t>(i)] = button;
    }
}

CDropDownPalette::~CDropDownPalette() {
    // A palette destroyed while Pick is waiting ends that loop.
    if (m_loop) m_loop->quit();
}

int CDropDownPalette::Pick(const QRect& under) {
    // Reset so that a dismissal returns 0 and not the previous choice.
    m_chosen = 0;
    // Sized before positioning, so width() and height() below are the final ones.
    adjustSize();
    QPoint at = under.bottomLeft() + QPoint(0, 1);
    if (const QScreen* screen = QGuiApplication::screenAt(at)) {
        const QRect area = screen->availableGeometry();
        // Kept inside the screen's right edge: with the available area ending at x 1919 and a
        // width of 80, x is at most 1839.
        at.setX(std::min(at.x(), area.right() - width()));
        // Flips the popup above the button when it would run past the bottom of the screen.
        if (at.y() + height() > area.bottom()) at.setY(under.top() - height());
    }
    move(at);
    show();
    QEventLoop loop;
    m_loop = &loop;
    // The loop is entered only if the popup is actually showing; otherwise no hide would come to
    // end it.
    if (isVisible()) loop.exec();
    m_loop = nullptr;
    return m_chosen;
}

void CDropDownPalette::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    // Any hide ends the loop, whatever caused it.
    if (m_loop) m_loop->quit();
}

void CDropDownPalette::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        m_chosen = 0;
        hide();
        return;
    }
    QFrame::keyPressEvent(event);
}
