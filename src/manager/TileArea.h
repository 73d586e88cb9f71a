#pragma once

#include "TileLayout.h"

#include <QAbstractScrollArea>
#include <QPixmap>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class QLabel;

namespace tvx::manager {

class TileSelection;

// What the tile area's input means; the main window answers it.
class TileAreaInput {
public:
    virtual ~TileAreaInput() = default;
    // On a tile's picture or time caption. `at` is in the area's client coordinates.
    virtual void TileMouseDown(int tile, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                               QPoint at) = 0;
    virtual void TileMouseMove(int tile, QPoint at) = 0;
    virtual void TileMouseUp(int tile) = 0;
    virtual void TileDblClick(int tile) = 0;
    // On the area outside the tiles.
    virtual void FilesBoxMouseDown(Qt::MouseButton button, QPoint at) = 0;
    virtual void FilesBoxMouseMove(QPoint at, Qt::KeyboardModifiers modifiers) = 0;
    virtual void FilesBoxMouseUp(Qt::MouseButton button) = 0;
    // Wheel steps: positive down.
    virtual void FilesBoxMouseWheel(int steps) = 0;
    virtual void FilesBoxResize() = 0;
    // The pointer rests over a tile, or over the area outside the tiles (-1), with no button.
    virtual void PointerOver(int tile) = 0;
};

// The tile area (FilesBox): the day headings with their rules, and per file a 100 x 100 frame
// with its picture and its time caption, all painted by this one widget. One widget paints a
// thousand tiles in the time a thousand child widgets would take to move, so a resize only lays
// the places out again and repaints what is visible. Scrolls vertically only.
class TileArea : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TileArea(QWidget* parent = nullptr);

    void setInput(TileAreaInput* input) { m_input = input; }
    void setSelection(const TileSelection* selection) { m_selection = selection; }

    // New tiles for these files (newest first), without pictures yet; scrolled to the top.
    void setFiles(const std::vector<std::string>& fileNames);
    // Lays the tiles out again for the area's width (FilesBoxResize's work); scrolled to the top.
    void relayout();

    int tileCount() const { return int(m_captions.size()); }
    // A tile's picture: shown centred, a larger one scaled down to fit 98 x 98.
    void setPicture(int tile, const QImage& picture);
    bool hasPicture(int tile) const;

    const TileLayout& layout() const { return m_layout; }
    int headingHeight() const;
    // The day headings' captions, in order.
    const std::vector<QString>& headingCaptions() const { return m_headings; }
    const QString& caption(int tile) const { return m_captions.at(std::size_t(tile)); }

    // The tile whose picture or caption lies under a point of the client area, else -1.
    int tileAt(QPoint at) const;
    // A tile's frame in client coordinates.
    QRect frameRect(int tile) const;
    QRect captionRect(int tile) const;

    int scrollPosition() const;
    void scrollTo(int position);
    void scrollBy(int delta);
    int scrollRange() const;
    int clientHeight() const;

    // The selection band in content coordinates (it scrolls with the tiles), or none.
    void setBand(std::optional<QRect> band);
    std::optional<QRect> band() const { return m_band; }

    // "(no files)", shown when the directory shows no file.
    QLabel* NoFileLbl = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void updateScrollRange();
    void paintTile(QPainter& painter, int tile, int offset);
    QFont headingFont() const;

    TileAreaInput* m_input = nullptr;
    const TileSelection* m_selection = nullptr;
    std::vector<std::string> m_fileNames;
    std::vector<QString> m_captions;
    std::vector<int> m_captionWidths;
    std::vector<QString> m_headings;
    std::vector<QPixmap> m_pictures;
    TileLayout m_layout;
    std::optional<QRect> m_band;
    // Where the pressed button went: a tile, the area (-1), or nowhere (-2).
    int m_pressTarget = -2;
};

} // namespace tvx::manager
