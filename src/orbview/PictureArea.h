#pragma once

#include <QImage>
#include <QWidget>

namespace tvx {

// The player's picture area: shows the picture composed off screen, copied in one piece, so the
// two animations never flicker. Between pictures it keeps showing the last one.
class PictureArea : public QWidget {
    Q_OBJECT
public:
    explicit PictureArea(QWidget* parent = nullptr);

    void present(QImage picture);
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

} // namespace tvx
