// The windows around the editing view that it keeps in step: the main frame's status bar
// and position palette, the child frame's rulers and the attribute window's panes.
#pragma once

#include <QString>

#include "platform/geometry.h"

class QWidget;

namespace viewsurroundings {
// Pane 1 board, 2 page, 3 area of the main frame's status bar.
void SetStatusPane(int pane, const QString& text);
// The position palette of a placement button; 0 when nothing was picked.
int PickPosition(int commandId);
// The range marked on the rulers of the view's child frame, right and bottom one past the
// marks; false without rulers.
bool GetRulerRange(QWidget* view, CRect& range);
// The attribute window shows the panes of an object type.
void ShowPanesFor(int objectType);
}  // namespace viewsurroundings
