#pragma once

#include "manager/thumbnails/ThumbnailCache.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace tvx::manager {

// Thumbnails of photos (".bmp") and videos (".boa") made on worker threads and kept in the shared
// thumbnail cache (ThumbnailCache), so that a big folder shows its tiles at once and their
// pictures fill in without ever holding up the window.
//
// Requests are served newest first: the tiles asked for last (those just shown) get their
// pictures first. Requests made in one go, before control returns to the event loop, are all
// ordered before any is started. A path asked for again while it waits moves to the front.
//
// Each request ends in exactly one signal, delivered on the loader's thread, unless cancelAll()
// forgets it first or the loader is destroyed. A sound file (".wav") has no picture: its request
// ends in thumbnailFailed with "A sound file has no picture", and the window shows its sound icon;
// any other kind fails with "No thumbnail for this kind of file". A damaged file fails with the
// reader's message.
class ThumbnailLoader : public QObject {
    Q_OBJECT

public:
    // The user's thumbnail cache, and one worker thread fewer than the machine has (at least 1),
    // so that the window's thread keeps a core.
    explicit ThumbnailLoader(QObject* parent = nullptr);
    // A cache under cacheRoot (empty: none) and the given number of workers (at least 1).
    ThumbnailLoader(const QString& cacheRoot, int workers, QObject* parent = nullptr);
    // Forgets what is waiting, lets the workers finish the file each has in hand and joins them.
    // No signal comes after it.
    ~ThumbnailLoader() override;

    // The most recent request is served first.
    void request(const QString& path);
    // Forgets everything not yet delivered, also what the workers have in hand.
    void cancelAll();

    int workerCount() const { return int(m_workers.size()); }
    static int defaultWorkerCount();

signals:
    void thumbnailReady(const QString& path, const QImage& picture); // fits 128 x 128
    void thumbnailFailed(const QString& path, const QString& message);

private:
    struct Job {
        QString path;
        quint64 serial; // the request's number; a later request of the path supersedes it
    };

    void startWorkers(int count);
    void releaseRequests();
    void work();
    void deliver(const QString& path, const QImage& picture, const QString& message,
                 quint64 generation);

    const ThumbnailCache m_cache;
    std::vector<std::thread> m_workers;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Job> m_queue;               // the newest at the back; guarded by m_mutex
    QHash<QString, quint64> m_latestSerial; // per waiting path; guarded by m_mutex
    quint64 m_nextSerial = 0;               // guarded by m_mutex
    bool m_stopping = false;                // guarded by m_mutex
    // Requests of the window's thread not yet handed to the workers; that thread only.
    std::vector<QString> m_incoming;
    bool m_releaseScheduled = false;
    // Raised by cancelAll: a result made before it is dropped at delivery.
    std::atomic<quint64> m_generation{0};
};

} // namespace tvx::manager
