#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace tvx {

class ClickLabel;
class TCaptureRectForm;

// The notice window, for a notification area that shows no messages of its own: a yellow window
// with rounded corners in the bottom right corner of the work area, with an information mark, a
// bold title, the text and a cross that closes it; it closes by itself after 10 seconds. Arrow
// keys pressed on it move and size the target as on the target frame window.
class TBalloonForm : public QWidget {
    Q_OBJECT
public:
    explicit TBalloonForm(TCaptureRectForm& frame, QWidget* parent = nullptr);
    ~TBalloonForm() override;

    // Shows the title and text (lines broken by CR LF) for the full 10 seconds.
    void ShowNotice(const QString& title, const QString& text);
    void CloseBtnClick();
    void HideTimerTimer();

    QLabel* Img;
    QLabel* TitleLbl;
    QLabel* TextLbl;
    ClickLabel* CloseBtn;
    QTimer* HideTimer;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();

    TCaptureRectForm& m_frame;
};

} // namespace tvx
