// A number field of the attribute window: the shared numeric edit, clamped to its range,
// with an optional up-down at the right inside its rectangle. Typing, stepping and dragging
// count as edits; the program's own loading does not.
#pragma once

#include <QRect>

#include "app/controls/num_edit.h"

class CSpinButtons;

class CNumField : public CNumEdit {
    Q_OBJECT
public:
    // `upDownId` 0: no up-down.
    CNumField(QWidget* parent, int id, int low, int high, const QRect& rect, int upDownId = 0);

    int GetId() const { return m_id; }
    // The typed number clamped to the range (the last good one when the text holds none).
    int Read() { return GetValue(); }
    // Shows v (clamped) without an edited() signal; a number being typed keeps its text.
    void Load(int v);
    CSpinButtons* UpDown() const { return m_upDown; }

signals:
    void edited(int id);

protected:
    // The arrow keys step as the up-down does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_id;
    CSpinButtons* m_upDown = nullptr;
    bool m_loading = false;
};

// The field's rectangle from pixel edges (left, top, right, bottom).
inline QRect Edges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}
