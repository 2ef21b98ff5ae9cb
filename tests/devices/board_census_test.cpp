/*
 * Tests for turning a board setting string into a census of boards and for the census's own
 * counting queries. Each entry is a name and a standard joined by a colon. The expected results
 * show trimova at hd becoming type 16 and trimova-preview becoming type 48, and the standards
 * ntsc, pal and hd becoming 0, 1 and 2. Surrounding spaces and empty entries are ignored, and any
 * entry that does not parse is dropped without stopping the rest.
 */
#include "devices/board_census.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* setting;
    std::vector<int> types;
    std::vector<int> standards;
};

// Makes gtest show a failing parameter as its quoted setting string instead of a dump of the
// struct's bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.setting << '"';
}

class BoardSetting : public ::testing::TestWithParam<ParseCase> {};

// Every board the parser produces must be marked opened, so only the type and standard differ from
// case to case.
TEST_P(BoardSetting, ParsesTypesAndStandards) {
    const ParseCase c = GetParam();
    const BoardCensus census = ParseBoardSetting(c.setting);
    ASSERT_EQ(census.Count(), static_cast<int>(c.types.size())) << c.setting;
    for (int i = 0; i < census.Count(); ++i) {
        EXPECT_TRUE(census.boards[i].opened);
        EXPECT_EQ(census.boards[i].type, c.types[i]) << c.setting << " board " << i;
        EXPECT_EQ(census.boards[i].standard, c.standards[i]) << c.setting << " board " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BoardSetting,
    ::testing::Values(ParseCase{"", {}, {}}, ParseCase{"trimova:ntsc", {0}, {0}},
                      ParseCase{"trimova:pal", {0}, {1}}, ParseCase{"trimova:hd", {16}, {2}},
                      ParseCase{"trimova:ntsc,trimova-preview:ntsc", {0, 48}, {0, 0}},
                      ParseCase{" trimova:pal , ,trimova:hd ", {0, 16}, {1, 2}},
                      // The capture board is not an overlay board.
                      ParseCase{"qx710:ntsc,trimova:ntsc", {0}, {0}},
                      // Entries that do not parse are left out.
                      ParseCase{
                          "trimova,trimova:secam,vga:ntsc,trimova:NTSC,trimova:pal", {0}, {1}}));

// Builds a census directly with standard 0 for every board, so the query tests do not depend on
// the parser.
BoardCensus Census(std::initializer_list<std::pair<bool, int>> boards) {
    BoardCensus census;
    for (auto [opened, type] : boards) census.boards.push_back({opened, type, 0});
    return census;
}

// Free output boards are the opened boards of type 0 or 16, which are indexes 0 and 3 here. The
// preview is the last opened board of type 48, so it is 4 and not 5. A census with no preview
// board answers -1.
TEST(BoardCensus, CountsFreeOutputBoardsAndTheLastPreviewBoard) {
    const BoardCensus census =
        Census({{true, 0}, {true, 48}, {false, 0}, {true, 16}, {true, 48}, {false, 48}});
    EXPECT_EQ(census.Count(), 6);
    EXPECT_EQ(census.FreeOutputCount(), 2);
    EXPECT_EQ(census.OutputBoards(), (std::vector<int>{0, 3}));
    EXPECT_EQ(census.PreviewIndex(), 4);  // index 5 did not open
    EXPECT_EQ(Census({{true, 0}}).PreviewIndex(), -1);
}

}  // namespace
