// The tutorial player's window: shaped by the layout record appended to its program file,
// composing both animations into the picture area, and saying why a lesson cannot play.

#include "orbview/TXoltTutorialForm.h"
#include "orbview/PictureArea.h"

#include "support/ScratchDir.h"

#include "appshell/Prompts.h"
#include "core/formats/TExeStream.h"
#include "core/io/FileStream.h"
#include "core/io/MemoryStream.h"
#include "widgets/BitmapImage.h"

#include <QPlainTextEdit>
#include <QTest>

using namespace tvx;
using tvx::testing::ScratchDir;

namespace {

// Every message and question text is kept in order in shown, and each question is answered No, so
// the tests can compare the exact list of prompts a form produced.
class RecordedPrompts : public Prompts {
public:
    void message(const QString& text, Icon) override { shown.push_back(text); }
    Answer question(const QString& text, Icon) override {
        shown.push_back(text);
        return Answer::No;
    }
    QStringList shown;
};

// Builds a BOA animation in memory of the given size with every frame one flat colour. Width,
// height, interval and stream are set before OpenWrite, and the bytes are taken from the stream
// only after CloseWrite.
std::vector<std::uint8_t> solidBoa(std::uint16_t w, std::uint16_t h, std::uint32_t rgb,
                                   int frames) {
    MemoryStream stream;
    TBOA boa;
    boa.SetWidth(w);
    boa.SetHeight(h);
    boa.SetInterval(100);
    boa.SetStream(&stream);
    boa.OpenWrite();
    Bitmap picture(w, h);
    picture.fillRgb(rgb);
    for (int f = 0; f < frames; ++f)
        boa.WriteFrame(picture);
    boa.CloseWrite();
    return stream.bytes();
}

// The lesson holds a 40 by 30 screen animation and an 8 by 6 mouse animation, three frames each,
// and a track whose four bytes are the point (20, 15) used in the picture test below. content
// keeps the addresses of these local streams, so it is written out before they go out of scope.
std::string writeLesson(const ScratchDir& dir, const std::string& name, std::uint8_t scale,
                        const std::string& description) {
    MemoryStream screen(solidBoa(40, 30, 0x203040, 3)), mouse(solidBoa(8, 6, 0xC08000, 3)),
        track(std::vector<std::uint8_t>{20, 0, 15, 0});
    TutorialContent content;
    content.scale = scale;
    content.description = description;
    content.screen = &screen;
    content.mouse = &mouse;
    content.track = &track;
    const std::string path = dir.path() + name;
    FileStream out(path, FileStream::Mode::Create);
    TutorialFile::Write(out, content);
    return path;
}

// Each field gets a distinct value so every check in the shapes test can tell its source. The
// picture area takes rows 0 to 149 and the description rows 150 to 259, together the window's
// height of 260.
WindowLayout testLayout() {
    WindowLayout layout;
    layout.centred = 0;
    layout.left = 30;
    layout.top = 40;
    layout.width = 200;
    layout.height = 260;
    layout.sizeable = 1;
    layout.colour = 0xFF00000F;
    layout.caption = "Lesson window";
    layout.pictureWidth = 200;
    layout.pictureHeight = 150;
    layout.pictureAnchorLeft = layout.pictureAnchorTop = 1;
    layout.pictureColour = 0x00FF0000; // blue: colours are 0x00BBGGRR
    layout.arrangement = 0;
    layout.descriptionTop = 150;
    layout.descriptionWidth = 200;
    layout.descriptionHeight = 110;
    layout.descriptionAnchorLeft = layout.descriptionAnchorTop = 1;
    layout.descriptionColour = 0x0000FF00; // green
    layout.descriptionBorder = 0;
    layout.horizontalScrollBar = 1;
    layout.verticalScrollBar = 1;
    layout.descriptionVisible = 1;
    layout.fontName = "DejaVu Sans";
    layout.fontSize = 11;
    layout.fontStyle = 3;           // bold and italic
    layout.fontColour = 0x000000FF; // red
    layout.wordWrap = 0;
    layout.rightToLeft = 1;
    return layout;
}

// The seven-byte program file is closed at the end of its block before TExeStream reopens the same
// path read-write to append the layout record. With a null layout the file has no record, which is
// what gives the "Invalid data." case.
std::string writeProgram(const ScratchDir& dir, const WindowLayout* layout,
                         const std::string& name = "Player") {
    const std::string path = dir.path() + name;
    {
        FileStream program(path, FileStream::Mode::Create);
        program.writeBuffer("program", 7);
    }
    if (layout) {
        TExeStream data(path, TExeStream::Access::ReadWrite);
        layout->Write(data);
    }
    return path;
}

// The Left=55 argument overrides the record's left of 30 while top stays 40 from the record, which
// the shapes test checks as pos (55, 40).
PlayerCommandLine commandLine(const std::string& path) {
    return PlayerCommandLine::parse({path, "Left=55;"});
}

} // namespace

class TXoltTutorialFormTest : public QObject {
    Q_OBJECT
private slots:
    void shapesItselfFromTheLayoutAndComposesThePicture() {
        ScratchDir dir;
        const WindowLayout layout = testLayout();
        auto messenger = Messenger::open();
        RecordedPrompts prompts;
        TXoltTutorialForm form(commandLine(writeLesson(dir, "a.mtv", 1, "Click here.")),
                               writeProgram(dir, &layout), *messenger, prompts, nullptr);
        // FormCreate returns true only when the lesson and layout loaded without any prompt.
        QVERIFY(form.FormCreate());
        QVERIFY(prompts.shown.isEmpty());
        QCOMPARE(form.windowTitle(), QString("Lesson window"));
        // Left from the command line, top from the record.
        QCOMPARE(form.pos(), QPoint(55, 40));
        QCOMPARE(form.Disp()->geometry(), QRect(0, 0, 200, 150));

        QPlainTextEdit* desc = form.Desc();
        QCOMPARE(desc->toPlainText(), QString("Click here."));
        QCOMPARE(desc->geometry(), QRect(0, 150, 200, 110));
        QVERIFY(desc->isReadOnly());
        QCOMPARE(desc->focusPolicy(), Qt::NoFocus);
        QCOMPARE(desc->frameShape(), QFrame::NoFrame);
        QCOMPARE(desc->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(desc->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(desc->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(desc->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(desc->font().family(), QString("DejaVu Sans"));
        QCOMPARE(desc->font().pointSize(), 11);
        QVERIFY(desc->font().bold() && desc->font().italic());
        QCOMPARE(desc->palette().color(QPalette::Base), QColor(0, 255, 0));
        QCOMPARE(desc->palette().color(QPalette::Text), QColor(255, 0, 0));

        // Mode 0, Z = 1, track (20, 15): the screen centred at (80, 60), the mouse animation at
        // 20 + (200 - 40 - 8) div 2 = 96 and 15 + (150 - 30 - 6) div 2 = 72, over blue.
        const QImage picture = form.Disp()->picture();
        QCOMPARE(picture.size(), QSize(200, 150));
        // The expected colours are read back from the lesson's own first frames, so the checks do
        // not depend on how the fill values map to QRgb.
        const QRgb screen = wrapBitmap(form.lesson()->screenPicture()).pixel(0, 0);
        const QRgb mouse = wrapBitmap(form.lesson()->mousePicture()).pixel(0, 0);
        QCOMPARE(picture.pixel(0, 0), qRgb(0, 0, 255));
        QCOMPARE(picture.pixel(80, 60), screen);
        // The screen covers x 80 to 119 and y 60 to 89, since 80 + 40 = 120 and 60 + 30 = 90, so
        // (120, 90) is already background.
        QCOMPARE(picture.pixel(119, 89), screen);
        QCOMPARE(picture.pixel(120, 90), qRgb(0, 0, 255));
        // The mouse animation covers x 96 to 103 and y 72 to 77, drawn over the screen; (95, 71),
        // just outside its corner, still shows the screen.
        QCOMPARE(picture.pixel(95, 71), screen);
        QCOMPARE(picture.pixel(96, 72), mouse);
        QCOMPARE(picture.pixel(103, 77), mouse);
    }

    // Each case gets its own prompts and form. FormCreate must fail, showing exactly the expected
    // message, or nothing at all for an empty path.
    void saysWhyALessonCannotStart() {
        ScratchDir dir;
        const WindowLayout layout = testLayout();
        const std::string program = writeProgram(dir, &layout);
        const std::string missing = dir.path() + "none.mtv";
        const std::string damaged = dir.path() + "damaged.mtv";
        {
            FileStream out(damaged, FileStream::Mode::Create);
            out.writeBuffer("MTV1\0\1", 6);
        }
        struct Case {
            std::string path, program;
            QString shown;
        } cases[] = {
            {missing, program, QString::fromStdString("\"" + missing + "\" does not exists.")},
            {damaged, program, "Invalid file."},
            // Z = 0 while following the mouse track would divide by zero.
            {writeLesson(dir, "z0.mtv", 0, "x"), program, "Invalid file."},
            {writeLesson(dir, "b.mtv", 1, "x"), writeProgram(dir, nullptr, "Bare"),
             "Invalid data."},
            {"", program, ""},
        };
        auto messenger = Messenger::open();
        for (const Case& c : cases) {
            RecordedPrompts prompts;
            // The same messenger serves every case, as it did before the loop.
            TXoltTutorialForm form(commandLine(c.path), c.program, *messenger, prompts, nullptr);
            QVERIFY(!form.FormCreate());
            QCOMPARE(prompts.shown, c.shown.isEmpty() ? QStringList() : QStringList{c.shown});
        }
    }

    // copyDataReceived returns 1 when the named lesson loaded and 0 when it did not. A failed load
    // leaves lesson() null rather than keeping the previous lesson, while the caption stays the
    // layout's.
    void switchesLessonsByCopyData() {
        ScratchDir dir;
        const WindowLayout layout = testLayout();
        auto messenger = Messenger::open();
        RecordedPrompts prompts;
        TXoltTutorialForm form(commandLine(writeLesson(dir, "a.mtv", 1, "First.")),
                               writeProgram(dir, &layout), *messenger, prompts, nullptr);
        QVERIFY(form.FormCreate());
        // The second lesson has Z = 2 and its own description, which replaces the first in the
        // text box.
        QCOMPARE(form.copyDataReceived(0, 0, writeLesson(dir, "b.mtv", 2, "Second.")), 1u);
        QCOMPARE(form.Desc()->toPlainText(), QString("Second."));
        QCOMPARE(form.windowTitle(), QString("Lesson window"));
        const std::string missing = dir.path() + "none.mtv";
        QCOMPARE(form.copyDataReceived(0, 0, missing), 0u);
        QCOMPARE(prompts.shown,
                 QStringList{QString::fromStdString("\"" + missing + "\" does not exists.")});
        QCOMPARE(form.lesson(), nullptr);
    }
};

// Qt Test's standard main runs every private slot in declaration order.
QTEST_MAIN(TXoltTutorialFormTest)
#include "TXoltTutorialFormTest.moc"
