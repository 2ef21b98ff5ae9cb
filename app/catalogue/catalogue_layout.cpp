/*
 * Computes the item view's layout from a CatalogueLook alone. Make derives the cell size, the
 * columns and the centring offset, then clamps the scroll with ScrollRange. ItemRect and
 * InsertIndexAt read only those stored fields, so a geometry must be rebuilt whenever the look,
 * size, count or scroll changes. NextNameLine breaks a name one line per call, and ApplyLineHeight
 * raises cell heights once the font is known.
 */
#include "app/catalogue/catalogue_layout.h"

#include <algorithm>

#include "app/catalogue/catalogue_look.h"

CatalogueGeometry CatalogueGeometry::Make(const CatalogueLook& look, int mode, int lineHeight,
                                          int w, int h, int count, int scroll) {
    CatalogueGeometry g;
    g.mode = mode;
    // Modes 2 and 3 take the full client width, so the -1 widths in the look are never used for
    // them.
    g.cellWidth = mode >= 2 ? w : look.cellWidth[mode];
    g.cellHeight = look.cellHeight[mode];
    g.box = look.iconSize + 2 * look.iconFrame;
    g.nameHeight = mode == 2 ? lineHeight + 4 : look.nameLines * lineHeight + 4;
    g.iconGap = look.iconGap;
    g.clientWidth = w;
    g.clientHeight = h;
    g.count = count;
    // Only the grid modes set columns and an offset; modes 2 and 3 keep one item per row. Example:
    // w 200 and cellWidth 47 give 4 columns, 12 pixels left over, and xOffset 6.
    if (mode <= 1) {
        g.columns = std::max(1, g.cellWidth > 0 ? w / g.cellWidth : 1);
        g.xOffset = g.cellWidth < w ? (w % g.cellWidth) / 2 : 0;
    }
    g.scroll = std::clamp(scroll, 0, g.ScrollRange());
    return g;
}

int CatalogueGeometry::ContentHeight() const {
    // Rounds up, so 5 items in 4 columns take 2 rows; a count of 0 gives height 0.
    const int rows = (count + columns - 1) / columns;
    return rows * std::max(1, cellHeight);
}

int CatalogueGeometry::ScrollRange() const {
    return std::max(0, ContentHeight() - clientHeight);
}

QRect CatalogueGeometry::ItemRect(int index, int part) const {
    const int row = index / columns, column = index % columns;
    QRect cell(column * cellWidth + xOffset, row * cellHeight - scroll, cellWidth, cellHeight);
    if (mode >= 2) cell = QRect(0, cell.top(), clientWidth, cellHeight);
    int p = 0;
    if (mode == 1) p = (cellHeight - box) / 2;
    else if (mode == 2) p = (cellHeight - nameHeight) / 2;
    else p = (cellHeight - box - iconGap - nameHeight) / 2;
    // p is the top padding that centres the cell's content vertically. It is clamped at 0 when the
    // content is taller than the cell, and mode 3 uses the icon-and-name formula.
    p = std::max(0, p);
    if (part == 0) return cell;
    const int centre = cell.left() + cell.width() / 2;
    if (part == 1) return QRect(centre - box / 2, cell.top() + p, box, box);
    const int top = mode == 2 ? cell.top() + p : cell.top() + p + box + iconGap;
    return QRect(cell.left(), top, cell.width(), nameHeight);
}

int CatalogueGeometry::InsertIndexAt(int x, int y) const {
    const int ch = std::max(1, cellHeight), cw = std::max(1, cellWidth);
    int index;
    if (mode <= 1)
        index = ((y + scroll) / ch) * columns + (x + cw / 2 - xOffset) / cw;
    else
        index = (y + scroll + ch / 2) / ch;
    // Clamping to count lets a drop below the last item append.
    return std::clamp(index, 0, count);
}

NameLine NextNameLine(const QString& text, int start, int width, bool last,
                      const std::function<int(const QString&)>& measure) {
    int end = text.indexOf(QLatin1Char('\r'), start);
    if (end < 0) end = text.size();
    const QString segment = text.mid(start, end - start);
    if (measure(segment) <= width) {
        int next = end;
        // A CR LF pair, or a lone CR or LF, ends the line.
        if (next < text.size() && text[next] == QLatin1Char('\r')) ++next;
        if (next < text.size() && text[next] == QLatin1Char('\n')) ++next;
        // At the very end of the text, next is still start + 1, so a caller looping until next
        // passes the length always stops.
        return {segment, std::max(next, start + 1)};
    }
    // On the last line, room for the ellipsis is reserved before fitting.
    if (last) width -= measure(QStringLiteral("..."));
    int lastSpace = -1, cut = segment.size();
    for (int n = 1; n <= segment.size(); ++n) {
        if (segment[n - 1] == QLatin1Char(' ')) lastSpace = n - 1;
        if (measure(segment.left(n)) > width) {
            // A space at position 0 is ignored. Otherwise the line ends before the space, and next
            // points at it. Example: "ab cd" overflowing at its fifth character gives "ab".
            cut = lastSpace >= 1 ? lastSpace : n - 1;
            break;
        }
    }
    cut = std::max(cut, 1);  // never an empty line that does not move on
    NameLine line{segment.left(cut), start + cut};
    if (last) line.text += QStringLiteral("...");
    return line;
}

void ApplyLineHeight(CatalogueLook& look, int lineHeight) {
    look.cellHeight[2] = lineHeight + 4;
    // a is the icon box, three gaps, the name lines and 4. With the editor's look and a line
    // height of 13 that is 40 + 4 + 6 + 13 + 4 = 67, above its 40. The heights for modes 0 and 3
    // only ever grow.
    const int a = look.iconSize + 2 * look.iconFrame + 3 * look.iconGap +
                  look.nameLines * lineHeight + 4;
    look.cellHeight[0] = std::max(look.cellHeight[0], a);
    look.cellHeight[3] = std::max(look.cellHeight[3], a);
}
