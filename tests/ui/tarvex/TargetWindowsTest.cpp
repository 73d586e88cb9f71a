// The camera window's target frame, preview popup and notice window: the frame's place, shape and
// colour as the camera shows and hides it; the notice window's place, size, timer, cross and keys;
// the popup's conditions, its timers and the pointer on it, its words in both camera modes, and
// its fade. The settings go to a real store in a scratch directory.

#include "appshell/Prompts.h"
#include "capture/CaptureEngine.h"
#include "tarvex/TBalloonForm.h"
#include "tarvex/TCaptureRectForm.h"
#include "tarvex/TMainForm.h"
#include "tarvex/TPopupForm.h"
#include "tarvex/TarvexApplication.h"

#include "core/settings/RegFileStore.h"
#include "widgets/ClickLabel.h"
#include "widgets/PictureBox.h"
#include "widgets/TBOADisplay.h"

#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tvx;

namespace {

class SilentPrompts : public Prompts {
public:
    void message(const QString& text, Icon) override { shown << text; }
    Answer question(const QString& text, Icon) override {
        shown << text;
        return Answer::No;
    }
    QStringList shown;
};

std::string withSlash(const QString& path) {
    return (path + QLatin1Char('/')).toStdString();
}

QImage resourcePicture(int id) {
    return QImage(QStringLiteral(":/tarvex/%1.png").arg(id)).convertToFormat(QImage::Format_RGB32);
}

void enter(QWidget* widget) {
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TargetWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SilentPrompts> m_prompts;
    std::unique_ptr<RegFileStore> m_store;
    std::unique_ptr<CaptureEngine> m_engine;
    std::unique_ptr<TMainForm> m_form;

    TMainForm& makeForm(bool newShell, const std::function<void(RegistryKey&)>& values = {}) {
        m_form.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<RegFileStore>(
            m_dir->filePath(QStringLiteral("config/Tvx3.reg")).toStdString(),
            m_dir->filePath(QStringLiteral("config/tvx3.desktop")).toStdString());
        if (values && !m_store->writeKey(values)) qFatal("the settings store took no values");
        QDir(m_dir->path()).mkpath(QStringLiteral("bin"));
        QDir(m_dir->path()).mkpath(QStringLiteral("cache"));
        TMainForm::Environment env;
        env.prompts = m_prompts.get();
        env.store = m_store.get();
        env.engine = m_engine.get();
        env.programDirectory = withSlash(m_dir->filePath(QStringLiteral("bin")));
        env.tempDir = withSlash(m_dir->filePath(QStringLiteral("cache")));
        env.newShell = newShell;
        // A notification area that shows its own messages is there only with the new shell.
        env.trayAvailable = [newShell] { return newShell; };
        m_form = std::make_unique<TMainForm>(env);
        return *m_form;
    }

    // A small video beside the test, as the camera keeps its last one.
    QString videoFile() {
        const QString path = m_dir->filePath(QStringLiteral("last.boa"));
        QFile::remove(path);
        if (!QFile::copy(QStringLiteral(TVX_TEST_DATA "/../../assets/boa/save_video.boa"), path))
            qFatal("no video to copy");
        return path;
    }

private slots:
    void init() {
        m_prompts = std::make_unique<SilentPrompts>();
        m_engine = std::make_unique<CaptureEngine>();
    }
    void cleanup() {
        m_form.reset();
        m_engine.reset();
        m_store.reset();
        m_dir.reset();
    }

    void frameSurroundsTheRectangleInItsColour() {
        TMainForm& form = makeForm(true, [](RegistryKey& key) {
            key.setValue("FlashCaptureRect", RegistryValue::dword(0));
            key.setValue("CaptureRectColor", RegistryValue::dword(0x0000FF00));
        });
        TCaptureRectForm* frame = form.CaptureRectForm;
        QVERIFY(!frame->isVisible());
        form.RectangleButtonClick(2);
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->geometry(), QRect(98, 96, 104, 106));
        const FrameLayout layout = TargetFrameLayout(form.state(), {}, {0, 0, 800, 800});
        QCOMPARE(frame->mask(), FrameRegion(layout, frame->markerRegion()));
        QVERIFY(!frame->mask().contains(QPoint(2, 4)));
        QVERIFY(frame->mask().contains(QPoint(1, 4)));
        // A frame that does not flash keeps CaptureRectColor through its refreshes.
        frame->RefTimTimer();
        QCOMPARE(frame->color(), QColor(0, 255, 0));
        form.state().Settings.CaptureRectColor = 0x00FF0000; // blue, from the options dialog
        frame->applyColor();
        frame->RefTimTimer();
        QCOMPARE(frame->color(), QColor(0, 0, 255));
        // A flashing one changes its colour at the refreshes.
        form.state().Settings.FlashCaptureRect = true;
        QSet<QRgb> colours;
        for (int i = 0; i < 4; ++i) {
            frame->RefTimTimer();
            colours.insert(frame->color().rgb());
        }
        QVERIFY(colours.size() > 1);

        // The around-mouse frame carries the marker, made of the picture's pixels that are not
        // purple.
        form.RectangleButtonClick(4);
        const QImage marker = resourcePicture(4001);
        QCOMPARE(frame->marker().convertToFormat(QImage::Format_RGB32), marker);
        int shown = 0;
        for (int y = 0; y < marker.height(); ++y)
            for (int x = 0; x < marker.width(); ++x) {
                const bool purple = marker.pixel(x, y) == qRgb(128, 0, 128);
                QCOMPARE(frame->markerRegion().contains(QPoint(x, y)), !purple);
                shown += purple ? 0 : 1;
            }
        QVERIFY(shown > 20);
        QVERIFY(frame->mask().contains(QPoint(50, 50))); // the arrow's tip at w div 2, h div 2

        form.RectangleButtonClick(1);
        QVERIFY(!frame->isVisible());
    }

    void noticeWindowWithoutTheShellsMessages() {
        TMainForm& form = makeForm(false);
        TBalloonForm* balloon = form.BalloonForm;
        form.RectangleButtonClick(2);
        QVERIFY(balloon->isVisible());
        QCOMPARE(balloon->TitleLbl->text(), QStringLiteral("Rectangle Bounds"));
        QCOMPARE(balloon->TextLbl->text(),
                 QStringLiteral("Left: 100\nTop: 100\nWidth: 100\nHeight: 100\nResize/Move "
                                "rectangle by dragging mouse\nor use arrow keys, ctrl key, and "
                                "shift key."));
        const QSize size(balloon->TextLbl->width() + 16, balloon->TextLbl->height() + 40);
        QCOMPARE(balloon->size(), size);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(balloon->pos(), area.bottomRight() + QPoint(1, 1) -
                                     QPoint(size.width(), size.height()) - QPoint(10, 10));
        // Rounded corners: the corner pixel is cut away, the edges' middles are not.
        QVERIFY(!balloon->mask().contains(QPoint(0, 0)));
        QVERIFY(!balloon->mask().contains(QPoint(size.width() - 1, size.height() - 1)));
        QVERIFY(balloon->mask().contains(QPoint(size.width() / 2, 0)));
        QVERIFY(balloon->mask().contains(QPoint(0, size.height() / 2)));
        // The cross keeps its place at the right edge.
        QCOMPARE(balloon->CloseBtn->x(), size.width() - 21);
        QVERIFY(balloon->HideTimer->isActive());
        QCOMPARE(balloon->HideTimer->interval(), 10000);

        // Keys pressed on the notice move the target as on the frame; the new notice gets the
        // full 10 seconds again.
        // (A coarse timer of 10 seconds may be half a second off.)
        QTest::qWait(1500);
        QVERIFY(balloon->HideTimer->remainingTime() < 9000);
        QTest::keyClick(balloon, Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(form.state().Settings.CaptureRect, (Rect{90, 100, 190, 200}));
        QVERIFY(balloon->TextLbl->text().startsWith(QStringLiteral("Left: 90\n")));
        QVERIFY(balloon->HideTimer->remainingTime() > 9000);
        QCOMPARE(form.CaptureRectForm->geometry(), QRect(88, 96, 104, 106));

        // The other targets' notices.
        form.RectangleButtonClick(3);
        QCOMPARE(balloon->TitleLbl->text(), QStringLiteral("Target Control"));
        QCOMPARE(balloon->TextLbl->text(),
                 QStringLiteral("X: 150\nY: 150\nMove circle by dragging mouse\nor use arrow keys "
                                "and ctrl key."));
        QTest::keyClick(balloon, Qt::Key_Up);
        QVERIFY(balloon->TextLbl->text().startsWith(QStringLiteral("X: 150\nY: 149\n")));
        form.RectangleButtonClick(4);
        QCOMPARE(balloon->TitleLbl->text(), QStringLiteral("Rectangle Size"));
        QTest::keyClick(balloon, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(balloon->TextLbl->text(),
                 QStringLiteral("Width: 110\nHeight: 100\nResize/Move rectangle by dragging "
                                "mouse\nor use arrow keys and ctrl key."));

        // The cross closes it; so does choosing the desktop.
        QTest::mouseClick(balloon->CloseBtn, Qt::LeftButton);
        QVERIFY(!balloon->isVisible());
        form.RectangleButtonClick(2);
        QVERIFY(balloon->isVisible());
        form.RectangleButtonClick(1);
        QVERIFY(!balloon->isVisible());
        QVERIFY(!form.CaptureRectForm->isVisible());
    }

    void noticeWithTheShellsMessagesLeavesTheWindowAlone() {
        TMainForm& form = makeForm(true);
        form.RectangleButtonClick(2);
        QVERIFY(form.CaptureRectForm->isVisible());
        QVERIFY(!form.BalloonForm->isVisible());
    }

    void previewOfAPhoto() {
        TMainForm& form = makeForm(true);
        TPopupForm* popup = form.PopupForm;
        QImage photo(40, 30, QImage::Format_RGB32);
        photo.fill(Qt::yellow);
        form.DisplayPhoto->SetPicture(photo);

        // Never while the camera window shows, nor while a capture runs.
        form.show();
        popup->ShowPreview(false);
        QVERIFY(!popup->isVisible());
        form.hide();
        form.state().Busy = true;
        popup->ShowPreview(false);
        QVERIFY(!popup->isVisible());
        form.state().Busy = false;

        QCursor::setPos(700, 700);
        popup->ShowPreview(false);
        QVERIFY(popup->isVisible());
        // Near the bottom right corner: to the left of and above the pointer.
        QCOMPARE(popup->geometry(), QRect(572, 592, 128, 108));
        QCOMPARE(popup->DisplayImage->Picture(), photo);
        QVERIFY(popup->DisplayImage->isVisible());
        QVERIFY(!popup->VideoDisplay->isVisible());
        QVERIFY(popup->CopyBtn->isEnabled());
        QVERIFY(popup->HideTimer->isActive());
        QCOMPARE(popup->HideTimer->interval(), 1000);

        // The pointer on it keeps it; leaving, it goes one interval later.
        enter(popup);
        QVERIFY(!popup->HideTimer->isActive());
        QTest::qWait(1200);
        QVERIFY(popup->isVisible());
        // The words light up under the pointer and go dark when it leaves.
        enter(popup->CopyBtn);
        QCOMPARE(popup->CopyImg->Picture().convertToFormat(QImage::Format_RGB32),
                 resourcePicture(2003));
        leave(popup->CopyBtn);
        QVERIFY(popup->CopyImg->Picture().isNull());
        leave(popup);
        QVERIFY(popup->HideTimer->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!popup->isVisible(), 2000);

        // Hovering the tray icon: a second's delay, cancelled when the pointer leaves first.
        form.TrayIconMouseEnter();
        QVERIFY(popup->PopupTimer->isActive());
        QVERIFY(!popup->isVisible());
        form.TrayIconMouseExit();
        QVERIFY(!popup->PopupTimer->isActive());
        form.TrayIconMouseEnter();
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), 2000);
        QVERIFY(!popup->PopupTimer->isActive());

        // Camera shows the camera window and takes the popup away.
        QTest::mouseClick(popup->CameraBtn, Qt::LeftButton);
        QVERIFY(!popup->isVisible());
        QVERIFY(form.isVisible());
    }

    void previewOfAVideo() {
        TMainForm& form = makeForm(true);
        TPopupForm* popup = form.PopupForm;
        form.VideoBtnClick();
        const QString video = videoFile();
        form.VideoDisplay->SetFileName(video);
        popup->ShowPreview(false);
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->VideoDisplay->FileName(), video);
        QVERIFY(popup->VideoDisplay->isVisible());
        QVERIFY(popup->VideoDisplay->Activate());
        QVERIFY(!popup->DisplayImage->isVisible());
        // Copy neither lights up nor acts for a video; Save does light up.
        QVERIFY(!popup->CopyBtn->isEnabled());
        enter(popup->CopyBtn);
        QVERIFY(popup->CopyImg->Picture().isNull());
        enter(popup->SaveBtn);
        QCOMPARE(popup->SaveImg->Picture().convertToFormat(QImage::Format_RGB32),
                 resourcePicture(2002));
        popup->hideNow();
        QVERIFY(!popup->VideoDisplay->Activate());

        // A video deleted since (by the files manager, say): the popup shows, empty, no error.
        QFile::remove(video);
        popup->ShowPreview(false);
        QVERIFY(popup->isVisible());
        QVERIFY(popup->VideoDisplay->FileName().isEmpty());
        QVERIFY(m_prompts->shown.isEmpty());
    }

    void fadesWhereACompositorShowsIt() {
        TMainForm& form = makeForm(true);
        QImage photo(4, 3, QImage::Format_RGB32);
        photo.fill(Qt::red);
        form.DisplayPhoto->SetPicture(photo);
        TPopupForm popup(form, true, [] { return true; });
        popup.ShowPreview(false);
        QVERIFY(popup.isVisible());
        QVERIFY(popup.windowOpacity() < 0.5);
        // The time to stay counts from the end of the fade.
        QVERIFY(!popup.HideTimer->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(popup.windowOpacity(), 1.0, 1000);
        QVERIFY(popup.HideTimer->isActive());
        popup.HideTimerTimer();
        QVERIFY(popup.isVisible());
        QTest::qWait(200);
        QVERIFY(popup.windowOpacity() < 1.0);
        // Caught by the pointer while it fades out, it stays.
        enter(&popup);
        QCOMPARE(popup.windowOpacity(), 1.0);
        QTest::qWait(600);
        QVERIFY(popup.isVisible());
        leave(&popup);
        QTRY_VERIFY_WITH_TIMEOUT(!popup.isVisible(), 2500);
        QCOMPARE(popup.windowOpacity(), 1.0);
    }

    void withoutTheNewShellThePopupStaysLonger() {
        TMainForm& form = makeForm(false);
        QCOMPARE(form.PopupForm->HideTimer->interval(), 2000);
    }

    void aroundMouseFrameComesBackAfterACancelledTiming() {
        TMainForm& form = makeForm(true, [](RegistryKey& key) {
            key.setValue("AutoSavePriod", RegistryValue::dword(1));
            key.setValue("AutoSaveNumber", RegistryValue::dword(1));
            key.setValue("StartMinimized", RegistryValue::dword(0));
            key.setValue("HideDelay", RegistryValue::dword(100));
            key.setValue("DrawCursorPhoto", RegistryValue::dword(0));
            key.setValue("PhotoTimer", RegistryValue::dword(5000));
        });
        form.RectangleButtonClick(4);
        QVERIFY(form.CaptureRectForm->isVisible());
        form.ShutButtonClick(ShutterSender::Button);
        QVERIFY(form.state().Busy);
        QVERIFY(!form.CaptureRectForm->isVisible());
        form.ShowHide1Click(); // "Cancel Timing"
        QVERIFY(!form.state().Busy);
        QVERIFY(form.CaptureRectForm->isVisible());
    }
};

int main(int argc, char** argv) {
    tvx::TarvexApplication app(argc, argv);
    TargetWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TargetWindowsTest.moc"
