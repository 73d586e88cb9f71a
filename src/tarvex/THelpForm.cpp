#include "THelpForm.h"

#include "TarvexSteps.h"
#include "appshell/ExceptionEdge.h"
#include "appshell/MakerAddresses.h"
#include "appshell/MakerLogo.h"
#include "core/Error.h"
#include "widgets/ClickLabel.h"

#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QUrl>

#include <iostream>

namespace tvx {

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

ClickLabel* label(QWidget* parent, const QString& caption, const QRect& place) {
    auto* item = new ClickLabel(parent);
    item->setText(caption);
    item->setGeometry(place);
    item->setCursor(Qt::PointingHandCursor);
    return item;
}

} // namespace

THelpForm::THelpForm(Messenger* messenger, std::string programDirectory, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_messenger(messenger),
      m_directory(std::move(programDirectory)) {
    setWindowTitle(QStringLiteral("Tarvex Help"));
    setFixedSize(353, 321);

    auto* productName = new QLabel(QStringLiteral("Tarvex"), this);
    productName->setObjectName(QStringLiteral("ProductName"));
    productName->setFont(QFont(QStringLiteral("Arial"), 18, QFont::Bold));
    productName->move(8, 16);
    productName->adjustSize();
    auto* version = new QLabel(QStringLiteral("Version 3.0"), this);
    version->setObjectName(QStringLiteral("Version"));
    version->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    version->move(192, 32);
    version->adjustSize();

    auto* logo = label(this, QString(), QRect(8, 72, 33, 33));
    logo->setObjectName(QStringLiteral("Xolt"));
    logo->setPixmap(MakerLogo());
    auto* copyright = label(this, QStringLiteral("Copyright (C) Xolt Software. ") + MakerHomepage(),
                            QRect(48, 72, 137, 33));
    copyright->setObjectName(QStringLiteral("Copyright"));
    copyright->setWordWrap(true);
    auto* comments = label(this, QStringLiteral("Written by the Xolt team: ") + MakerMail(),
                           QRect(200, 72, 145, 33));
    comments->setObjectName(QStringLiteral("Comments"));
    comments->setWordWrap(true);
    connect(logo, &ClickLabel::clicked, this, guard(this, &THelpForm::CopyrightClick));
    connect(copyright, &ClickLabel::clicked, this, guard(this, &THelpForm::CopyrightClick));
    connect(comments, &ClickLabel::clicked, this, guard(this, &THelpForm::CommentsClick));

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, 112, 337, 2);

    QFont topicFont = font();
    topicFont.setUnderline(true);
    for (const HelpTopic& topic : HelpTopics) {
        auto* item = label(this, QString::fromLatin1(topic.caption),
                           QRect(topic.left, topic.top, topic.width, HelpTopicHeight));
        item->setObjectName(QString::fromLatin1(topic.name));
        item->setFont(topicFont);
        QPalette palette = item->palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        item->setPalette(palette);
        connect(item, &ClickLabel::clicked, this, guard([this, &topic] { Label1Click(topic); }));
        m_topics.push_back(item);
    }

    // The window's handle is what the player reports to, so it is made now.
    winId();
    m_created = true;
    listenOnWindow();
}

void THelpForm::listenOnWindow() {
    // While the toolkit replaces the native window there is none for a moment: nothing to hear.
    const auto handle = WindowHandle(internalWinId());
    if (handle == m_handle && m_subscription) return;
    m_subscription.reset();
    m_handle = handle;
    if (!m_messenger || m_handle == 0) return;
    try {
        m_subscription = m_messenger->receive(m_handle, *this);
    } catch (const Error& error) {
        // Without messages between programs each topic starts a player of its own.
        std::cerr << "Tarvex: " << error.what() << '\n';
    }
}

bool THelpForm::event(QEvent* event) {
    // The toolkit may give the window a new native window while it is hidden: players started
    // from then on report to the new one, which must be listened on.
    if (event->type() == QEvent::WinIdChange && m_created) guarded([this] { listenOnWindow(); });
    return QDialog::event(event);
}

THelpForm::~THelpForm() {
    // A player started from here never outlives the program, even when the help window is still
    // open at the exit (it is then destroyed without being hidden first).
    try {
        if (const auto player = livePlayer())
            m_messenger->post(*player, {WindowMessage::Close, 0, 0});
    } catch (const Error& error) {
        std::cerr << "Tarvex: " << error.what() << '\n';
    }
}

void THelpForm::CopyrightClick() {
    RecordStep(HelpFormStep::CopyrightClick);
    QDesktopServices::openUrl(QUrl(MakerHomepage()));
}

void THelpForm::CommentsClick() {
    RecordStep(HelpFormStep::CommentsClick);
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + MakerMail()));
}

std::optional<WindowHandle> THelpForm::livePlayer() {
    const auto player = m_link.player();
    if (!player || !m_subscription) return std::nullopt;
    // A player that ended without its notice leaves a stale handle: a new one is started then.
    if (!m_messenger->exists(*player)) return std::nullopt;
    return player;
}

void THelpForm::Label1Click(const HelpTopic& topic) {
    RecordStep(HelpFormStep::Label1Click);
    const std::string lesson = HelpPlayerLink::LessonPath(m_directory, topic.tag);
    if (const auto player = livePlayer()) {
        m_messenger->activate(*player);
        // No answer in time is not a failure: the player tells its state by its notices, and
        // one that cannot load the lesson says so itself and ends.
        m_messenger->sendCopyData(*player, m_handle, lesson, CopyDataLimit);
        return;
    }
    m_link.forget();
    const QRect frame = frameGeometry();
    const QStringList arguments{text(lesson), text(HelpPlayerLink::SettingsArgument(
                                                  frame.x() + frame.width(), frame.y(), m_handle))};
    // A player that cannot be started is not reported.
    if (QProcess::startDetached(text(HelpPlayerLink::PlayerProgram(m_directory)), arguments,
                                text(m_directory)))
        m_link.playerStarted();
}

void THelpForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    guarded([this] { FormShow(); });
}

void THelpForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    guarded([this] { FormHide(); });
}

void THelpForm::FormShow() {
    RecordStep(HelpFormStep::FormShow);
    m_link.forget();
    const QScreen* screen = this->screen();
    const int screenHeight = screen ? screen->geometry().height() : 0;
    move(100, (screenHeight - frameGeometry().height()) / 2);
}

void THelpForm::FormHide() {
    RecordStep(HelpFormStep::FormHide);
    if (const auto player = livePlayer()) m_messenger->post(*player, {WindowMessage::Close, 0, 0});
}

std::uint32_t THelpForm::messageReceived(WindowHandle, const WindowMessage& message) {
    RecordStep(HelpFormStep::PlayerMessage);
    m_link.messageReceived(message);
    return 0;
}

std::uint32_t THelpForm::copyDataReceived(WindowHandle, WindowHandle, const std::string&) {
    return 0;
}

} // namespace tvx
