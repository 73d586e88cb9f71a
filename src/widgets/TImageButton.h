#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

class QShortcut;

namespace tvx {

enum class TTransparentMode { tmAuto, tmFixed };

// A button drawn from up to six bitmaps and shaped to them. Its rest look is UpBitmap, the
// pointer over it shows OverBitmap, a press DownBitmap (a look whose bitmap is empty shows the
// rest look); NoneBitmap lies under every look and DisabledBitmap and FocusedBitmap over it.
// Buttons of one parent that share a GroupIndex behave as a group: one of them stays down.
class TImageButton : public QWidget {
    Q_OBJECT
public:
    enum class Look { None = 0, Over = 1, Down = 2, Up = 3 };

    explicit TImageButton(QWidget* parent = nullptr);

    const QImage& DownBitmap() const { return m_down; }
    void SetDownBitmap(const QImage& bitmap);
    const QImage& UpBitmap() const { return m_up; }
    void SetUpBitmap(const QImage& bitmap);
    const QImage& NoneBitmap() const { return m_none; }
    void SetNoneBitmap(const QImage& bitmap);
    const QImage& OverBitmap() const { return m_over; }
    void SetOverBitmap(const QImage& bitmap);
    const QImage& DisabledBitmap() const { return m_disabled; }
    void SetDisabledBitmap(const QImage& bitmap);
    const QImage& FocusedBitmap() const { return m_focused; }
    void SetFocusedBitmap(const QImage& bitmap);

    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int index);
    bool Down() const { return m_isDown; }
    void SetDown(bool down);
    bool AllowAllUp() const { return m_allowAllUp; }
    void SetAllowAllUp(bool allow);
    TTransparentMode TransparentMode() const { return m_transparentMode; }
    void SetTransparentMode(TTransparentMode mode);
    QColor TransparentColor() const { return m_transparentColor; }
    void SetTransparentColor(QColor colour);
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int result) { m_modalResult = result; }
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool on);
    bool Default() const { return m_default; }
    void SetDefault(bool on);
    QString Homepage() const;

    Look look() const { return m_look; }
    // The picture as last composed, before it is drawn keyed on the control.
    const QImage& composed() const { return m_composed; }

    // Presses the button as a click would: group rules, focus, then clicked().
    void Click();

signals:
    void clicked();
    void mouseEntered();
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setLook(Look look);
    void redraw();
    void announce();
    void buttonPressed(int groupIndex, TImageButton* sender);
    bool canTakeFocus() const;
    void updateShortcuts();

    QImage m_down, m_up, m_none, m_over, m_disabled, m_focused;
    QImage m_composed; // the looks laid over each other on the transparent colour
    QImage m_shown;    // the same with the transparent colour keyed out
    int m_groupIndex = 0;
    bool m_isDown = false;
    bool m_allowAllUp = false;
    TTransparentMode m_transparentMode = TTransparentMode::tmAuto;
    QColor m_transparentColor;
    int m_modalResult = 0;
    bool m_cancel = false;
    bool m_default = false;
    Look m_look = Look::None;
    int m_regionLook = 10; // matches no look: the next drawing computes the region
    bool m_inside = false;
    QPointer<QShortcut> m_enterShortcut;
    QPointer<QShortcut> m_escapeShortcut;
};

} // namespace tvx
