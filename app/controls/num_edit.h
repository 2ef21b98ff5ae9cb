// A numeric edit box: a fixed-point value kept inside a range, typed (the text may stay as
// typed until the box loses the focus) or dragged with the mouse.
#pragma once

#include <QLineEdit>
#include <QPoint>
#include <cstdint>

class CNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNumEdit(QWidget* parent = nullptr);

    // Creates the box at the rectangle in the parent.
    bool Create(const QRect& rect, QWidget* parent);
    // Stores the four values; shows nothing by itself.
    void SetParams(int32_t value, int32_t minimum, int32_t maximum, int32_t scale);
    // The value of the text when it reads, else the stored one; clamped and stored.
    int32_t GetValue();
    // Clamps and stores the value and shows it (not while a typed character is processed).
    void SetValue(int32_t value);

    int32_t Minimum() const { return m_min; }
    int32_t Maximum() const { return m_max; }
    int32_t Scale() const { return m_scale; }
    int32_t StoredValue() const { return m_value; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int32_t Clamp(int64_t value) const;
    void ShowValue();
    void EndDrag(bool restore);

    int32_t m_value = 0;
    int32_t m_min = 0;
    int32_t m_max = 0;
    int32_t m_scale = 1;
    bool m_valueSet = false;
    bool m_typing = false;
    bool m_dragging = false;
    bool m_dragMoved = false;
    int32_t m_dragStart = 0;
    QPoint m_dragOrigin;
};

// Data exchange between a box and an int: saving takes GetValue, loading calls SetValue.
void DDX_NumEdit(bool save, CNumEdit& edit, int& value);
