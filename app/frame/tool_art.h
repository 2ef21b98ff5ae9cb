// The toolbar and palette pictures, drawn in code: the main toolbar's 32-pixel buttons, the
// effect toolbar's 16 x 15 buttons, the position palette's cells and the logo.
#pragma once

#include <QIcon>
#include <QPixmap>

// The picture of a toolbar command at the given size (an empty icon for unknown ids).
QIcon ToolIcon(int id, QSize size);
// A position palette cell: a frame with a block at the value's place (0: empty).
QPixmap PaletteCellImage(int value);
// The maker's logo button face.
QPixmap LogoImage();
