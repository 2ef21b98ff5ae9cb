#include <gtest/gtest.h>

#include "app/catalogue/catalogue_layout.h"
#include "app/catalogue/catalogue_look.h"
#include "app/qt_application.h"

namespace {

// Every character 6 pixels wide.
int Stub(const QString& s) { return 6 * static_cast<int>(s.size()); }

TEST(CatalogueLayout, GridColumnsOffsetAndDropIndex) {
    TestApplication();
    CatalogueLook look;
    look.cellWidth[0] = 47;
    const CatalogueGeometry g = CatalogueGeometry::Make(look, 0, 10, 200, 300, 8, 0);
    EXPECT_EQ(g.columns, 4);
    EXPECT_EQ(g.xOffset, 6);
    EXPECT_EQ(g.InsertIndexAt(30, 5), 1);
    EXPECT_EQ(g.InsertIndexAt(5, 5), 0);
    EXPECT_EQ(g.InsertIndexAt(199, 299), 8);  // at most the count
    // Names only: one column the width of the view; a drop below the middle of a row
    // inserts after it.
    look.cellHeight[2] = 14;
    const CatalogueGeometry names = CatalogueGeometry::Make(look, 2, 10, 200, 300, 8, 0);
    EXPECT_EQ(names.ItemRect(1, 0), QRect(0, 14, 200, 14));
    EXPECT_EQ(names.InsertIndexAt(100, 20), 1);
    EXPECT_EQ(names.InsertIndexAt(100, 22), 2);
}

TEST(CatalogueLayout, ItemPartsAndRaisedCellHeights) {
    TestApplication();
    CatalogueLook look;  // icon 32, frame 3, gap 2, two name lines
    ApplyLineHeight(look, 10);
    EXPECT_EQ(look.cellHeight[0], 70);  // 32 + 6 + 6 + 20 + 4 = 68 is smaller
    CatalogueLook tall;
    ApplyLineHeight(tall, 20);
    EXPECT_EQ(tall.cellHeight[0], 32 + 6 + 6 + 40 + 4);
    EXPECT_EQ(tall.cellHeight[3], 32 + 6 + 6 + 40 + 4);
    EXPECT_EQ(look.cellHeight[2], 14);
    const CatalogueGeometry g = CatalogueGeometry::Make(look, 0, 10, 100, 300, 3, 0);
    const QRect box = g.ItemRect(0, 1);
    EXPECT_EQ(box.width(), 38);
    const QRect name = g.ItemRect(0, 2);
    EXPECT_EQ(name.top(), box.top() + 38 + 2);
    EXPECT_EQ(name.height(), 24);
}

TEST(CatalogueLayout, NameLines) {
    struct Case {
        const char* text;
        int start, width;
        bool last;
        const char* line;
        int next;
    };
    const Case cases[] = {
        {"short", 0, 60, true, "short", 5},                // fits: no "..." even when last
        {"one two three", 0, 60, false, "one two", 7},     // cut before the last space
        {"one two three", 7, 60, false, " three", 13},     // the space starts the next line
        {"one two three", 0, 60, true, "one two...", 7},   // room for "..." taken off
        {"abcdefghijkl", 0, 30, false, "abcde", 5},        // no space: before the misfit
        {"line1\r\nline2", 0, 60, false, "line1", 7},      // CR LF pair skipped
        {"wide", 0, 2, false, "w", 1},                     // always moves on
        {"wide", 0, 2, true, "w...", 1},
    };
    for (const Case& c : cases) {
        const NameLine line = NextNameLine(QString::fromLatin1(c.text), c.start, c.width, c.last, Stub);
        EXPECT_EQ(line.text, QString::fromLatin1(c.line)) << c.text << " " << c.start;
        EXPECT_EQ(line.next, c.next) << c.text << " " << c.start;
    }
}

}  // namespace
