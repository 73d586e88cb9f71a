// The single-instance service between real processes on real sockets: the first start runs, later
// ones hand over and the running one hears them; starts at the same moment end with exactly one
// running; a socket left by a crash is replaced, anything else at the address is kept; what is
// not a request is dropped; the address is one per user and display and closed to others.

#include "appshell/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tvx;

namespace {

// The test program started again as one start of a program: claims `address` and prints
// "handed", or "running N" after N later starts asked it to show itself (it waits for
// `expected` of them, at most 20 seconds).
int claimAsAStart(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SingleInstance instance(QString::fromLocal8Bit(argv[2]));
    const int expected = std::atoi(argv[3]);
    int requests = 0;
    QObject::connect(&instance, &SingleInstance::showRequested, [&] {
        if (++requests >= expected) app.quit();
    });
    if (instance.claim() == SingleInstance::Role::Handed) {
        std::printf("handed\n");
        return 0;
    }
    if (expected > 0) {
        QTimer::singleShot(20000, &app, &QCoreApplication::quit);
        app.exec();
    }
    std::printf("running %d\n", requests);
    return 0;
}

// A socket file nobody listens on, as a crashed program leaves it.
bool makeDeadSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()) + 1);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// A raw client: connects, sends `bytes`, and tells whether the other side then closed the
// connection (reading gives end of file, not a wait).
bool sendAndSeeClosed(const QString& path, const QByteArray& bytes) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()) + 1);
    bool closed = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // Written in pieces while the server reads, so that more than its buffer can be sent.
        for (qsizetype sent = 0; sent < bytes.size();) {
            const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent),
                                     MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0)
                sent += n;
            else if (n < 0 && errno != EAGAIN)
                break;
            QTest::qWait(5);
        }
        ::shutdown(fd, SHUT_WR);
        char answer[16];
        for (int tries = 0; tries < 400 && !closed; ++tries) {
            const ssize_t n = ::recv(fd, answer, sizeof answer, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN)) closed = true;
            if (n > 0) break; // an answer: it was taken as a request
            QTest::qWait(5);
        }
    }
    ::close(fd);
    return closed;
}

// An environment variable, set back as it was when this goes.
class Environment {
public:
    explicit Environment(const char* name)
        : m_name(name), m_was(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name)) {}
    ~Environment() {
        if (m_was)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    const char* m_name;
    bool m_was;
    QByteArray m_value;
};

mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_address;

    QProcess* start(int expected) {
        auto* process = new QProcess(this);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--claim"), m_address, QString::number(expected)});
        return process;
    }
    static QString outputOf(QProcess* process) {
        // (waitForFinished says false for a process that has already finished.)
        if (process->state() != QProcess::NotRunning && !process->waitForFinished(30000))
            return QStringLiteral("(still running)");
        return QString::fromLocal8Bit(process->readAllStandardOutput()).trimmed();
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QFile::setPermissions(m_dir->path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_address = m_dir->filePath(QStringLiteral("program.%3A0"));
    }
    void cleanup() { m_dir.reset(); }

    void laterStartsHandOver() {
        SingleInstance first(m_address);
        QSignalSpy asked(&first, &SingleInstance::showRequested);
        QCOMPARE(first.claim(), SingleInstance::Role::Running);
        QVERIFY(first.listening());
        // Closed to other users.
        QVERIFY(S_ISSOCK(modeOf(m_address)));
        QCOMPARE(modeOf(m_address) & 077, mode_t(0));
        for (int count = 1; count <= 2; ++count) {
            QProcess* later = start(0);
            QTRY_COMPARE_WITH_TIMEOUT(asked.count(), count, 10000);
            QCOMPARE(outputOf(later), QStringLiteral("handed"));
            QCOMPARE(later->exitCode(), 0);
        }
    }

    void startsAtTheSameMomentLeaveOneRunning() {
        constexpr int Starts = 5;
        QList<QProcess*> starts;
        for (int i = 0; i < Starts; ++i)
            starts << start(Starts - 1);
        QStringList outputs;
        for (QProcess* p : starts)
            outputs << outputOf(p);
        outputs.sort();
        QStringList expected(Starts - 1, QStringLiteral("handed"));
        expected << QStringLiteral("running %1").arg(Starts - 1);
        QCOMPARE(outputs, expected);
        // The running one removed its socket when it ended: the next start runs.
        SingleInstance next(m_address);
        QCOMPARE(next.claim(), SingleInstance::Role::Running);
    }

    void socketLeftByACrashIsReplaced() {
        QVERIFY(makeDeadSocket(m_address));
        QVERIFY(S_ISSOCK(modeOf(m_address)));
        // A lock file of a start that died while claiming is taken over too.
        QFile lock(m_address + QStringLiteral(".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("999999999\nTarvex\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        SingleInstance instance(m_address);
        QSignalSpy asked(&instance, &SingleInstance::showRequested);
        QCOMPARE(instance.claim(), SingleInstance::Role::Running);
        QVERIFY(instance.listening());
        QProcess* later = start(0);
        QTRY_COMPARE_WITH_TIMEOUT(asked.count(), 1, 10000);
        QCOMPARE(outputOf(later), QStringLiteral("handed"));
    }

    void otherFilesAtTheAddressAreKept() {
        QFile other(m_address);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("not ours to delete");
        other.close();
        SingleInstance instance(m_address);
        QCOMPARE(instance.claim(), SingleInstance::Role::Running);
        QVERIFY(!instance.listening());
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("not ours to delete"));
    }

    void whatIsNotARequestIsDropped() {
        SingleInstance instance(m_address);
        QSignalSpy asked(&instance, &SingleInstance::showRequested);
        QCOMPARE(instance.claim(), SingleInstance::Role::Running);
        QVERIFY(sendAndSeeClosed(m_address, QByteArray("hide\n")));
        QVERIFY(sendAndSeeClosed(m_address, QByteArray(100000, 'x')));
        QVERIFY(sendAndSeeClosed(m_address, QByteArray("sh")));
        QTest::qWait(50);
        QCOMPARE(asked.count(), 0);
        // A real request still works afterwards.
        QVERIFY(!sendAndSeeClosed(m_address, QByteArray("show\n")));
        QTRY_COMPARE(asked.count(), 1);
    }

    void oneAddressPerUserAndDisplay() {
        const Environment display("DISPLAY"), runtime("XDG_RUNTIME_DIR"), cache("XDG_CACHE_HOME");
        const QString runtimeDir = m_dir->filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtimeDir));
        QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtimeDir.toLocal8Bit());
        qputenv("XDG_CACHE_HOME", m_dir->filePath(QStringLiteral("cache")).toLocal8Bit());

        qputenv("DISPLAY", ":7");
        const QString onSeven = SingleInstanceAddress(QStringLiteral("tarvex"));
        QCOMPARE(onSeven, runtimeDir + QStringLiteral("/tarvex.%3A7"));
        qputenv("DISPLAY", ":7.1");
        QCOMPARE(SingleInstanceAddress(QStringLiteral("tarvex")), onSeven);
        QVERIFY(SingleInstanceAddress(QStringLiteral("manager")) != onSeven);
        qputenv("DISPLAY", ":8");
        QVERIFY(SingleInstanceAddress(QStringLiteral("tarvex")) != onSeven);
        qputenv("DISPLAY", "otherhost:7");
        QVERIFY(SingleInstanceAddress(QStringLiteral("tarvex")) != onSeven);
        qputenv("DISPLAY", "../../x/:7");
        QVERIFY(
            SingleInstanceAddress(QStringLiteral("tarvex")).startsWith(runtimeDir + "/tarvex."));
        QVERIFY(!SingleInstanceAddress(QStringLiteral("tarvex"))
                     .mid(runtimeDir.size() + 1)
                     .contains(QLatin1Char('/')));

        // A runtime directory others can enter is not used: a private folder of the cache is.
        qputenv("DISPLAY", ":7");
        QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::ExeOther);
        const QString inCache = SingleInstanceAddress(QStringLiteral("tarvex"));
        const QString folder = m_dir->filePath(QStringLiteral("cache/xolt-instances"));
        QVERIFY2(inCache.startsWith(folder + QStringLiteral("/tarvex.%3A7.")), qPrintable(inCache));
        QCOMPARE(modeOf(folder) & 0777, mode_t(0700));
        qunsetenv("XDG_RUNTIME_DIR");
        QCOMPARE(SingleInstanceAddress(QStringLiteral("tarvex")), inCache);
    }
};

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--claim") == 0) return claimAsAStart(argc, argv);
    QCoreApplication app(argc, argv);
    SingleInstanceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SingleInstanceTest.moc"
