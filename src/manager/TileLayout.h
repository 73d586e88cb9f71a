#pragma once

#include <string>
#include <vector>

namespace tvx::manager {

// Where the tile area's parts go, in content coordinates (the top of the scrolled content is 0).
// Every day's tiles sit under a heading and a rule; each tile is a 100 x 100 frame holding its
// 98 x 98 picture, with its time caption under it. Tiles run left to right and wrap when the next
// one would pass the right margin; a row holds at least one tile.
struct TileLayout {
    static constexpr int Margin = 8;
    static constexpr int TileSize = 100;   // the frame
    static constexpr int TileStep = 116;   // from one tile's left to the next one's
    static constexpr int CaptionTop = 108; // from the frame's top to its caption's
    static constexpr int RowGap = 124; // from a row's top to the next's, less a heading's height

    struct Heading {
        int top = 0;       // the heading's label
        int ruleTop = 0;   // the rule under it, 1 pixel high from Margin to width - Margin
        int firstTile = 0; // the first tile of its day
    };
    struct Tile {
        int left = 0; // the frame's top-left corner
        int top = 0;
    };

    std::vector<Heading> headings;
    std::vector<Tile> tiles;
    // How far the content reaches down (the scroll range's base), captions and margin included.
    int contentHeight = 0;

    // The places of the tiles of `fileNames` (newest first; a new heading wherever the day key
    // changes) in a tile area `clientWidth` wide, whose headings are `headingHeight` and captions
    // `captionHeight` pixels high. A rebuild and a resize both use it, so both give the same
    // places at the same width.
    // The tiles a selection band covers: those with one of the four points 10 pixels inside
    // their frame's corners strictly inside the band (content coordinates). A band over only the
    // middle of a tile does not take it.
    std::vector<bool> coveredBy(int left, int top, int width, int height) const;

    static TileLayout LayOut(const std::vector<std::string>& fileNames, int clientWidth,
                             int headingHeight, int captionHeight);
};

} // namespace tvx::manager
