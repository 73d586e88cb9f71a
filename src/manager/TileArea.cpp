/*
 * Paints every day heading and tile itself on one viewport. setFiles derives the captions, caption
 * widths and day headings from the file names. relayout then places them in content coordinates
 * through TileLayout, and painting and hit-testing subtract the scroll position from those places.
 * Mouse input is turned into TileAreaInput calls. The press target is remembered so that moves and
 * the release go where the press landed. The selection pointer is only read, to highlight tiles.
 */
#include "TileArea.h"

#include "DateName.h"
#include "TileSelection.h"
#include "appshell/ExceptionEdge.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace tvx::manager {

namespace {

// One pixel of the frame line on each side of the tile is left free for the picture.
constexpr int PictureSize = TileLayout::TileSize - 2;

} // namespace

TileArea::TileArea(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("FilesBox"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::StyledPanel);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Each arrow click on the scroll bar moves 20 pixels.
    verticalScrollBar()->setSingleStep(20);

    NoFileLbl = new QLabel(QStringLiteral("(no files)"), viewport());
    NoFileLbl->setObjectName(QStringLiteral("NoFileLbl"));
    NoFileLbl->setAlignment(Qt::AlignCenter);
    // The area's mouse handling (its popup menu, the band) works over the label too.
    NoFileLbl->setAttribute(Qt::WA_TransparentForMouseEvents);
    NoFileLbl->hide();
}

QFont TileArea::headingFont() const {
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

int TileArea::headingHeight() const {
    return QFontMetrics(headingFont()).height();
}

// Every picture is reset here, so pictures must be set again after each call.
void TileArea::setFiles(const std::vector<std::string>& fileNames) {
    m_fileNames = fileNames;
    m_captions.clear();
    m_captionWidths.clear();
    m_headings.clear();
    m_captions.reserve(fileNames.size());
    m_captionWidths.reserve(fileNames.size());
    const QFontMetrics metrics(font());
    std::string_view day;
    for (std::size_t k = 0; k < fileNames.size(); ++k) {
        m_captions.push_back(QString::fromStdString(TimeCaption(fileNames[k])));
        m_captionWidths.push_back(metrics.horizontalAdvance(m_captions.back()));
        // A new heading starts whenever a file's day key differs from the previous file's. For
        // example, days A, A, B give two headings, A then B. paintEvent pairs m_headings[i] with
        // m_layout.headings[i], so both must group the same names the same way.
        if (k == 0 || DayKey(fileNames[k]) != day) {
            day = DayKey(fileNames[k]);
            m_headings.push_back(QString::fromStdString(DayHeading(fileNames[k])));
        }
    }
    m_pictures.assign(fileNames.size(), QPixmap());
    // The old band's coordinates referred to the old tiles.
    m_band.reset();
    relayout();
}

void TileArea::relayout() {
    m_layout = TileLayout::LayOut(m_fileNames, viewport()->width(), headingHeight(),
                                  QFontMetrics(font()).height());
    NoFileLbl->setVisible(m_fileNames.empty());
    // The range is set before the value because setValue clamps to the current range.
    updateScrollRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void TileArea::setPicture(int tile, const QImage& picture) {
    // Indices outside the current tiles are ignored, such as an answer that arrives after setFiles
    // shrank the list.
    if (tile < 0 || tile >= tileCount()) return;
    QImage fitted = picture;
    // Pictures are only ever scaled down, keeping their proportions, so a 400 x 200 picture
    // becomes 98 x 49. Smaller ones keep their size and are centred by paintTile.
    if (!picture.isNull() && (picture.width() > PictureSize || picture.height() > PictureSize))
        fitted =
            picture.scaled(PictureSize, PictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_pictures[std::size_t(tile)] = QPixmap::fromImage(fitted);
    // Only this tile's frame is repainted; the caption is not.
    viewport()->update(frameRect(tile));
}

bool TileArea::hasPicture(int tile) const {
    return tile >= 0 && tile < tileCount() && !m_pictures[std::size_t(tile)].isNull();
}

QRect TileArea::frameRect(int tile) const {
    // at() throws for an index outside the laid-out tiles.
    const TileLayout::Tile& t = m_layout.tiles.at(std::size_t(tile));
    return QRect(t.left, t.top - scrollPosition(), TileLayout::TileSize, TileLayout::TileSize);
}

QRect TileArea::captionRect(int tile) const {
    const TileLayout::Tile& t = m_layout.tiles.at(std::size_t(tile));
    const int width = m_captionWidths[std::size_t(tile)];
    // The caption is centred horizontally on the tile. A 60-wide caption under a 100-wide tile
    // starts 20 pixels in.
    return QRect(t.left + (TileLayout::TileSize - width) / 2,
                 t.top + TileLayout::CaptionTop - scrollPosition(), width,
                 QFontMetrics(font()).height());
}

int TileArea::tileAt(QPoint at) const {
    const int y = at.y() + scrollPosition();
    // Tiles are laid out top to bottom: look only at those whose rows can hold the point.
    const auto first = std::lower_bound(
        m_layout.tiles.begin(), m_layout.tiles.end(), y - TileLayout::CaptionTop - 40,
        [](const TileLayout::Tile& t, int top) { return t.top < top; });
    for (auto it = first; it != m_layout.tiles.end() && it->top <= y; ++it) {
        const int tile = int(it - m_layout.tiles.begin());
        // The picture area is the inside of the frame, so a point on the frame line itself hits
        // only if it is in the caption.
        const QRect picture = frameRect(tile).adjusted(1, 1, -1, -1);
        if (picture.contains(at) || captionRect(tile).contains(at)) return tile;
    }
    return -1;
}

int TileArea::scrollPosition() const {
    return verticalScrollBar()->value();
}

void TileArea::scrollTo(int position) {
    verticalScrollBar()->setValue(position);
}

void TileArea::scrollBy(int delta) {
    scrollTo(scrollPosition() + delta);
}

int TileArea::scrollRange() const {
    return verticalScrollBar()->maximum();
}

int TileArea::clientHeight() const {
    return viewport()->height();
}

void TileArea::setBand(std::optional<QRect> band) {
    m_band = band;
    viewport()->update();
}

void TileArea::updateScrollRange() {
    const int height = viewport()->height();
    // Content no taller than the viewport gives no scrolling. For example, 1500 of content in a
    // 400 viewport gives a range of 0 to 1100 and a page step of 400. The page step stays at least
    // 1 for a zero-height viewport.
    verticalScrollBar()->setRange(0, std::max(0, m_layout.contentHeight - height));
    verticalScrollBar()->setPageStep(std::max(1, height));
}

void TileArea::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const int offset = scrollPosition();
    const QRect dirty = event->rect();
    const QPalette& pal = palette();

    painter.setFont(headingFont());
    painter.setPen(pal.color(QPalette::Text));
    const int width = viewport()->width();
    const int headingH = headingHeight();
    for (std::size_t i = 0; i < m_layout.headings.size(); ++i) {
        const TileLayout::Heading& h = m_layout.headings[i];
        const int top = h.top - offset;
        // A heading is skipped when it starts below the dirty rect or its rule lies above it.
        if (top > dirty.bottom() || h.ruleTop - offset < dirty.top() - 1) continue;
        painter.drawText(QRect(TileLayout::Margin, top, width, headingH),
                         Qt::AlignLeft | Qt::AlignTop, m_headings[i]);
        painter.fillRect(
            QRect(TileLayout::Margin, h.ruleTop - offset, width - 2 * TileLayout::Margin, 1),
            pal.color(QPalette::Text));
    }

    painter.setFont(font());
    // Tiles starting up to a caption's reach above the dirty top are included, as their captions
    // can extend into it.
    const int reach = TileLayout::CaptionTop + QFontMetrics(font()).height();
    const auto first =
        std::lower_bound(m_layout.tiles.begin(), m_layout.tiles.end(), dirty.top() + offset - reach,
                         [](const TileLayout::Tile& t, int top) { return t.top < top; });
    for (auto it = first; it != m_layout.tiles.end() && it->top - offset <= dirty.bottom(); ++it)
        paintTile(painter, int(it - m_layout.tiles.begin()), offset);

    if (m_band) {
        const QColor highlight = pal.color(QPalette::Highlight);
        painter.setPen(highlight);
        painter.setBrush(QBrush(highlight, Qt::DiagCrossPattern));
        // The band is stored in content coordinates, so it is moved by the scroll offset. It is
        // shrunk by one pixel because drawRect's outline extends one pixel past the rect's width
        // and height.
        painter.drawRect(m_band->translated(0, -offset).adjusted(0, 0, -1, -1));
    }
}

void TileArea::paintTile(QPainter& painter, int tile, int offset) {
    const QPalette& pal = palette();
    const bool selected = m_selection && m_selection->isSelected(tile);
    const TileLayout::Tile& t = m_layout.tiles[std::size_t(tile)];
    const QRect frame(t.left, t.top - offset, TileLayout::TileSize, TileLayout::TileSize);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Shadow));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));

    const QPixmap& picture = m_pictures[std::size_t(tile)];
    if (!picture.isNull()) {
        const QRect box(frame.left() + 1, frame.top() + 1, PictureSize, PictureSize);
        // Centring uses the device-independent size, so pixmaps with a device pixel ratio above 1
        // are placed by their logical size.
        const QSize size = picture.deviceIndependentSize().toSize();
        painter.drawPixmap(QRect(box.left() + (box.width() - size.width()) / 2,
                                 box.top() + (box.height() - size.height()) / 2, size.width(),
                                 size.height()),
                           picture);
    }

    const QRect caption = captionRect(tile);
    if (selected) {
        painter.fillRect(caption, pal.color(QPalette::Highlight));
        painter.setPen(pal.color(QPalette::HighlightedText));
    } else {
        painter.setPen(pal.color(QPalette::Text));
    }
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop, m_captions[std::size_t(tile)]);
}

void TileArea::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    NoFileLbl->setGeometry(viewport()->rect());
    guarded([this] {
        // With an input attached, the main window's FilesBoxResize does the relayout. Without one,
        // the area relays itself out.
        if (m_input)
            m_input->FilesBoxResize();
        else
            relayout();
    });
}

void TileArea::mousePressEvent(QMouseEvent* event) {
    event->accept();
    const QPoint at = event->position().toPoint();
    const int tile = tileAt(at);
    // The target is recorded even with no input attached, so later moves and releases route
    // consistently.
    m_pressTarget = tile;
    if (!m_input) return;
    guarded([&] {
        if (tile >= 0)
            m_input->TileMouseDown(tile, event->button(), event->modifiers(), at);
        else
            m_input->FilesBoxMouseDown(event->button(), at);
    });
}

void TileArea::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    const QPoint at = event->position().toPoint();
    if (!m_input) return;
    guarded([&] {
        // With no button held, the move only reports where the pointer rests. That is a tile, or
        // -1 over the area.
        if (event->buttons() == Qt::NoButton) {
            m_input->PointerOver(tileAt(at));
            return;
        }
        // While a button is held, moves go to the press target even after the pointer leaves that
        // tile. A target of -2 sends nothing.
        if (m_pressTarget >= 0)
            m_input->TileMouseMove(m_pressTarget, at);
        else if (m_pressTarget == -1)
            m_input->FilesBoxMouseMove(at, event->modifiers());
    });
}

void TileArea::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const int target = m_pressTarget;
    // The target is cleared only once every button is up. Releasing one of two held buttons keeps
    // it.
    if (event->buttons() == Qt::NoButton) m_pressTarget = -2;
    if (!m_input) return;
    guarded([&] {
        if (target >= 0)
            m_input->TileMouseUp(target);
        else if (target == -1)
            m_input->FilesBoxMouseUp(event->button());
    });
}

// Qt delivers the second press of a double click here instead of to mousePressEvent. A left double
// click on a tile opens it, and any other double press is handled as an ordinary press.
void TileArea::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    const QPoint at = event->position().toPoint();
    const int tile = tileAt(at);
    m_pressTarget = tile;
    if (!m_input) return;
    guarded([&] {
        if (tile >= 0 && event->button() == Qt::LeftButton)
            m_input->TileDblClick(tile);
        else if (tile >= 0)
            m_input->TileMouseDown(tile, event->button(), event->modifiers(), at);
        else
            m_input->FilesBoxMouseDown(event->button(), at);
    });
}

void TileArea::wheelEvent(QWheelEvent* event) {
    event->accept();
    // A wheel notch is 120 units and turning down gives a negative y, so -240 becomes 2 steps
    // down. A delta under 120, such as 60, divides to 0 and is ignored.
    const int steps = -event->angleDelta().y() / 120;
    if (steps == 0 || !m_input) return;
    guarded([&] { m_input->FilesBoxMouseWheel(steps); });
}

void TileArea::contextMenuEvent(QContextMenuEvent* event) {
    // The popup menus open from the right button's press, as the tiles are selected then.
    event->accept();
}

} // namespace tvx::manager
