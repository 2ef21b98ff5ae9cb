// The item view's geometry as pure functions of the look and the client size, so that
// layout, hit tests, drop indices and name lines can be checked without a window.
#pragma once

#include <QRect>
#include <QString>
#include <functional>

struct CatalogueLook;

struct CatalogueGeometry {
    int mode = 0;
    int cellWidth = 0, cellHeight = 0;
    int box = 0;         // icon size + 2 x frame
    int nameHeight = 0;  // line height + 4 (mode 2), else name lines x line height + 4
    int iconGap = 0;
    int clientWidth = 0, clientHeight = 0;
    int columns = 1, xOffset = 0;
    int scroll = 0;
    int count = 0;

    // Columns, x offset and the rows' height for `count` items in a client of w x h.
    static CatalogueGeometry Make(const CatalogueLook& look, int mode, int lineHeight, int w,
                                  int h, int count, int scroll);
    int ScrollRange() const;  // highest scroll position (rows x cell height - page, >= 0)
    int ContentHeight() const;
    // part 0 cell, 1 icon box, 2 name area
    QRect ItemRect(int index, int part) const;
    int InsertIndexAt(int x, int y) const;
};

// One line of a name: the text up to the next carriage return when it fits `width`; else
// cut before the last space (at position >= 1) or before the character that does not fit,
// "..." on the last line. Always consumes at least one character.
struct NameLine {
    QString text;
    int next = 0;
};
NameLine NextNameLine(const QString& text, int start, int width, bool last,
                      const std::function<int(const QString&)>& measure);

// The look's raised cell heights once the line height is known.
void ApplyLineHeight(CatalogueLook& look, int lineHeight);
