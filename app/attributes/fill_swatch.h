// A swatch that shows one fill over a striped background so that transparency shows. Every
// swatch can be dragged away as a fill record; the face, border and shadow swatches also
// take a dropped one and tell their pane (WM_USER+110).
#pragma once

#include <QAbstractButton>
#include <QPoint>
#include <QByteArray>
#include <QImage>
#include <memory>
#include <optional>

#include "render/color_set.h"

class CArgbSurface;

// A dropped fill record: exactly one record whose path ends inside its field; nothing else.
std::optional<ColorSet> ReadDroppedFill(const QByteArray& bytes);
// Paints the fill into the whole of `out` over the striped background; a texture is
// blended over the stripes when `blendTexture`.
void PaintFillOverStripes(const ColorSet& fill, CArgbSurface& out, bool blendTexture);

class QMimeData;

class CFillSwatch : public QAbstractButton {
    Q_OBJECT
public:
    explicit CFillSwatch(QWidget* parent);
    ~CFillSwatch() override;

    const ColorSet& GetColorSet() const { return m_fill; }
    // Nothing happens for an equal fill; otherwise it is shown at once.
    void SetColorSet(const ColorSet& fill);
    // SetColorSet, then WM_USER+110 (wParam: this swatch) to the pane.
    void SetColorSetAndNotify(const ColorSet& fill);
    void CreateSurface();
    void RegisterDropTarget() { setAcceptDrops(true); }
    // What a drag from the swatch carries: the fill record and the fill as a catalogue item.
    QMimeData* MakeDragData() const;
    QImage DragPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void StartDrag();

    ColorSet m_fill;
    std::unique_ptr<CArgbSurface> m_surface;
    bool m_repaint = true;
    bool m_pressed = false;
    QPoint m_pressPoint;
};
