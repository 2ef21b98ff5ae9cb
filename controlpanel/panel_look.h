// The look that the analog and capture-board control dialogs share: the panel's icon on the
// title bar, a patterned background, and push buttons drawn on that background with a
// raised or sunken edge and a grey focus frame. All of it is drawn here in code.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

// The panel's icon: a small monitor showing colour bars.
QIcon PanelIcon();
// One tile of the dialogs' background pattern.
QPixmap PanelBackgroundTile();

// Gives the dialog the panel's icon and background (its labels and boxes stay transparent
// over it).
void ApplyPanelLook(QWidget* dialog);

// A push button drawn over the panel background: a raised edge, sunken while pressed, the
// caption centred on one line, and a grey (0x808080) frame 3 pixels inside the edge while it
// has the focus.
class CPanelButton final : public QPushButton {
    Q_OBJECT
public:
    static constexpr QRgb kFocusFrame = 0xFF808080;
    static constexpr int kFocusInset = 3;
    explicit CPanelButton(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
