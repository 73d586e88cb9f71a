// The thumbnail loader: newest first, every request answered once, cancelling and destruction
// with work in hand, and the user's cache by default.

#include "manager/thumbnails/ThumbnailLoader.h"

#include "support/ScratchDir.h"
#include "support/ThumbnailFiles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using tvx::manager::ThumbnailCache;
using tvx::manager::ThumbnailLoader;
using tvx::testing::ScratchDir;

namespace {

// Generous: the tests run beside others under the sanitizers.
constexpr int Patience = 60000;

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// count photos 0.bmp, 1.bmp, ... of the given size, each of its own grey.
QStringList photos(const ScratchDir& dir, int count, int width = 64, int height = 48) {
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const std::string path = dir / (std::to_string(i) + ".bmp");
        tvx::Bitmap picture(width, height);
        picture.fill(std::uint8_t(i * 7));
        tvx::testing::writeBmpFile(path, picture);
        paths << q(path);
    }
    return paths;
}

QStringList pathsOf(const QSignalSpy& spy) {
    QStringList paths;
    for (const QList<QVariant>& call : spy)
        paths << call.at(0).toString();
    return paths;
}

} // namespace

class ThumbnailLoaderTest : public QObject {
    Q_OBJECT

private slots:
    // Requests made in one go are served newest first by a single worker; a path asked for again
    // moves to the front and is answered once.
    void servesTheNewestRequestFirst() {
        ScratchDir dir;
        const QStringList files = photos(dir, 6);
        ThumbnailLoader loader(q(dir / "cache"), 1);
        QSignalSpy ready(&loader, &ThumbnailLoader::thumbnailReady);
        for (const QString& file : files)
            loader.request(file);
        loader.request(files[2]);
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 6, Patience);
        QCOMPARE(pathsOf(ready),
                 QStringList({files[2], files[5], files[4], files[3], files[1], files[0]}));
        QTest::qWait(100);
        QCOMPARE(ready.size(), 6);
    }

    // Every request ends in one signal: a picture within 128 x 128, or a failure with its text.
    void answersEveryKindOfFile() {
        ScratchDir dir;
        const QString big = photos(dir, 1, 1920, 1080).front();
        const QString video = q(dir / "v.boa");
        tvx::testing::writeBoaFile(
            video.toStdString(),
            {tvx::testing::quadrants(300, 600, 0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF)});
        const QString sound = q(dir.write("s.wav", "RIFF"));
        const QString damaged = q(dir.write("d.boa", "damaged"));
        ThumbnailLoader loader(q(dir / "cache"), 2);
        QSignalSpy ready(&loader, &ThumbnailLoader::thumbnailReady);
        QSignalSpy failed(&loader, &ThumbnailLoader::thumbnailFailed);
        for (const QString& file : {big, video, sound, damaged})
            loader.request(file);
        QTRY_COMPARE_WITH_TIMEOUT(ready.size() + failed.size(), 4, Patience);

        QMap<QString, QImage> pictures;
        for (const QList<QVariant>& call : ready)
            pictures.insert(call.at(0).toString(), call.at(1).value<QImage>());
        QCOMPARE(pictures.keys().size(), 2);
        QCOMPARE(pictures.value(big).size(), QSize(128, 72));
        QCOMPARE(pictures.value(video).size(), QSize(64, 128));
        QCOMPARE(pictures.value(video).pixel(10, 10), qRgb(255, 0, 0));
        QCOMPARE(pictures.value(video).pixel(10, 120), qRgb(0, 0, 255));
        QMap<QString, QString> messages;
        for (const QList<QVariant>& call : failed)
            messages.insert(call.at(0).toString(), call.at(1).toString());
        QCOMPARE(messages.value(sound), QStringLiteral("A sound file has no picture"));
        QCOMPARE(messages.value(damaged), QStringLiteral("Error"));
    }

    // Nothing asked for before cancelAll is delivered: neither what waits nor what a worker has
    // in hand. Requests after it are served as usual.
    void cancelAllForgetsEverythingNotDelivered() {
        ScratchDir dir;
        const QStringList files = photos(dir, 30, 640, 480);
        const QString sentinel = q(dir / "sentinel.bmp");
        tvx::testing::writeBmpFile(sentinel.toStdString(), tvx::Bitmap(8, 8));
        ThumbnailLoader loader(q(dir / "cache"), 1);
        QSignalSpy ready(&loader, &ThumbnailLoader::thumbnailReady);

        // Before any is handed to a worker.
        for (const QString& file : files)
            loader.request(file);
        loader.cancelAll();
        loader.request(sentinel);
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, Patience);
        QCOMPARE(pathsOf(ready), QStringList({sentinel}));

        // While the worker is busy: cancel at the first delivery.
        ready.clear();
        QFile::remove(sentinel);
        tvx::testing::writeBmpFile(sentinel.toStdString(), tvx::Bitmap(9, 9));
        QStringList seen;
        connect(&loader, &ThumbnailLoader::thumbnailReady, this, [&](const QString& path) {
            seen << path;
            if (seen.size() == 1) {
                loader.cancelAll();
                loader.request(sentinel);
            }
        });
        for (const QString& file : files)
            loader.request(file);
        QTRY_VERIFY_WITH_TIMEOUT(seen.contains(sentinel), Patience);
        QTest::qWait(200);
        QCOMPARE(seen, QStringList({files.back(), sentinel}));
    }

    // Destroying the loader with work waiting and in hand joins its workers; nothing arrives
    // afterwards (the sanitizers catch a worker outliving it).
    void destructionWithWorkInHand() {
        ScratchDir dir;
        const QStringList files = photos(dir, 20, 640, 480);
        int after = 0;
        auto loader = std::make_unique<ThumbnailLoader>(q(dir / "cache"), 2);
        bool first = false;
        connect(loader.get(), &ThumbnailLoader::thumbnailReady, this, [&] { first = true; });
        for (const QString& file : files)
            loader->request(file);
        QTRY_VERIFY_WITH_TIMEOUT(first, Patience);
        connect(loader.get(), &ThumbnailLoader::thumbnailReady, this, [&] { ++after; });
        loader.reset();
        QTest::qWait(300);
        QCOMPARE(after, 0);
    }

    // Made without a cache directory, the loader keeps its thumbnails in the user's cache.
    void keepsThumbnailsInTheUsersCache() {
        ScratchDir dir;
        tvx::testing::ScopedEnv cache("XDG_CACHE_HOME", (dir / "xdg").c_str());
        const QString file = photos(dir, 1).front();
        ThumbnailLoader loader;
        QVERIFY(loader.workerCount() >= 1);
        QSignalSpy ready(&loader, &ThumbnailLoader::thumbnailReady);
        loader.request(file);
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, Patience);
        QVERIFY(QFile::exists(q(dir / "xdg/thumbnails/normal/") +
                              ThumbnailCache::thumbnailName(ThumbnailCache::fileUri(file))));
    }
};

QTEST_MAIN(ThumbnailLoaderTest)
#include "ThumbnailLoaderTest.moc"
