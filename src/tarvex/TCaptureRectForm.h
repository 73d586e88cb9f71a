#pragma once

#include "capture/TargetFrame.h"

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QWidget>

class QTimer;

namespace tvx {

class CaptureEngine;
class SettingsStore;

// The target frame window: a borderless window that stays on top, cut down to a thin frame
// around the capture target (with a band on top, the ring around the control point or the marker
// of the around-mouse area), flashing in random colours or in CaptureRectColor. The user drags
// its edges, corners and band, or moves and resizes the target with the arrow keys; Esc cancels
// a running save. While a capture runs it frames the grabbed area from outside, so it is never in
// the pictures. The arithmetic is TargetFrameLayout and TargetFrameEditor; this window applies it.
class TCaptureRectForm : public QWidget {
    Q_OBJECT
public:
    TCaptureRectForm(CaptureState& state, CaptureEngine& engine, const SettingsStore& store,
                     QWidget* parent = nullptr);
    ~TCaptureRectForm() override;

    // Shows the window framing the target at once (or brings it forward when it shows already),
    // with the keyboard focus so that the arrow keys reach it.
    void showFrame();
    // The refresh: every 100 ms while shown, and on demand when a capture starts.
    void RefTimTimer();
    // The arrow keys; also given the keys pressed on the notice window.
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // The colour of a frame that does not flash follows CaptureRectColor at once.
    void applyColor();

    // The drawn marker and the region made of its pixels that are not purple.
    const QImage& marker() const { return m_marker; }
    const QRegion& markerRegion() const { return m_markerRegion; }
    QColor color() const { return m_color; }
    TargetFrameEditor& editor() { return m_editor; }

signals:
    // A drag or a key changed the target: the camera window shows the notice with its values.
    void edited(FrameEdit edit);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FormCreate(const SettingsStore& store);
    Rect controlRect();

    CaptureState& m_state;
    CaptureEngine& m_engine;
    TargetFrameEditor m_editor;
    QTimer* RefTim;
    QImage m_marker;
    QRegion m_markerRegion;
    QColor m_color = Qt::red;
    FrameLayout m_layout;
};

// The window region of a frame: the frame around the hole, the ring, the marker's pixels.
QRegion FrameRegion(const FrameLayout& layout, const QRegion& marker);

} // namespace tvx
