// The appearance record of the catalogue windows. Colours are RGB; a colour that is not
// fixed follows the palette when it changes.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

struct CatalogueLookColor {
    QColor color;
    bool fixed = false;
};

struct CatalogueLook {
    int cellWidth[4] = {50, 40, -1, -1};
    int cellHeight[4] = {70, 40, -1, 70};
    int initialMode = 0;  // 0 icons and names, 1 icons only, 2 names only, 3 single column
    int iconSize = 32;
    int iconFrame = 3;
    int nameLines = 2;
    CatalogueLookColor background{QColor(0xFF, 0xFF, 0x80), true};  // COLORREF 0x80FFFF
    CatalogueLookColor text, selection, selectionText, face, brightEdge, darkEdge;
    int iconGap = 2;
    QString tabFontFace = QStringLiteral("MS Sans Serif");
    int tabFontSize = 80;  // tenths of a point
    QString itemFontFace = QStringLiteral("Small Fonts");
    int itemFontSize = 70;
    bool tabIcons = true;
    bool readOnlyBadge = true;
    bool protectedBadge = true;
    int saveLimit = 10;

    CatalogueLook() { ReadPalette(QPalette(), false); }
    // Takes the colours that are not fixed from the palette (all of them when `all`).
    void ReadPalette(const QPalette& p, bool all) {
        auto take = [all](CatalogueLookColor& c, const QColor& from) {
            if (all || !c.fixed) c.color = from;
        };
        if (!background.fixed) background.color = p.color(QPalette::Base);
        take(text, p.color(QPalette::WindowText));
        take(selection, p.color(QPalette::Highlight));
        take(selectionText, p.color(QPalette::HighlightedText));
        take(face, p.color(QPalette::Button));
        take(brightEdge, p.color(QPalette::Light));
        take(darkEdge, p.color(QPalette::Dark));
    }
};
