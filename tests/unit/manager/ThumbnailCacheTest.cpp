#include "manager/thumbnails/ThumbnailCache.h"

#include "core/Error.h"
#include "manager/thumbnails/ThumbnailJob.h"
#include "support/ScratchDir.h"
#include "support/ThumbnailFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QUrl>

#include <sys/stat.h>
#include <utime.h>

using namespace tvx;
using namespace tvx::manager;
using tvx::testing::quadrants;
using tvx::testing::ScopedEnv;
using tvx::testing::ScratchDir;

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

int permissions(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return -1;
    return int(info.st_mode & 07777);
}

void setMTime(const std::string& path, time_t seconds) {
    const utimbuf times{seconds, seconds};
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

QImage filled(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(ThumbnailCache, NamesFilesByTheMd5OfTheirEscapedUri) {
    struct Case {
        QString path;
        QByteArray uri;
    } cases[] = {
        {QStringLiteral("/tmp/a b.bmp"), "file:///tmp/a%20b.bmp"},
        {QStringLiteral("/home/me/Übung ä.boa"), "file:///home/me/%C3%9Cbung%20%C3%A4.boa"},
        {QStringLiteral("/x/50%#1?.bmp"), "file:///x/50%25%231%3F.bmp"},
        {QStringLiteral("/x/y/../2007-03-05,14-07-55.bmp"), "file:///x/2007-03-05,14-07-55.bmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThumbnailCache::fileUri(c.path), c.uri) << c.path.toStdString();
    // md5 of "file:///tmp/a%20b.bmp", in lower-case hex.
    EXPECT_EQ(ThumbnailCache::thumbnailName("file:///tmp/a%20b.bmp"),
              QStringLiteral("011b2bfb7b1a98a3620fc14a191617ba.png"));
    // A relative path is made absolute first.
    EXPECT_EQ(ThumbnailCache::fileUri(QStringLiteral("x.bmp")),
              QUrl::fromLocalFile(QDir::currentPath() + QStringLiteral("/x.bmp")).toEncoded());
}

TEST(ThumbnailCache, RootFollowsXdgCacheHome) {
    {
        const ScopedEnv cache("XDG_CACHE_HOME", "/somewhere/cache");
        EXPECT_EQ(ThumbnailCache::defaultRoot(), QStringLiteral("/somewhere/cache/thumbnails/"));
    }
    const ScopedEnv home("HOME", "/home/someone");
    for (const char* unusable : {static_cast<const char*>(nullptr), "relative/cache"}) {
        const ScopedEnv cache("XDG_CACHE_HOME", unusable);
        EXPECT_EQ(ThumbnailCache::defaultRoot(),
                  QStringLiteral("/home/someone/.cache/thumbnails/"));
    }
}

TEST(ThumbnailCache, StoresPrivatelyAndFindsOnlyTheSameStateOfTheFile) {
    ScratchDir dir;
    const ThumbnailCache cache(q(dir / "thumbnails"));
    const ThumbnailSource source{"file:///p/a%20b.bmp", 1700000000, 6220854};
    const QImage picture = filled(128, 72, qRgb(10, 200, 30));
    cache.store(source, picture);

    const std::string file = cache.thumbnailPath(source.uri).toStdString();
    EXPECT_EQ(file,
              dir / "thumbnails/normal/" + ThumbnailCache::thumbnailName(source.uri).toStdString());
    EXPECT_EQ(permissions(file), 0600);
    EXPECT_EQ(permissions(dir / "thumbnails"), 0700);
    EXPECT_EQ(permissions(dir / "thumbnails/normal"), 0700);
    QImageReader reader(QString::fromStdString(file));
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage stored = reader.read();
    EXPECT_EQ(stored.text(QStringLiteral("Thumb::URI")), QStringLiteral("file:///p/a%20b.bmp"));
    EXPECT_EQ(stored.text(QStringLiteral("Thumb::MTime")), QStringLiteral("1700000000"));
    EXPECT_EQ(stored.text(QStringLiteral("Thumb::Size")), QStringLiteral("6220854"));
    EXPECT_TRUE(stored.text(QStringLiteral("Software")).startsWith(QStringLiteral("Tarvex")));

    const std::optional<QImage> found = cache.find(source);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, picture);

    ThumbnailSource newer = source;
    newer.mtime += 1;
    ThumbnailSource longer = source;
    longer.size += 1;
    EXPECT_FALSE(cache.find(newer));
    EXPECT_FALSE(cache.find(longer));
    EXPECT_FALSE(cache.findFailure(source));

    // Replaced whole: no temporary file is left beside it.
    cache.store(newer, filled(50, 50, qRgb(1, 2, 3)));
    EXPECT_EQ(QDir(q(dir / "thumbnails/normal")).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(cache.find(source));
    EXPECT_EQ(cache.find(newer)->size(), QSize(50, 50));
}

TEST(ThumbnailCache, PassesOverThumbnailsItCannotUse) {
    ScratchDir dir;
    const ThumbnailCache cache(q(dir / "thumbnails"));
    const ThumbnailSource source{"file:///p/x.bmp", 5, 10};
    const QString path = cache.thumbnailPath(source.uri);
    QDir().mkpath(QFileInfo(path).path());

    // Another program's larger thumbnail with the right keys: not ours to show in 128 x 128.
    QImage large = filled(256, 256, qRgb(0, 0, 0));
    large.setText(QStringLiteral("Thumb::URI"), QString::fromUtf8(source.uri));
    large.setText(QStringLiteral("Thumb::MTime"), QStringLiteral("5"));
    ASSERT_TRUE(large.save(path, "PNG"));
    EXPECT_FALSE(cache.find(source));

    // One without the keys, and a damaged file.
    ASSERT_TRUE(filled(8, 8, qRgb(0, 0, 0)).save(path, "PNG"));
    EXPECT_FALSE(cache.find(source));
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("\x89PNG\r\n\x1a\n garbage");
    damaged.close();
    EXPECT_FALSE(cache.find(source));
}

TEST(ThumbnailCache, NotesFailuresInItsOwnFailDirectory) {
    ScratchDir dir;
    const ThumbnailCache cache(q(dir / "thumbnails"));
    const ThumbnailSource source{"file:///p/bad.boa", 7, 99};
    cache.storeFailure(source, QStringLiteral("BOA data is damaged"));
    const std::string file = cache.failurePath(source.uri).toStdString();
    EXPECT_EQ(file, dir / "thumbnails/fail/tarvex-3.0/" +
                        ThumbnailCache::thumbnailName(source.uri).toStdString());
    EXPECT_EQ(permissions(file), 0600);
    EXPECT_EQ(permissions(dir / "thumbnails/fail"), 0700);
    EXPECT_EQ(cache.findFailure(source), QStringLiteral("BOA data is damaged"));
    EXPECT_FALSE(cache.find(source));
    ThumbnailSource changed = source;
    changed.mtime = 8;
    EXPECT_FALSE(cache.findFailure(changed));
}

TEST(ThumbnailCache, AnUnwritableCacheThrowsAndKeepsNothingHalfWritten) {
    ScratchDir dir;
    dir.write("thumbnails", "a file where the directory should be");
    const ThumbnailCache cache(q(dir / "thumbnails"));
    const ThumbnailSource source{"file:///p/x.bmp", 1, 1};
    EXPECT_THROW(cache.store(source, filled(4, 4, 0)), Error);
    EXPECT_THROW(cache.storeFailure(source, QStringLiteral("x")), Error);
    EXPECT_FALSE(cache.find(source));
}

// The whole way of one request: cache hits, regeneration and noted failures.
class ProduceThumbnail : public ::testing::Test {
protected:
    ScratchDir dir;
    ThumbnailCache cache{q(dir / "cache/thumbnails")};

    ThumbnailOutcome produce(const std::string& name) {
        return produceThumbnail(cache, q(dir / name));
    }
    QString cachedFile(const std::string& name) const {
        return cache.thumbnailPath(ThumbnailCache::fileUri(q(dir / name)));
    }
};

TEST_F(ProduceThumbnail, UsesTheCacheUntilTheFileChanges) {
    const std::string photo = dir / "photos/2007-03-05,14-07-55.bmp";
    QDir().mkpath(q(dir / "photos"));
    tvx::testing::writeBmpFile(photo, quadrants(400, 300, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000));
    setMTime(photo, 1'000'000);

    ThumbnailOutcome first = produce("photos/2007-03-05,14-07-55.bmp");
    ASSERT_TRUE(first.ok()) << first.message.toStdString();
    EXPECT_EQ(first.picture.size(), QSize(128, 96));
    EXPECT_EQ(first.picture.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_TRUE(QFile::exists(cachedFile("photos/2007-03-05,14-07-55.bmp")));

    // New content behind the same time and size: the cache answers, the file is not read.
    tvx::testing::writeBmpFile(photo, quadrants(400, 300, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF));
    setMTime(photo, 1'000'000);
    EXPECT_EQ(produce("photos/2007-03-05,14-07-55.bmp").picture.pixel(5, 5), qRgb(255, 0, 0));

    // A later time: made again and stored again with the new time.
    setMTime(photo, 1'000'060);
    EXPECT_EQ(produce("photos/2007-03-05,14-07-55.bmp").picture.pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(
        QImage(cachedFile("photos/2007-03-05,14-07-55.bmp")).text(QStringLiteral("Thumb::MTime")),
        QStringLiteral("1000060"));
}

TEST_F(ProduceThumbnail, NotesADamagedFileUntilItChanges) {
    const std::string video = dir.write("bad.boa", "not a video at all");
    setMTime(video, 2'000'000);
    const ThumbnailOutcome first = produce("bad.boa");
    EXPECT_FALSE(first.ok());
    EXPECT_EQ(first.message, QStringLiteral("Error"));
    const ThumbnailSource source{ThumbnailCache::fileUri(q(video)), 2'000'000, 18};
    EXPECT_EQ(cache.findFailure(source), first.message);

    // A good video of the same size and time is still taken for the damaged one...
    tvx::testing::writeBoaFile(video, {quadrants(8, 8, 0, 0, 0, 0)});
    ::truncate(video.c_str(), 18);
    setMTime(video, 2'000'000);
    EXPECT_EQ(produce("bad.boa").message, first.message);
    // ...until it changes.
    tvx::testing::writeBoaFile(video, {quadrants(8, 8, 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00)});
    const ThumbnailOutcome again = produce("bad.boa");
    ASSERT_TRUE(again.ok()) << again.message.toStdString();
    EXPECT_EQ(again.picture.size(), QSize(8, 8));
    EXPECT_EQ(again.picture.pixel(0, 0), qRgb(0, 255, 0));
}

TEST_F(ProduceThumbnail, FailsWithoutNotingWhatIsNoFaultOfTheContent) {
    dir.write("x.wav", "RIFF");
    dir.write("x.txt", "text");
    struct Case {
        std::string name;
        QString message;
    } cases[] = {
        {"x.wav", QStringLiteral("A sound file has no picture")},
        {"x.txt", QStringLiteral("No thumbnail for this kind of file")},
        {"gone.bmp", q("Cannot open file \"" + dir / "gone.bmp" + "\". No such file or directory")},
        {"cache/thumbnails/inside.bmp", QStringLiteral("No thumbnail for this kind of file")},
    };
    for (const Case& c : cases) {
        const ThumbnailOutcome outcome = produce(c.name);
        EXPECT_FALSE(outcome.ok()) << c.name;
        EXPECT_EQ(outcome.message, c.message) << c.name;
    }
    EXPECT_FALSE(dir.exists("cache/thumbnails/fail"));
}

TEST_F(ProduceThumbnail, ShowsThePictureWhenTheCacheCannotBeWritten) {
    ScratchDir other;
    other.write("thumbnails", "not a directory");
    const ThumbnailCache blocked(q(other / "thumbnails"));
    tvx::testing::writeBmpFile(dir / "p.bmp",
                               quadrants(20, 10, 0x808080, 0x808080, 0x808080, 0x808080));
    const ThumbnailOutcome outcome = produceThumbnail(blocked, q(dir / "p.bmp"));
    ASSERT_TRUE(outcome.ok()) << outcome.message.toStdString();
    EXPECT_EQ(outcome.picture.size(), QSize(20, 10));
}

} // namespace
