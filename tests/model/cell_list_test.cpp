// A text's cell list: positions stay on their cells through inserts, erases, splices and
// moves of the whole list, and the list deletes exactly the cells it still holds.
#include "model/cell_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::unique_ptr<CCharCell> Cell(uint16_t code) {
    return std::make_unique<CCharCell>(code, nullptr, nullptr);
}

std::string Codes(const CellList& cells) {
    std::string s;
    for (const CCharCell& c : cells) s += static_cast<char>(c.GetCode());
    // Backwards too: the links agree both ways.
    std::string back;
    for (auto it = cells.end(); it != cells.begin();)
        back.insert(back.begin(), char((--it)->GetCode()));
    EXPECT_EQ(back, s);
    EXPECT_EQ(cells.size(), s.size());
    EXPECT_EQ(cells.empty(), s.empty());
    return s;
}

CellList Of(const std::string& codes) {
    CellList cells;
    for (char c : codes) cells.push_back(Cell(static_cast<uint16_t>(c)));
    return cells;
}

TEST(CellList, PositionsStayOnTheirCells) {
    CellList cells = Of("ace");
    const auto a = cells.begin();
    const auto e = std::prev(cells.end());
    const auto b = cells.insert(std::next(a), Cell('b'));
    cells.insert(e, Cell('d'));
    EXPECT_EQ(Codes(cells), "abcde");
    EXPECT_EQ(b->GetCode(), 'b');
    // Erasing gives the position after; the others keep theirs.
    const auto d = cells.erase(std::next(b));
    EXPECT_EQ(d->GetCode(), 'd');
    EXPECT_EQ(Codes(cells), "abde");
    EXPECT_EQ(&cells.front(), &*a);
    EXPECT_EQ(&cells.back(), &*e);
    EXPECT_EQ(cells.erase(b, e), e);
    EXPECT_EQ(Codes(cells), "ae");
    cells.clear();
    EXPECT_EQ(Codes(cells), "");
    EXPECT_EQ(cells.begin(), cells.end());
}

struct SpliceCase {
    const char* into;
    int at;  // position in `into`, counted from the start
    const char* from;
    const char* result;
};

TEST(CellList, SplicedCellsMoveWithTheirPositions) {
    const SpliceCase cases[] = {
        {"", 0, "xy", "xy"},     {"ab", 0, "xy", "xyab"}, {"ab", 1, "xy", "axyb"},
        {"ab", 2, "xy", "abxy"}, {"ab", 1, "", "ab"},     {"abc", 3, "x", "abcx"},
    };
    for (const SpliceCase& c : cases) {
        SCOPED_TRACE(std::string(c.into) + "+" + c.from);
        CellList into = Of(c.into), from = Of(c.from);
        std::vector<CCharCell*> moved;
        for (CCharCell& cell : from) moved.push_back(&cell);
        into.splice(std::next(into.begin(), c.at), from);
        EXPECT_EQ(Codes(into), c.result);
        EXPECT_EQ(Codes(from), "");
        // The moved cells are the same objects, in the same order.
        auto it = std::next(into.begin(), c.at);
        for (CCharCell* cell : moved) EXPECT_EQ(&*it++, cell);
        // The emptied list takes cells again.
        from.push_back(Cell('z'));
        EXPECT_EQ(Codes(from), "z");
    }
}

TEST(CellList, MovingAListKeepsItsCellsAndDropsTheOldOnes) {
    CellList source = Of("abc");
    const auto b = std::next(source.begin());
    CellList taken(std::move(source));
    EXPECT_EQ(Codes(taken), "abc");
    EXPECT_EQ(Codes(source), "");
    EXPECT_EQ(b->GetCode(), 'b');
    // Onto a list with cells of its own: those are deleted (the sanitiser checks).
    CellList target = Of("xyz");
    target = std::move(taken);
    EXPECT_EQ(Codes(target), "abc");
    EXPECT_EQ(std::next(target.begin()), b);
    target.erase(b);
    EXPECT_EQ(Codes(target), "ac");
}

}  // namespace
