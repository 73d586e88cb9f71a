#pragma once

#include <QImage>
#include <QWidget>

namespace tvx {

// A picture on a window: drawn at its own size or fitted (stretch, proportional, center), and with
// Transparent on, the colour of its bottom-left pixel lets the window show through. Used for the
// photo display, the target dial and the pressed look of the scale label.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    const QImage& Picture() const { return m_picture; }
    // An empty picture (width 0) shows nothing.
    void SetPicture(const QImage& picture);
    bool Center() const { return m_center; }
    void SetCenter(bool on);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool on);
    bool Proportional() const { return m_proportional; }
    void SetProportional(bool on);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool on);

    // The rectangle of the client area the picture is drawn into.
    QRect placement() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Called after every change of the picture or of a placement switch.
    virtual void pictureChanged();
    // The picture as it is drawn: keyed out when Transparent is on.
    const QImage& drawnPicture() const { return m_drawn; }

private:
    // The drawn picture at the given size, scaled smoothly (kept until the picture changes).
    const QImage& fittedPicture(const QSize& size);

    QImage m_picture;
    QImage m_drawn;
    QImage m_fitted;
    bool m_center = false;
    bool m_stretch = false;
    bool m_proportional = false;
    bool m_transparent = false;
};

} // namespace tvx
