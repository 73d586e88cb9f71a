#include "manager/thumbnails/ThumbnailLoader.h"

#include "manager/thumbnails/ThumbnailJob.h"

#include <QMetaObject>

#include <algorithm>

namespace tvx::manager {

ThumbnailLoader::ThumbnailLoader(QObject* parent)
    : ThumbnailLoader(ThumbnailCache::defaultRoot(), defaultWorkerCount(), parent) {}

ThumbnailLoader::ThumbnailLoader(const QString& cacheRoot, int workers, QObject* parent)
    : QObject(parent), m_cache(cacheRoot) {
    startWorkers(std::max(1, workers));
}

ThumbnailLoader::~ThumbnailLoader() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
        m_latestSerial.clear();
    }
    m_generation.fetch_add(1);
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    // Results the workers posted before they ended are dropped with this object's events.
}

int ThumbnailLoader::defaultWorkerCount() {
    return std::max(1, int(std::thread::hardware_concurrency()) - 1);
}

void ThumbnailLoader::startWorkers(int count) {
    m_workers.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        m_workers.emplace_back([this] { work(); });
}

void ThumbnailLoader::request(const QString& path) {
    m_incoming.push_back(path);
    if (m_releaseScheduled) return;
    m_releaseScheduled = true;
    // A burst of requests (a whole folder's tiles) is handed over in one piece once the event
    // loop runs again, so its newest request is the first one started.
    QMetaObject::invokeMethod(this, &ThumbnailLoader::releaseRequests, Qt::QueuedConnection);
}

void ThumbnailLoader::releaseRequests() {
    m_releaseScheduled = false;
    if (m_incoming.empty()) return;
    {
        const std::lock_guard lock(m_mutex);
        for (QString& path : m_incoming) {
            const quint64 serial = m_nextSerial++;
            m_latestSerial.insert(path, serial);
            m_queue.push_back({std::move(path), serial});
        }
    }
    m_incoming.clear();
    m_wake.notify_all();
}

void ThumbnailLoader::cancelAll() {
    m_incoming.clear();
    {
        const std::lock_guard lock(m_mutex);
        m_queue.clear();
        m_latestSerial.clear();
        m_generation.fetch_add(1);
    }
}

void ThumbnailLoader::work() {
    for (;;) {
        QString path;
        quint64 generation = 0;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping) return;
            Job job = std::move(m_queue.back());
            m_queue.pop_back();
            const auto latest = m_latestSerial.constFind(job.path);
            if (latest == m_latestSerial.constEnd() || *latest != job.serial)
                continue; // asked for again later: that request serves it
            m_latestSerial.erase(latest);
            path = std::move(job.path);
            // Read under the lock that cancelAll also takes: a job taken before a cancel carries
            // the old generation, one taken after it the new one.
            generation = m_generation.load();
        }
        const ThumbnailOutcome outcome = produceThumbnail(m_cache, path);
        QMetaObject::invokeMethod(
            this,
            [this, path, picture = outcome.picture, message = outcome.message, generation] {
                deliver(path, picture, message, generation);
            },
            Qt::QueuedConnection);
    }
}

void ThumbnailLoader::deliver(const QString& path, const QImage& picture, const QString& message,
                              quint64 generation) {
    if (generation != m_generation.load()) return; // cancelled since the job was taken
    if (!picture.isNull())
        emit thumbnailReady(path, picture);
    else
        emit thumbnailFailed(path, message);
}

} // namespace tvx::manager
