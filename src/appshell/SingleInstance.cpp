#include "appshell/SingleInstance.h"

#include "appshell/ExceptionEdge.h"

#include "core/settings/EnsureDirectory.h"
#include "core/settings/UserDirectories.h"

#include <QByteArray>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tvx {

namespace {

// The whole conversation: a later start says "show", the running one answers "ok".
constexpr char ShowRequest[] = "show\n";
constexpr char ShowAnswer[] = "ok\n";
// More than any request; a peer that sends more without a line end is dropped.
constexpr qint64 MaxRequest = 64;

// How long a start waits: for the lock that another start holds while it looks and claims, for
// the running instance to accept, and for its answer (it may be busy grabbing the screen, or in
// the two seconds of its splash, which still read requests).
constexpr int LockWaitMs = 10000;
constexpr int ConnectWaitMs = 3000;
constexpr int AnswerWaitMs = 5000;
// A peer that says nothing is dropped after this long.
constexpr int RequestWaitMs = 5000;

void note(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// A directory in which nobody else can place or replace a socket: a real directory (not a
// link), owned by this user and closed to everybody else.
bool isPrivateDirectory(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// The X display this program talks to, without its screen number: ":0.1" is on the ":0" server.
// Escaped so that it makes one file name whatever it holds.
QString displayKey() {
    QString display = qEnvironmentVariable("DISPLAY");
    if (!display.isEmpty()) {
        const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
        const qsizetype dot = display.indexOf(QLatin1Char('.'), colon + 1);
        if (colon >= 0 && dot > colon) display.truncate(dot);
    } else {
        display = qEnvironmentVariable("WAYLAND_DISPLAY");
    }
    if (display.isEmpty()) display = QStringLiteral("none");
    return QString::fromLatin1(QUrl::toPercentEncoding(display));
}

// Whether the peer of a connection runs as this user. The socket's directory already keeps
// other users out; this also refuses a process of another user (root, say) that got in.
bool peerIsThisUser(const QLocalSocket& socket) {
#ifdef SO_PEERCRED
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                        &length) == 0 &&
           credentials.uid == ::geteuid();
#else
    (void)socket;
    return true;
#endif
}

enum class Leftover { Nothing, Socket, Other };

Leftover leftoverAt(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return Leftover::Nothing;
    return S_ISSOCK(info.st_mode) ? Leftover::Socket : Leftover::Other;
}

} // namespace

QString SingleInstanceAddress(const QString& program) {
    const QString name = program + QLatin1Char('.') + displayKey();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.startsWith(QLatin1Char('/')) && isPrivateDirectory(runtime))
        return runtime + QLatin1Char('/') + name;
    const std::string cache = CacheHome();
    if (cache.empty()) return {};
    const QString folder = QString::fromStdString(cache) + QStringLiteral("xolt-instances");
    if (!MakeDirectoryPath(folder.toStdString()) || !isPrivateDirectory(folder)) return {};
    const QString host = QString::fromLatin1(QUrl::toPercentEncoding(QSysInfo::machineHostName()));
    return folder + QLatin1Char('/') + name + QLatin1Char('.') + host;
}

SingleInstance::SingleInstance(QString address, QObject* parent)
    : QObject(parent), m_address(std::move(address)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::listening() const {
    return m_server && m_server->isListening();
}

SingleInstance::Role SingleInstance::claim() {
    if (m_address.isEmpty()) {
        note(QStringLiteral("No private folder for the program's address; it runs without "
                            "looking for another start."));
        return Role::Running;
    }
    // Only one start at a time looks and claims; a lock left by a crashed start is taken over
    // (QLockFile checks whether its owner still runs).
    QLockFile lock(m_address + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(LockWaitMs)) {
        note(QStringLiteral("%1 stays locked; starting without claiming it.").arg(lock.fileName()));
        return askRunningToShow() == Handover::Done ? Role::Handed : Role::Running;
    }
    switch (askRunningToShow()) {
    case Handover::Done:
        return Role::Handed;
    case Handover::Unknown:
        return Role::Running;
    case Handover::NobodyThere:
        break;
    }
    listen();
    return Role::Running;
}

SingleInstance::Handover SingleInstance::askRunningToShow() {
    QLocalSocket socket;
    socket.connectToServer(m_address);
    if (!socket.waitForConnected(ConnectWaitMs)) {
        const QLocalSocket::LocalSocketError error = socket.error();
        if (error == QLocalSocket::ServerNotFoundError ||
            error == QLocalSocket::ConnectionRefusedError)
            return Handover::NobodyThere;
        note(QStringLiteral("%1: %2").arg(m_address, socket.errorString()));
        return Handover::Unknown;
    }
    // Somebody listens: the request is delivered even if the answer is late.
    socket.write(ShowRequest);
    socket.waitForBytesWritten(ConnectWaitMs);
    bool answered = false;
    while (!answered && socket.waitForReadyRead(AnswerWaitMs))
        answered = socket.canReadLine() && socket.readLine(MaxRequest) == ShowAnswer;
    if (!answered)
        note(QStringLiteral("The running instance did not answer; it shows itself when it can."));
    return Handover::Done;
}

bool SingleInstance::listen() {
    // What a crashed instance left is a socket nobody answers on: it goes. Anything else at
    // that name is not ours to delete.
    switch (leftoverAt(m_address)) {
    case Leftover::Nothing:
        break;
    case Leftover::Socket:
        QLocalServer::removeServer(m_address);
        break;
    case Leftover::Other:
        note(QStringLiteral("%1 is not a socket; running without it.").arg(m_address));
        return false;
    }
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_address)) {
        note(QStringLiteral("%1: %2").arg(m_address, server->errorString()));
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this,
            guard(this, &SingleInstance::acceptConnections));
    return true;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setReadBufferSize(MaxRequest);
        connect(socket, &QLocalSocket::readyRead, this,
                guard([this, socket] { readRequest(socket); }));
        QTimer::singleShot(RequestWaitMs, socket, &QLocalSocket::abort);
        // What arrived with the connection is read now: the peer may be gone already.
        if (socket->bytesAvailable() > 0) readRequest(socket);
    }
}

void SingleInstance::readRequest(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        // A whole request fits the buffer; a full buffer without a line end is no request.
        if (socket->bytesAvailable() >= MaxRequest) socket->abort();
        return;
    }
    const bool show = socket->readLine(MaxRequest) == ShowRequest;
    if (show) {
        socket->write(ShowAnswer);
        socket->flush();
    }
    socket->disconnectFromServer();
    if (show) emit showRequested();
}

} // namespace tvx
