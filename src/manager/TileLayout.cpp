/*
 * Places headings and tiles for a list of file names, putting consecutive names with the same
 * DayKey under one heading. LayOut walks the names once, moving a pen (x, y) right by TileStep and
 * down by a row's height. coveredBy then tests the resulting tile corners against a band
 * rectangle.
 */
#include "TileLayout.h"

#include "DateName.h"

#include <algorithm>

namespace tvx::manager {

TileLayout TileLayout::LayOut(const std::vector<std::string>& fileNames, int clientWidth,
                              int headingHeight, int captionHeight) {
    TileLayout layout;
    layout.tiles.reserve(fileNames.size());
    int x = Margin;
    int y = Margin;
    // The height of the last heading; before the first one, what a heading takes at most.
    int h = 20;
    bool wrapped = false;
    std::string_view currentDay;
    for (std::size_t k = 0; k < fileNames.size(); ++k) {
        const std::string_view day = DayKey(fileNames[k]);
        if (k == 0 || day != currentDay) {
            // When the previous tile wrapped, y has already moved down a row, so a new day must
            // not move it down again.
            if (k > 0 && !wrapped) {
                x = Margin;
                y += h + RowGap;
            }
            currentDay = day;
            Heading heading;
            heading.top = y;
            heading.firstTile = int(k);
            h = headingHeight;
            y += h + 1;
            heading.ruleTop = y;
            y += 8;
            layout.headings.push_back(heading);
        }
        layout.tiles.push_back({x, y});
        // The lowest point so far is the caption's bottom: the tile's top plus 108 plus the
        // caption height.
        layout.contentHeight = std::max(layout.contentHeight, y + CaptionTop + captionHeight);
        // The next tile starts a new row when it would pass the right margin.
        if (clientWidth - Margin * 2 < x + TileStep + CaptionTop) {
            // A wrap happens when clientWidth - 16 falls below x + 224. At width 500 the tiles at
            // x 8, 124 and 240 stay on the row (232, 348 and 464 are within 484), while the one at
            // 356 gives 580. So four tiles fill a row.
            x = Margin;
            y += h + RowGap;
            wrapped = true;
        } else {
            x += TileStep;
            wrapped = false;
        }
    }
    // Only a non-empty layout gets the bottom margin; with no names contentHeight stays 0.
    if (!fileNames.empty()) layout.contentHeight += Margin;
    return layout;
}

std::vector<bool> TileLayout::coveredBy(int left, int top, int width, int height) const {
    const auto inside = [&](int x, int y) {
        return x > left && x < left + width && y > top && y < top + height;
    };
    std::vector<bool> covered(tiles.size(), false);
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        const Tile& t = tiles[k];
        covered[k] = inside(t.left + 10, t.top + 10) || inside(t.left + 90, t.top + 10) ||
                     inside(t.left + 10, t.top + 90) || inside(t.left + 90, t.top + 90);
    }
    return covered;
}

} // namespace tvx::manager
