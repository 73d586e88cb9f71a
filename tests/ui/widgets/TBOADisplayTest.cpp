/*
 * Plays test videos through TBOADisplay and checks what it does: which frame shows as ticks,
 * GoToFrame, activation and start or stop changes play out, the events it raises, auto sizing,
 * where and how the picture is painted, and how errors from opening or decoding are reported. Test
 * videos are written with TBOA into one temporary directory, mostly numbered videos whose frame k
 * is a flat colour with low byte k, so shownFrame reads the frame index back from pixel 0,0.
 * Errors raised while the timer plays reach the exception handler installed in main, which appends
 * them to handledErrors, and init empties that list before every test. The resource tests load the
 * compiled-in program resource 2001.
 */
#include "widgets/TBOADisplay.h"

#include "appshell/ProgramApplication.h"
#include "core/Error.h"
#include "core/io/FileStream.h"
#include "support/BoaContent.h"
#include "widgets/ResourceStream.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tvx;
using tvx::testing::BoaContent;

namespace {

// Errors that event handlers let out, as the program's handler receives them.
QStringList& handledErrors() {
    // A function-local static, so the handler installed in main and every test share one list for
    // the whole run.
    static QStringList errors;
    return errors;
}

// Frame k of a test video is one flat colour whose low byte is k, so the frame on show can be read
// back from any pixel.
constexpr std::uint32_t FrameColourBase = 0x406000;
std::uint32_t frameColour(int k) {
    // Frame 3 is 0x406003; the base's low byte is zero, so for k up to 255 the sum changes only
    // that byte.
    return FrameColourBase + std::uint32_t(k);
}

int shownFrame(const TBOADisplay& display) {
    // -1 stands for no picture at all.
    if (display.Picture().isEmpty()) return -1;
    // Subtracting the base turns 0x406003 back into 3.
    return int(display.Picture().rgb(0, 0) - FrameColourBase);
}

// The file takes its size from the first frame, so frames must not be empty: at(0) throws on an
// empty vector. The stream is set before OpenWrite, and CloseWrite runs while the FileStream is
// still in scope.
void writeVideo(const QString& path, const std::vector<Bitmap>& frames, std::int32_t interval) {
    FileStream file(path.toStdString(), FileStream::Mode::Create);
    TBOA boa;
    boa.SetWidth(std::uint16_t(frames.at(0).width()));
    boa.SetHeight(std::uint16_t(frames.at(0).height()));
    boa.SetInterval(interval);
    boa.SetTitle("test");
    boa.SetStream(&file);
    boa.OpenWrite();
    for (const Bitmap& frame : frames)
        boa.WriteFrame(frame);
    boa.CloseWrite();
}

void writeNumberedVideo(const QString& path, int count, std::int32_t interval, int width = 8,
                        int height = 4) {
    // Every frame has the same size and one flat colour, so any pixel of the shown picture names
    // its frame.
    std::vector<Bitmap> frames;
    for (int k = 0; k < count; ++k) {
        frames.emplace_back(width, height);
        frames.back().fillRgb(frameColour(k));
    }
    writeVideo(path, frames, interval);
}

void writeBytes(const QString& path, const std::vector<std::uint8_t>& bytes) {
    FileStream file(path.toStdString(), FileStream::Mode::Create);
    // Writes raw bytes, for damaged or foreign content that TBOA itself would not write.
    file.writeBuffer(bytes.data(), bytes.size());
}

QImage render(TBOADisplay& display) {
    // Grabs the widget as painted and converts to RGB32, so pixel() gives plain colours to
    // compare.
    return display.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

std::uint32_t rgbAt(const QImage& image, int x, int y) {
    // Drops the alpha byte so results compare with 0xRRGGBB constants.
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace

class TBOADisplayTest : public QObject {
    Q_OBJECT

private:
    // One directory for the whole run; each test names its own files in it and overwrites them
    // when rows repeat.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // Clears errors left by an earlier test so each count starts from zero.
    void init() { handledErrors().clear(); }

    void rangeAndRepetitions_data();
    void rangeAndRepetitions();
    void eventsFollowTheFrames();
    void intervalZeroShowsTheFirstFrameOnly();
    void autoSizeTakesTheAnimationSize();
    void frameRect_data();
    void frameRect();
    void paintedPlacement_data();
    void paintedPlacement();
    void transparency_data();
    void transparency();
    void openErrorsReachTheCaller_data();
    void openErrorsReachTheCaller();
    void damageWhilePlayingReachesTheProgramHandler_data();
    void damageWhilePlayingReachesTheProgramHandler();
    void savingAnimationResource();
    void resourceSelection();
    void destructorFiresNoEvent();
};

// A script of steps, each followed by the frame on show ("p" when the timer is off):
// t = a timer tick, a0/a1 = Activate false/true, gN = GoToFrame(N), sN = StartFrame N,
// eN = StopFrame N. The first entry is the frame shown once the file is set.
void TBOADisplayTest::rangeAndRepetitions_data() {
    // frames is the video length and start, stop and repetitions are set before the file; stop -1
    // plays to the end and repetitions 0 loops without end, as the first row shows, while
    // activateAtEnd is what Activate() answers after the script.
    QTest::addColumn<int>("frames");
    QTest::addColumn<uint>("start");
    QTest::addColumn<int>("stop");
    QTest::addColumn<uint>("repetitions");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("activateAtEnd");

    QTest::newRow("whole animation loops") << 4 << 0u << -1 << 0u << "t t t t t"
                                           << "0 1 2 3 0 1" << true;
    QTest::newRow("stop equal to start is a still frame") << 4 << 2u << 2 << 0u << "t t t"
                                                          << "2 2 2 2" << true;
    QTest::newRow("range restarts after the stop frame") << 6 << 1u << 3 << 0u << "t t t t"
                                                         << "1 2 3 1 2" << true;
    // From 0 the ticks show 1 2 0 1 2, the sixth finds both repetitions done and pauses on 2; a1
    // restarts at 0 and two more passes end paused on 2 again.
    QTest::newRow("two repetitions, then paused on the last frame, then twice more")
        << 3 << 0u << -1 << 2u << "t t t t t t a1 t t t t t t"
        << "0 1 2 0 1 2 2p 0 1 2 0 1 2 2p" << false;
    QTest::newRow("repetitions of a range") << 5 << 1u << 2 << 2u << "t t t t"
                                            << "1 2 1 2 2p" << false;
    // Start 9 in a 4-frame video is held at frame 3, which then repeats as a range of one.
    QTest::newRow("start beyond the last frame keeps the last frame")
        << 4 << 9u << -1 << 0u << "t t"
        << "3 3 3" << true;
    QTest::newRow("stop beyond the last frame plays to the end") << 3 << 0u << 7 << 0u << "t t t"
                                                                 << "0 1 2 0" << true;
    QTest::newRow("resume in the middle goes on from the frame on show")
        << 6 << 0u << -1 << 0u << "t t a0 a1 t"
        << "0 1 2 2p 2 3" << true;
    // Resuming while paused on stop frame 3 jumps back to start 0 instead of showing 3 again.
    QTest::newRow("resume on the stop frame restarts the range")
        << 6 << 0u << 3 << 0u << "t t t a0 a1"
        << "0 1 2 3 3p 0" << true;
    // g6 lies past stop 4 and g0 before start 2, and both show 2; g3 lies inside the range and
    // shows 3.
    QTest::newRow("go to a frame beyond the stop frame shows the start frame")
        << 8 << 2u << 4 << 0u << "g6 g3 g0"
        << "2 2 3 2" << true;
    QTest::newRow("go to the stop frame shows it, then the range starts again")
        << 8 << 2u << 4 << 0u << "g4 t t"
        << "2 4 2 3" << true;
    QTest::newRow("go to a frame plays a paused control") << 8 << 0u << -1 << 0u << "a0 g5 t"
                                                          << "0 0p 5 6" << true;
    QTest::newRow("go to a frame past the end shows the last frame") << 4 << 0u << -1 << 0u << "g10"
                                                                     << "0 3" << true;
    // With one repetition the fourth tick pauses on 2; after g1 the ticks show 2 0 1 2 before
    // pausing again, so passes are counted afresh from the jump.
    QTest::newRow("go to a frame resets the play count")
        << 3 << 0u << -1 << 1u << "t t t g1 t t t t t"
        << "0 1 2 2p 1 2 0 1 2 2p" << false;
    // s4 while frame 1 is on show moves the start past it, so 4 shows at once and the next tick
    // gives 5.
    QTest::newRow("start moved past the frame on show restarts") << 8 << 0u << -1 << 0u << "t s4 t"
                                                                 << "0 1 4 5" << true;
    QTest::newRow("start moved back goes on") << 8 << 0u << -1 << 0u << "t t s1 t"
                                              << "0 1 2 2 3" << true;
    QTest::newRow("stop moved before the frame on show restarts")
        << 8 << 0u << -1 << 0u << "t t t e1"
        << "0 1 2 3 0" << true;
    // While paused, s4 and e0 leave frame 1 on show and playback stays off.
    QTest::newRow("range changes while paused wait") << 8 << 0u << -1 << 0u << "t a0 s4 e0"
                                                     << "0 1 1p 1p 1p" << false;
}

void TBOADisplayTest::rangeAndRepetitions() {
    QFETCH(int, frames);
    QFETCH(uint, start);
    QFETCH(int, stop);
    QFETCH(uint, repetitions);
    QFETCH(QString, script);
    QFETCH(QString, shown);
    QFETCH(bool, activateAtEnd);

    const QString file = path("numbered.boa");
    // A long interval: the script ticks by hand, the real timer never fires meanwhile.
    writeNumberedVideo(file, frames, 100000);
    TBOADisplay display;
    // Range and repetitions are set before the file, so even the first frame shown already follows
    // them.
    display.SetStartFrame(start);
    display.SetStopFrame(stop);
    display.SetRepetitions(repetitions);
    display.SetFileName(file);

    auto state = [&] {
        // 'p' is appended whenever IsPlaying() is false.
        return QString::number(shownFrame(display)) + (display.IsPlaying() ? "" : "p");
    };
    QStringList seen{state()};
    for (const QString& step : script.split(' ', Qt::SkipEmptyParts)) {
        // The number after the letter; for 't' there is none, toUInt gives 0 and the tick ignores
        // it.
        const uint n = step.mid(1).toUInt();
        switch (step.at(0).toLatin1()) {
        case 't':
            display.NextFrame();
            break;
        case 'a':
            display.SetActivate(n != 0);
            break;
        case 'g':
            display.GoToFrame(n);
            break;
        case 's':
            display.SetStartFrame(n);
            break;
        case 'e':
            // StopFrame takes an int so that -1 can mean the end; script numbers are never
            // negative.
            display.SetStopFrame(int(n));
            break;
        default:
            QFAIL("unknown step");
        }
        seen << state();
    }
    QCOMPARE(seen.join(' '), shown);
    QCOMPARE(display.Activate(), activateAtEnd);
}

void TBOADisplayTest::eventsFollowTheFrames() {
    const QString file = path("events.boa");
    // Interval 20 is short, so the real timer completes the one repetition well within
    // QTRY_VERIFY's waiting time.
    writeNumberedVideo(file, 2, 20);
    TBOADisplay display;
    QStringList events;
    display.OnOpen = [&](TBOADisplay& sender) {
        events << QString("open %1x%2").arg(sender.AnimationWidth()).arg(sender.AnimationHeight());
    };
    display.OnClose = [&](TBOADisplay& sender) {
        events << QString("close %1").arg(sender.AnimationWidth());
    };
    // The new frame is already the picture when OnFrame runs.
    display.OnFrame = [&](TBOADisplay& sender) {
        events << QString("frame %1").arg(shownFrame(sender));
    };

    display.SetRepetitions(1);
    display.SetFileName(file);
    // SetFileName raises OnOpen and then OnFrame for the first frame before it returns.
    QCOMPARE(events.join(", "), QString("open 8x4, frame 0"));
    QVERIFY(display.IsPlaying());
    QCOMPARE(display.Interval(), 20);
    QCOMPARE(display.Title(), std::string("test"));

    // The real timer drives playback: frame 1, then the restart that finds the one repetition
    // done, reopens and pauses with frame 1 still on show.
    QTRY_VERIFY(!display.IsPlaying());
    // "close 0" shows that AnimationWidth already reads 0 when OnClose runs.
    QCOMPARE(events.join(", "), QString("open 8x4, frame 0, frame 1, close 0, open 8x4"));
    QCOMPARE(shownFrame(display), 1);
    QVERIFY(!display.Activate());

    events.clear();
    // Resized first so the background fill is checked over a known 20 x 20 area.
    display.resize(20, 20);
    display.SetColor(QColor(0x123456));
    // Clearing the file closes the video once more; with nothing open the whole control paints in
    // its colour.
    display.SetFileName(QString());
    QCOMPARE(events.join(", "), QString("close 0"));
    QVERIFY(!display.IsPlaying());
    QCOMPARE(display.AnimationWidth(), std::uint16_t(0));
    QCOMPARE(display.Interval(), 0);
    QVERIFY(display.Picture().isEmpty());
    const QImage image = render(display);
    QCOMPARE(rgbAt(image, 0, 0), 0x123456u);
    QCOMPARE(rgbAt(image, 19, 19), 0x123456u);
}

void TBOADisplayTest::intervalZeroShowsTheFirstFrameOnly() {
    const QString file = path("interval0.boa");
    writeNumberedVideo(file, 3, 0);
    TBOADisplay display;
    display.SetFileName(file);
    QVERIFY(!display.IsPlaying());
    // Long enough for any timer to have fired: frame 0 stays, and Activate stays true although
    // nothing plays.
    QTest::qWait(50);
    QCOMPARE(shownFrame(display), 0);
    QVERIFY(display.Activate());
}

void TBOADisplayTest::autoSizeTakesTheAnimationSize() {
    const QString file = path("autosize.boa");
    writeNumberedVideo(file, 1, 100, 33, 17);
    TBOADisplay automatic;
    automatic.resize(100, 100);
    automatic.SetFileName(file);
    // Auto size is on by default, so opening the file shrinks the control from 100 x 100 to 33 x
    // 17.
    QCOMPARE(automatic.size(), QSize(33, 17));
    QCOMPARE(automatic.sizeHint(), QSize(33, 17));
    int w = 0, h = 0;
    QVERIFY(automatic.CanAutoSize(w, h));

    TBOADisplay fixed;
    fixed.SetAutoSize(false);
    fixed.resize(100, 90);
    fixed.SetFileName(file);
    QCOMPARE(fixed.size(), QSize(100, 90));
    // Without auto size the control gives no size hint.
    QVERIFY(!fixed.sizeHint().isValid());
    fixed.SetFileName(QString());
    // With auto size off and no video open, CanAutoSize refuses.
    QVERIFY(!fixed.CanAutoSize(w, h));
}

void TBOADisplayTest::frameRect_data() {
    QTest::addColumn<QSize>("control");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("center");
    QTest::addColumn<bool>("proportional");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QRect>("expected");

    // Every row but the last two uses this 400 x 84 picture: halving it for 200 x 100 gives 200 x
    // 42, and centring puts its top at (100 - 42) / 2 = 29.
    const QSize anim(400, 84);
    QTest::newRow("own size") << QSize(800, 400) << anim << false << false << false
                              << QRect(0, 0, 400, 84);
    QTest::newRow("proportional shrinks into 200x100")
        << QSize(200, 100) << anim << false << true << false << QRect(0, 0, 200, 42);
    QTest::newRow("proportional shrinks, centred")
        << QSize(200, 100) << anim << true << true << false << QRect(0, 29, 200, 42);
    // Centred at its own size: (800 - 400) / 2 = 200 and (400 - 84) / 2 = 158.
    QTest::newRow("proportional never grows without stretch")
        << QSize(800, 400) << anim << true << true << false << QRect(200, 158, 400, 84);
    // Doubled to 800 x 168 and centred at (400 - 168) / 2 = 116.
    QTest::newRow("proportional with stretch grows")
        << QSize(800, 400) << anim << true << true << true << QRect(0, 116, 800, 168);
    QTest::newRow("proportional with stretch shrinks too")
        << QSize(200, 100) << anim << false << true << true << QRect(0, 0, 200, 42);
    QTest::newRow("stretch alone fills the control")
        << QSize(800, 400) << anim << true << false << true << QRect(0, 0, 800, 400);
    // Negative offsets: (200 - 400) / 2 = -100 and (50 - 84) / 2 = -17.
    QTest::newRow("centred picture larger than the control")
        << QSize(200, 50) << anim << true << false << false << QRect(-100, -17, 400, 84);
    // (2 - 5) / 2 = -1.5 becomes -1, towards zero rather than down to -2.
    QTest::newRow("centring truncates towards zero")
        << QSize(2, 2) << QSize(5, 5) << true << false << false << QRect(-1, -1, 5, 5);
    // Scale 4 / 10 = 0.4 makes the height 2.8, which rounds to 3.
    QTest::newRow("scaled size rounds to nearest")
        << QSize(4, 4) << QSize(10, 7) << false << true << false << QRect(0, 0, 4, 3);
    // A zero-sized picture gives an empty QRect whatever the flags.
    QTest::newRow("no picture") << QSize(10, 10) << QSize(0, 0) << true << true << true << QRect();
}

void TBOADisplayTest::frameRect() {
    QFETCH(QSize, control);
    QFETCH(QSize, picture);
    QFETCH(bool, center);
    QFETCH(bool, proportional);
    QFETCH(bool, stretch);
    QFETCH(QRect, expected);
    // frameRect is static, so the rectangles are checked without a widget or a video.
    QCOMPARE(TBOADisplay::frameRect(control, picture, center, proportional, stretch), expected);
}

// What paint puts on screen: the picture exactly inside its rectangle, the background around.
void TBOADisplayTest::paintedPlacement_data() {
    QTest::addColumn<QSize>("control");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("200x100") << QSize(200, 100) << false << QRect(0, 29, 200, 42);
    QTest::newRow("800x400") << QSize(800, 400) << false << QRect(200, 158, 400, 84);
    QTest::newRow("800x400 stretched") << QSize(800, 400) << true << QRect(0, 116, 800, 168);
}

void TBOADisplayTest::paintedPlacement() {
    QFETCH(QSize, control);
    QFETCH(bool, stretch);
    QFETCH(QRect, expected);
    const QString file = path("placement.boa");
    writeNumberedVideo(file, 1, 100, 400, 84);
    TBOADisplay display;
    display.SetAutoSize(false);
    display.resize(control);
    display.SetColor(QColor(0x0000FF));
    display.SetCenter(true);
    display.SetProportional(true);
    display.SetStretch(stretch);
    display.SetFileName(file);

    const QImage image = render(display);
    // Points a few pixels inside each corner of the expected rectangle must show frame 0's colour.
    const QRect inner = expected.adjusted(2, 2, -3, -3);
    for (const QPoint& p :
         {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()})
        QCOMPARE(rgbAt(image, p.x(), p.y()), frameColour(0));
    // Points just outside each side, clipped to the control, must show the blue background; where
    // the picture reaches the control's edge the clipped point lies inside it and is skipped.
    const QRect outer = expected.adjusted(-2, -2, 1, 1).intersected(QRect(QPoint(), control));
    for (const QPoint& p :
         {QPoint(control.width() / 2, outer.top()), QPoint(control.width() / 2, outer.bottom()),
          QPoint(outer.left(), control.height() / 2), QPoint(outer.right(), control.height() / 2)})
        if (!expected.contains(p)) QCOMPARE(rgbAt(image, p.x(), p.y()), 0x0000FFu);
}

// A green picture with a red top-left pixel and a blue square; its bottom-left pixel decides
// which colour is left out.
void TBOADisplayTest::transparency_data() {
    // bottomLeft is the colour put at pixel 0,19; greenShows and bottomLeftShows are what the
    // green area and that pixel must paint as.
    QTest::addColumn<std::uint32_t>("bottomLeft");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<std::uint32_t>("greenShows");
    QTest::addColumn<std::uint32_t>("bottomLeftShows");
    const std::uint32_t grey = 0x808080;
    // A green bottom-left pixel makes green the key, so every green pixel shows the grey
    // background.
    QTest::newRow("green key left out") << 0x00FF00u << true << grey << grey;
    QTest::newRow("opaque") << 0x00FF00u << false << 0x00FF00u << 0x00FF00u;
    // Any other bottom-left colour is the key instead: green stays, and only that pixel shows
    // grey.
    QTest::newRow("key is the bottom-left pixel, not green")
        << 0x123456u << true << 0x00FF00u << grey;
}

void TBOADisplayTest::transparency() {
    QFETCH(std::uint32_t, bottomLeft);
    QFETCH(bool, transparent);
    QFETCH(std::uint32_t, greenShows);
    QFETCH(std::uint32_t, bottomLeftShows);
    Bitmap picture(40, 20);
    picture.fillRgb(0x00FF00);
    picture.setRgb(0, 0, 0xFF0000);
    for (int y = 5; y < 15; ++y)
        for (int x = 15; x < 25; ++x)
            picture.setRgb(x, y, 0x0000FF);
    // Set last so it overrides the green fill in the bottom-left corner.
    picture.setRgb(0, 19, bottomLeft);
    const QString file = path("transparent.boa");
    writeVideo(file, {picture}, 100);

    TBOADisplay display;
    display.SetColor(QColor(0x808080));
    display.SetTransparent(transparent);
    display.SetFileName(file);
    const QImage image = render(display);
    // Red and blue are never the key in any row, so they always show.
    QCOMPARE(rgbAt(image, 0, 0), 0xFF0000u);
    QCOMPARE(rgbAt(image, 20, 10), 0x0000FFu);
    QCOMPARE(rgbAt(image, 39, 0), greenShows);
    QCOMPARE(rgbAt(image, 10, 10), greenShows);
    QCOMPARE(rgbAt(image, 0, 19), bottomLeftShows);
}

void TBOADisplayTest::openErrorsReachTheCaller_data() {
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::addColumn<QString>("message");
    const auto asBytes = [](const std::vector<std::uint8_t>& v) {
        return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
    };
    // An empty byte array leaves bad.boa missing, since it is removed before anything is written.
    QTest::newRow("missing file") << QByteArray() << "Cannot open file";
    QTest::newRow("not zlib data") << QByteArray("BM not zlib at all") << "Error";
    // Valid zlib data whose content does not start as a BOA file does.
    QTest::newRow("not BOA") << asBytes(BoaContent{}.u32(0x46464952).u32(0).compressed())
                             << "Data is not BOA";
    // Well-formed zlib data holding a header and one frame that the reader turns down as newer.
    QTest::newRow("newer version") << asBytes(BoaContent{}.header(8, 4, 2).frame().compressed())
                                   << "Data created with newer version of BOA.";
}

void TBOADisplayTest::openErrorsReachTheCaller() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString good = path("good.boa");
    writeNumberedVideo(good, 3, 100000);
    const QString bad = path("bad.boa");
    QFile::remove(bad);
    if (!bytes.isEmpty()) writeBytes(bad, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));

    TBOADisplay display;
    int opened = 0;
    display.OnOpen = [&](TBOADisplay&) { ++opened; };
    // A good video is open and on frame 1 first, so the failed open can be seen to drop it.
    display.SetFileName(good);
    display.NextFrame();
    QCOMPARE(shownFrame(display), 1);
    try {
        // The open error is thrown to the caller of SetFileName, not handed to the program's
        // handler.
        display.SetFileName(bad);
        QFAIL("no error");
    } catch (const Error& e) {
        QVERIFY2(QString(e.what()).startsWith(message), e.what());
    }
    // OnOpen ran for the good file only; the failed open raised none.
    QCOMPARE(opened, 1);
    QCOMPARE(display.AnimationWidth(), std::uint16_t(0));
    QVERIFY(!display.IsPlaying());
    QVERIFY(display.Picture().isEmpty()); // the old video is not shown any longer
    // Nothing is open, so nothing plays or restarts.
    display.SetActivate(true);
    display.NextFrame();
    display.GoToFrame(1);
    QVERIFY(display.Picture().isEmpty());
    QVERIFY(!display.IsPlaying());

    // A later good file opens normally and starts again at frame 0.
    display.SetFileName(good);
    QCOMPARE(opened, 2);
    QCOMPARE(shownFrame(display), 0);
}

void TBOADisplayTest::damageWhilePlayingReachesTheProgramHandler_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    // lastGoodFrame is the frame left on show once decoding stops.
    QTest::addColumn<int>("lastGoodFrame");
    QTest::newRow("run outside the picture") << "run"
                                             << "BOA data is damaged" << 1;
    // The checksum is checked when the data ends, which is still part of decoding the last frame.
    QTest::newRow("wrong zlib checksum") << "checksum"
                                         << "Error" << 1;
    QTest::newRow("file replaced while playing") << "replaced"
                                                 << "Data is not BOA" << 2;
}

void TBOADisplayTest::damageWhilePlayingReachesTheProgramHandler() {
    QFETCH(QString, damage);
    QFETCH(QString, message);
    QFETCH(int, lastGoodFrame);
    BoaContent content;
    // Three frames, each one run of 32 pixels from the origin in frameColour(k), except frame 2 of
    // the "run" row.
    content.header(8, 4, 1, "", 10);
    for (int k = 0; k < 3; ++k) {
        content.frame();
        if (damage == "run" && k == 2)
            content.run(200, 0, 1, 0); // column 200 of an 8-pixel-wide picture
        else
            content.run(0, 0, 32, frameColour(k));
    }
    std::vector<std::uint8_t> bytes = content.compressed();
    // Flipping every bit of the last byte spoils the checksum that ends the zlib stream.
    if (damage == "checksum") bytes.back() ^= 0xFF;
    const QString file = path("damaged.boa");
    writeBytes(file, bytes);

    TBOADisplay display;
    display.SetFileName(file);
    if (damage == "replaced") {
        // Rewritten in place: the open file now holds something else.
        FileStream rewrite(file.toStdString(), FileStream::Mode::OpenReadWrite);
        const auto other = BoaContent{}.u32(0x46464952).u32(0).compressed();
        rewrite.truncate(0);
        rewrite.writeBuffer(other.data(), other.size());
    }
    // QTRY_COMPARE keeps the event loop running, so the timer plays until the error is recorded.
    QTRY_COMPARE(handledErrors().size(), 1);
    QCOMPARE(handledErrors().first(), message);
    // Handed over at the timer handler's own edge, never through Qt's event delivery.
    QCOMPARE(ProgramApplication::instance()->errorsCaughtInNotify(), 0);
    QVERIFY(!display.IsPlaying());
    QVERIFY(!display.Activate());
    // Playback stops and the last frame decoded without error stays on show.
    QCOMPARE(shownFrame(display), lastGoodFrame);
    // Reported once, not again on every tick.
    QTest::qWait(60);
    QCOMPARE(handledErrors().size(), 1);
}

void TBOADisplayTest::savingAnimationResource() {
    TBOADisplay display;
    display.SetActivate(false);
    display.SetAutoSize(false);
    display.resize(400, 84);
    display.SetTransparent(true);
    display.SetResourceInstance(ResourceStream::ProgramResources); // loads nothing yet: no ID
    QCOMPARE(display.AnimationWidth(), std::uint16_t(0));
    // With an instance already set, setting the ID loads the resource at once.
    display.SetResourceID(2001);
    QCOMPARE(display.AnimationWidth(), std::uint16_t(400));
    QCOMPARE(display.AnimationHeight(), std::uint16_t(84));
    QCOMPARE(display.Interval(), 100);
    QCOMPARE(display.Title(), std::string("Xolt Save Video"));
    QVERIFY(!display.IsPlaying());
    QVERIFY(display.Picture().isEmpty()); // opened, not decoded

    // GoToFrame decodes frame 0 and starts the paused control playing.
    display.GoToFrame(0);
    QVERIFY(display.IsPlaying());
    QCOMPARE(display.FrameIndex(), 0);
    QCOMPARE(display.Picture().rgb(0, 83), 0x00FF00u); // the background that is left out
    display.SetColor(QColor(0xF0F0F0));
    const QImage image = render(display);
    // The resource is transparent with a green key, so its bottom-left and top-right corners paint
    // in the control colour.
    QCOMPARE(rgbAt(image, 0, 83), 0xF0F0F0u);
    QCOMPARE(rgbAt(image, 399, 0), 0xF0F0F0u);

    // Reads the same resource with TBOA directly to count its frames.
    ResourceStream stream(ResourceStream::ProgramResources, "BOA", "2001");
    TBOA boa;
    boa.SetStream(&stream);
    boa.OpenRead();
    QCOMPARE(boa.CountFrames(), 43);
}

void TBOADisplayTest::resourceSelection() {
    TBOADisplay display;
    display.SetActivate(false);
    display.SetResourceName("2001"); // wins over the identifier
    display.SetResourceInstance(ResourceStream::ProgramResources);
    QCOMPARE(display.AnimationWidth(), std::uint16_t(400));
    try {
        // With the name cleared the ID decides; the unknown ID throws from SetResourceID and
        // closes the resource that was open.
        display.SetResourceName(QString());
        display.SetResourceID(9999);
        QFAIL("no error");
    } catch (const Error& e) {
        QCOMPARE(QString(e.what()), QString("Resource 9999 not found"));
    }
    QCOMPARE(display.AnimationWidth(), std::uint16_t(0));

    // A file forgets the resource, and a resource forgets the file.
    const QString file = path("resource-or-file.boa");
    writeNumberedVideo(file, 1, 100);
    display.SetFileName(file);
    // Opening a file clears both the instance and the ID.
    QVERIFY(display.ResourceInstance().isEmpty());
    QCOMPARE(display.ResourceID(), 0);
    display.SetResourceInstance(ResourceStream::ProgramResources);
    display.SetResourceID(2001);
    QVERIFY(display.FileName().isEmpty());
    QCOMPARE(display.AnimationWidth(), std::uint16_t(400));

    // Only compiled-in resources: a root on disk finds nothing, even where the file is there.
    QVERIFY(QDir(m_dir.path()).mkpath("boa"));
    writeNumberedVideo(path("boa/7.boa"), 1, 100);
    // ResourceStream throws from its constructor when nothing is found.
    QVERIFY_THROWS_EXCEPTION(Error, ResourceStream(m_dir.path(), "BOA", "7.boa"));
}

void TBOADisplayTest::destructorFiresNoEvent() {
    const QString file = path("destroyed.boa");
    writeNumberedVideo(file, 2, 100);
    // OnClose is counted but is not raised when the control is destroyed with a video open.
    int closed = 0;
    {
        TBOADisplay display;
        display.OnClose = [&](TBOADisplay&) { ++closed; };
        display.SetFileName(file);
    }
    QCOMPARE(closed, 0);
}

// Qt Test's own main, with the programs' application object and a handler that writes down what
// event handlers let out.
int main(int argc, char** argv) {
    // The application object is made before qExec, so every test runs under it and can read
    // errorsCaughtInNotify from instance().
    ProgramApplication app(argc, argv, QStringLiteral("TBOADisplayTest"));
    // Every error that event handlers let out is appended to the list that init clears.
    app.setExceptionHandler(
        [](const std::string& message) { handledErrors() << QString::fromStdString(message); });
    TBOADisplayTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "TBOADisplayTest.moc"
