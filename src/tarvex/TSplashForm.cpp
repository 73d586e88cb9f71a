#include "TSplashForm.h"

#include "appshell/ExceptionEdge.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace tvx {

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(QStringLiteral(":/tarvex/splash.png")) {
    setWindowTitle(QStringLiteral("Tarvex"));
    setFixedSize(400, 300);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TSplashForm::showAndPaint() {
    show();
    // Until the window system has put it on the screen (at most half a second), so that the
    // picture shows while the camera window is being made.
    const QDeadlineTimer deadline(500);
    while (!deadline.hasExpired() && !(windowHandle() && windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSplashForm::paintEvent(QPaintEvent*) {
    guarded([&] {
        QPainter painter(this);
        painter.drawImage(rect(), m_picture);
    });
}

} // namespace tvx
