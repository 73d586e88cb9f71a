/*
 * Keeps the selection as two views of one state: m_selected answers membership by index, and
 * m_order keeps selection order. select, unselect and clear keep the two in agreement, and the
 * mouse, band and keyboard actions are built on them plus m_anchor. beginBand must run before a
 * band's cover calls, since it records how many order entries predate the band.
 */
#include "TileSelection.h"

#include <algorithm>

namespace tvx::manager {

void TileSelection::reset(int count) {
    m_selected.assign(std::size_t(std::max(count, 0)), false);
    m_order.clear();
    m_anchor = -1;
    m_bandBaseCount = 0;
}

void TileSelection::select(int tile) {
    // Out-of-range and already-selected tiles are ignored, so m_order never holds a duplicate.
    if (tile < 0 || tile >= count() || m_selected[tile]) return;
    m_selected[tile] = true;
    m_order.push_back(tile);
}

void TileSelection::unselect(int tile) {
    if (!isSelected(tile)) return;
    m_selected[tile] = false;
    m_order.erase(std::find(m_order.begin(), m_order.end(), tile));
}

void TileSelection::clear() {
    for (int tile : m_order)
        m_selected[tile] = false;
    m_order.clear();
}

void TileSelection::press(int tile, Modifiers modifiers) {
    if (tile < 0 || tile >= count()) return;
    if (modifiers & Ctrl) {
        if (!isSelected(tile)) {
            select(tile);
            m_anchor = tile;
        } else {
            unselect(tile);
        }
    } else if (modifiers & Shift) {
        // Shift does not move the anchor, so repeated Shift presses all range from the same tile.
        // With no anchor, the range is the pressed tile alone.
        const int anchor = m_anchor < 0 ? tile : anchorInRange();
        selectRange(std::min(anchor, tile), std::max(anchor, tile));
    } else if (!isSelected(tile)) {
        clear();
        select(tile);
        m_anchor = tile;
    }
}

void TileSelection::selectAlone(int tile) {
    if (tile < 0 || tile >= count()) return;
    clear();
    select(tile);
    m_anchor = tile;
}

void TileSelection::selectAll() {
    clear();
    for (int tile = 0; tile < count(); ++tile)
        select(tile);
}

void TileSelection::beginBand() {
    m_bandBaseCount = int(m_order.size());
}

void TileSelection::cover(const std::vector<bool>& covered, Modifiers modifiers) {
    const bool keepEarlier = (modifiers & (Shift | Ctrl)) != 0;
    for (int tile = 0; tile < count(); ++tile) {
        if (tile < int(covered.size()) && covered[std::size_t(tile)]) {
            select(tile);
            m_anchor = tile;
        } else if (isSelected(tile)) {
            const auto place = std::find(m_order.begin(), m_order.end(), tile) - m_order.begin();
            // With Shift or Ctrl, a tile whose place in the order is below the count taken at
            // beginBand was selected before the band, and it stays selected when uncovered.
            if (keepEarlier && place < m_bandBaseCount) continue;
            unselect(tile);
        }
    }
}

void TileSelection::home() {
    if (count() == 0) return;
    clear();
    select(0);
}

void TileSelection::end() {
    if (count() == 0) return;
    clear();
    select(count() - 1);
}

void TileSelection::shiftHome() {
    if (count() == 0) return;
    // The max keeps a -1 anchor from giving an empty range: min(-1, count - 1) is -1, so with no
    // anchor only tile 0 is selected.
    selectRange(0, std::max(anchorInRange(), 0));
}

void TileSelection::shiftEnd() {
    if (count() == 0) return;
    selectRange(std::max(anchorInRange(), 0), count() - 1);
}

void TileSelection::ctrlHome() {
    select(0);
}

void TileSelection::ctrlEnd() {
    select(count() - 1);
}

std::string TileSelection::hint() const {
    switch (m_order.size()) {
    case 0:
        return "No file selected";
    case 1:
        return "1 file selected";
    default:
        return std::to_string(m_order.size()) + " files selected";
    }
}

void TileSelection::selectRange(int from, int to) {
    clear();
    for (int tile = from; tile <= to; ++tile)
        select(tile);
}

int TileSelection::anchorInRange() const {
    return std::min(m_anchor, count() - 1);
}

} // namespace tvx::manager
