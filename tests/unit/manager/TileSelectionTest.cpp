// Selection by click, Ctrl, Shift, band and the keyboard, as a table of steps on ten tiles.

#include "manager/TileSelection.h"

#include <gtest/gtest.h>

#include <functional>

namespace tvx::manager {
namespace {

using M = TileSelection::Modifier;

// One step of a story. The step runs act, then expects exactly the tiles in selected, in that
// order, with anchor as the anchor tile.
struct Step {
    const char* what;
    std::function<void(TileSelection&)> act;
    std::vector<int> selected; // in selection order
    int anchor;
};

std::function<void(TileSelection&)> press(int tile, unsigned modifiers = M::None) {
    return [=](TileSelection& s) { s.press(tile, modifiers); };
}

// Builds a coverage flag for each of the ten tiles and passes the whole set each time, as a rubber
// band does while it is dragged. Tiles must lie in 0..9.
std::function<void(TileSelection&)> band(std::vector<int> tiles, unsigned modifiers) {
    return [=](TileSelection& s) {
        std::vector<bool> covered(10, false);
        for (int t : tiles)
            covered[std::size_t(t)] = true;
        s.cover(covered, modifiers);
    };
}

// Each story starts from ten tiles with tile 0 selected alone and anchored. After each step, the
// ordered list and isSelected are checked against each other for all ten tiles, so the two views
// must agree.
void run(const char* story, const std::vector<Step>& steps) {
    TileSelection s;
    s.reset(10);
    s.selectAlone(0);
    for (const Step& step : steps) {
        step.act(s);
        EXPECT_EQ(s.SelectedTiles(), step.selected) << story << ": " << step.what;
        EXPECT_EQ(s.AnchorTile(), step.anchor) << story << ": " << step.what;
        for (int t = 0; t < 10; ++t)
            EXPECT_EQ(s.isSelected(t), std::find(step.selected.begin(), step.selected.end(), t) !=
                                           step.selected.end())
                << story << ": " << step.what << " tile " << t;
    }
}

TEST(TileSelection, ClicksCtrlAndShift) {
    run("click, ctrl, shift",
        {
            {"plain click", press(3), {3}, 3},
            {"ctrl adds and anchors", press(6, M::Ctrl), {3, 6}, 6},
            {"plain click on a selected tile keeps all for a drag", press(3), {3, 6}, 6},
            {"ctrl on a selected tile unselects, anchor stays", press(6, M::Ctrl), {3}, 6},
            {"shift ranges from the anchor, increasing", press(2, M::Shift), {2, 3, 4, 5, 6}, 6},
            {"shift again from the same anchor", press(8, M::Shift), {6, 7, 8}, 6},
            {"plain click on an unselected tile", press(1), {1}, 1},
            {"double click selects alone", [](TileSelection& s) { s.selectAlone(4); }, {4}, 4},
            {"ctrl with shift counts as ctrl", press(7, M::Ctrl | M::Shift), {4, 7}, 7},
        });
}

TEST(TileSelection, Keyboard) {
    run("keys",
        {
            {"click", press(4), {4}, 4},
            {"home selects the first alone", [](TileSelection& s) { s.home(); }, {0}, 4},
            {"shift click still ranges from the old anchor", press(6, M::Shift), {4, 5, 6}, 4},
            {"shift home", [](TileSelection& s) { s.shiftHome(); }, {0, 1, 2, 3, 4}, 4},
            {"shift end", [](TileSelection& s) { s.shiftEnd(); }, {4, 5, 6, 7, 8, 9}, 4},
            {"end", [](TileSelection& s) { s.end(); }, {9}, 4},
            {"ctrl home adds the first", [](TileSelection& s) { s.ctrlHome(); }, {9, 0}, 4},
            {"ctrl home again adds nothing", [](TileSelection& s) { s.ctrlHome(); }, {9, 0}, 4},
            {"ctrl end keeps the last", [](TileSelection& s) { s.ctrlEnd(); }, {9, 0}, 4},
            {"select all in order",
             [](TileSelection& s) { s.selectAll(); },
             {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
             4},
        });
}

TEST(TileSelection, Band) {
    run("band without keys keeps only what it covers",
        {
            {"click", press(1), {1}, 1},
            {"band begins", [](TileSelection& s) { s.beginBand(); }, {1}, 1},
            {"covers 4 and 5", band({4, 5}, M::None), {4, 5}, 5},
            {"grows to 6", band({4, 5, 6}, M::None), {4, 5, 6}, 6},
            {"shrinks back", band({4}, M::None), {4}, 4},
        });
    run("band with ctrl keeps the earlier selection",
        {
            {"click", press(1), {1}, 1},
            {"ctrl click", press(8, M::Ctrl), {1, 8}, 8},
            {"band begins", [](TileSelection& s) { s.beginBand(); }, {1, 8}, 8},
            {"covers 3 and 8", band({3, 8}, M::Ctrl), {1, 8, 3}, 8},
            {"moves off both; 8 was there before", band({4}, M::Ctrl), {1, 8, 4}, 4},
            {"nothing covered", band({}, M::Ctrl), {1, 8}, 4},
        });
    run("band with shift keeps the earlier selection too",
        {
            {"band begins", [](TileSelection& s) { s.beginBand(); }, {0}, 0},
            {"covers 2", band({2}, M::Shift), {0, 2}, 2},
            {"covers none", band({}, M::Shift), {0}, 2},
        });
}

TEST(TileSelection, HintAndEmptyArea) {
    TileSelection s;
    // With zero tiles, every key and press must leave the selection empty.
    s.reset(0);
    EXPECT_EQ(s.hint(), "No file selected");
    // With no tile the keys and presses change nothing.
    s.home();
    s.end();
    s.shiftHome();
    s.shiftEnd();
    s.ctrlHome();
    s.ctrlEnd();
    s.press(0, M::Shift);
    EXPECT_TRUE(s.SelectedTiles().empty());
    s.reset(3);
    s.select(2);
    EXPECT_EQ(s.hint(), "1 file selected");
    s.selectAll();
    EXPECT_EQ(s.hint(), "3 files selected");
    // Shift with no anchor yet selects the tile alone.
    s.reset(3);
    s.press(1, M::Shift);
    EXPECT_EQ(s.SelectedTiles(), std::vector<int>{1});
}

} // namespace
} // namespace tvx::manager
