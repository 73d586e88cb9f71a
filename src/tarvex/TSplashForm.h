#pragma once

#include <QWidget>

namespace tvx {

// The picture shown while the program starts: borderless, above other windows, centred on the
// primary screen.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);

    // Shows the window and lets it paint before the caller goes on with its work.
    void showAndPaint();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

} // namespace tvx
