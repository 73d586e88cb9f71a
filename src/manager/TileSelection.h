#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tvx::manager {

// Which tiles are selected, in the order they were selected (the first is the file that viewing,
// saving and the properties use), and the anchor from which a Shift range starts. The rules of
// the mouse, the band and the keyboard, without a window.
class TileSelection {
public:
    enum Modifier : unsigned { None = 0, Shift = 1, Ctrl = 2 };
    using Modifiers = unsigned;

    // Forgets everything: `count` tiles, none selected, no anchor.
    void reset(int count);

    int count() const { return int(m_selected.size()); }
    const std::vector<int>& SelectedTiles() const { return m_order; }
    bool isSelected(int tile) const { return tile >= 0 && tile < count() && m_selected[tile]; }
    // The tile a Shift range starts from; -1 before any.
    int AnchorTile() const { return m_anchor; }

    void select(int tile);   // appended when not selected yet
    void unselect(int tile); // removed from the order
    void clear();
    // The anchor after a rebuild that kept the selection of the files still there.
    void setAnchor(int tile) { m_anchor = tile; }

    // A press on a tile (any button; TileMouseDown). Ctrl toggles the tile (a selected one is
    // unselected, a new one becomes the anchor); Shift selects the anchor's range alone; a plain
    // press selects the tile alone unless it is selected already, so a multiple selection can be
    // dragged.
    void press(int tile, Modifiers modifiers);
    // The tile alone, as its anchor (a double click, and the rebuild's first tile).
    void selectAlone(int tile);
    // Every tile in increasing order; the anchor stays.
    void selectAll();

    // The band: begin when it is pressed, then cover as it moves. `covered[k]` tells whether the
    // band lies over tile k. A covered tile is selected and becomes the anchor; an uncovered one
    // is unselected, except with Shift or Ctrl for those selected before the band began.
    void beginBand();
    void cover(const std::vector<bool>& covered, Modifiers modifiers);

    // The six keyboard actions; none moves the anchor. With no tile they do nothing.
    void home();      // tile 0 alone
    void end();       // the last tile alone
    void shiftHome(); // tiles 0 to the anchor
    void shiftEnd();  // the anchor to the last tile
    void ctrlHome();  // tile 0 added
    void ctrlEnd();   // the last tile added

    // "No file selected", "1 file selected", "3 files selected".
    std::string hint() const;

private:
    void selectRange(int from, int to); // inclusive, increasing, after a clear
    // The anchor as a tile that exists (an anchor past the end after the tiles changed counts as
    // the last tile).
    int anchorInRange() const;

    std::vector<bool> m_selected;
    std::vector<int> m_order;
    int m_anchor = -1;
    int m_bandBaseCount = 0;
};

} // namespace tvx::manager
