/*
 * Encodes video frames on a background thread into a file through a TBOA writer. push queues
 * frames under the mutex and wakes the thread; run applies each frame onto m_picture, which
 * carries the picture from frame to frame, writes it and flushes at most every flushEvery. In
 * After mode frames wait until finish is called or the queued bytes pass earlyBytes. finish lets
 * the queue drain and closes the file, abandon drops the queue and joins, and waitFinished waits
 * on m_done for m_finished.
 */
#include "capture/FrameEncoder.h"

#include "core/Error.h"

#include <sys/resource.h>
#include <unistd.h>

namespace tvx {

namespace {

// Grabs are on time only when they never wait for the encoder: its thread yields to them.
void lowerThisThreadsPriority() {
    // On Linux a thread's nice value is its own; a failure leaves the thread as it was.
    (void)setpriority(PRIO_PROCESS, id_t(gettid()), 10);
}

} // namespace

// The writer is fully set up and its header flushed before the thread starts, so run never sees a
// half-opened writer.
FrameEncoder::FrameEncoder(FileStream file, const VideoHeader& header, EncodeMode mode,
                           const EncoderLimits& limits)
    : m_path(file.path()), m_file(std::move(file)), m_mode(mode), m_limits(limits),
      m_picture(header.width, header.height, 0xFF) {
    m_boa.SetWidth(header.width);
    m_boa.SetHeight(header.height);
    m_boa.SetInterval(header.interval);
    m_boa.SetTitle(header.title);
    m_boa.SetCompressionLevel(TBOA::TCompressionLevel::Best);
    m_boa.SetStream(&m_file);
    m_boa.OpenWrite();
    // Even a recording that never writes a frame leaves a readable header.
    m_boa.FlushWrite();
    m_thread = std::thread([this] { run(); });
}

FrameEncoder::~FrameEncoder() {
    // An encoder destroyed without finishing drops its queue and joins its thread; after a
    // finished run the join returns at once.
    abandon();
}

void FrameEncoder::push(QueuedFrame frame) {
    // The size is taken before the frame is moved into the queue.
    const std::size_t bytes = frame.bytes();
    {
        std::lock_guard lock(m_mutex);
        // After an error, finish or abandon, further frames are silently dropped.
        if (m_error || m_finishing || m_abandoning) return;
        m_queue.push_back(std::move(frame));
        m_queuedBytes += bytes;
    }
    m_wake.notify_one();
}

void FrameEncoder::finish() {
    {
        std::lock_guard lock(m_mutex);
        m_finishing = true;
    }
    m_wake.notify_one();
}

void FrameEncoder::abandon() {
    {
        std::lock_guard lock(m_mutex);
        m_abandoning = true;
        m_queue.clear();
        m_queuedBytes = 0;
    }
    m_wake.notify_one();
    // The join waits for a frame being written without the lock; the loop then breaks because
    // m_abandoning is tested first.
    if (m_thread.joinable()) m_thread.join();
}

bool FrameEncoder::waitFinished(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    // True when the thread ends within the limit, whether it succeeded, failed or was abandoned;
    // false on timeout.
    return m_done.wait_for(lock, limit, [this] { return m_finished.load(); });
}

std::optional<std::string> FrameEncoder::error() const {
    std::lock_guard lock(m_mutex);
    return m_error;
}

std::size_t FrameEncoder::queueLength() const {
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

bool FrameEncoder::mayEncode() const {
    // Called with the mutex held from run. Example: in After mode frames stay queued until their
    // bytes exceed earlyBytes, then encoding starts before the stop.
    return m_mode == EncodeMode::During || m_finishing ||
           m_queuedBytes.load() > m_limits.earlyBytes;
}

void FrameEncoder::run() {
    lowerThisThreadsPriority();
    auto lastFlush = std::chrono::steady_clock::now();
    bool unflushed = false;
    // The mutex is held only while waiting and taking a frame; encoding and flushing run unlocked
    // so push is never blocked by a write.
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Frames wait unencoded while nothing asks for them; written ones are flushed in time.
        const auto flushDue = lastFlush + m_limits.flushEvery;
        const auto work = [this] {
            return m_abandoning || (!m_queue.empty() && mayEncode()) ||
                   (m_finishing && m_queue.empty());
        };
        // With frames written but not flushed, the wait ends at flushDue at the latest, so a pause
        // still flushes them.
        if (unflushed)
            m_wake.wait_until(lock, flushDue, work);
        else
            m_wake.wait(lock, work);
        if (m_abandoning) break;
        if (!m_queue.empty() && mayEncode()) {
            QueuedFrame frame = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            try {
                ApplyQueuedFrame(frame, m_picture);
                m_boa.WriteFrame(m_picture);
                unflushed = true;
                const auto now = std::chrono::steady_clock::now();
                if (now - lastFlush >= m_limits.flushEvery) {
                    m_boa.FlushWrite();
                    lastFlush = now;
                    unflushed = false;
                }
                ++m_framesEncoded;
            } catch (const std::exception& error) {
                lock.lock();
                m_error = error.what();
                m_queue.clear();
                m_queuedBytes = 0;
                break;
            }
            // m_queuedBytes is atomic, so it is lowered after the write without the lock.
            m_queuedBytes -= frame.bytes();
            lock.lock();
            continue;
        }
        if (m_finishing && m_queue.empty()) {
            lock.unlock();
            try {
                // Only this normal close reports its errors; on failure m_error is set and the
                // thread ends without the closing path below.
                closeFile(true);
            } catch (const std::exception& error) {
                lock.lock();
                m_error = error.what();
                m_finished = true;
                m_done.notify_all();
                return;
            }
            lock.lock();
            m_finished = true;
            m_done.notify_all();
            return;
        }
        // A pause in the frames (or the wait for the stop): what was written becomes readable.
        if (unflushed && std::chrono::steady_clock::now() >= flushDue) {
            lock.unlock();
            try {
                m_boa.FlushWrite();
            } catch (const std::exception& error) {
                lock.lock();
                m_error = error.what();
                m_queue.clear();
                m_queuedBytes = 0;
                break;
            }
            lock.lock();
            lastFlush = std::chrono::steady_clock::now();
            unflushed = false;
        }
    }
    // Abandoned or failed: the file keeps the frames written so far.
    lock.unlock();
    try {
        // Errors of this close are swallowed: an earlier error in m_error stays the reported one.
        closeFile(false);
    } catch (...) {
    }
    lock.lock();
    m_finished = true;
    m_done.notify_all();
}

void FrameEncoder::closeFile(bool reportErrors) {
    try {
        // CloseWrite runs only while the writer is still writing; reportErrors decides whether a
        // failure of either step is rethrown.
        if (m_boa.Mode() == TBOA::TBOAMode::Writing) m_boa.CloseWrite();
        m_file.close();
    } catch (...) {
        if (reportErrors) throw;
    }
}

} // namespace tvx
