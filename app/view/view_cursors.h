// The view's cursors, drawn by the program: 1 over an object, 2 move, 3 copy, 4 text,
// 5 left-right, 6 up-down, 7 top-left to bottom-right, 8 top-right to bottom-left.
#pragma once

#include <QCursor>

QCursor ViewCursor(int kind);
