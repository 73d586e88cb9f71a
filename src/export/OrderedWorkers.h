#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace tvx {

// Runs one job per input on worker threads and hands the results back strictly in the order
// the inputs were given, so that what is written from them is exactly what one thread doing
// the jobs in turn would write. A job's exception comes back in its place, from pop().
//
// The caller bounds the memory: it asks inFlight() before it pushes more. Destroying the
// object drops the jobs not yet started and waits for the running ones.
template <typename Input, typename Output> class OrderedWorkers {
public:
    using Job = std::function<Output(const Input&)>;

    OrderedWorkers(int threads, Job job) : m_job(std::move(job)) {
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this] { work(); });
    }
    ~OrderedWorkers() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_queue.clear();
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }
    OrderedWorkers(const OrderedWorkers&) = delete;
    OrderedWorkers& operator=(const OrderedWorkers&) = delete;

    void push(Input input) {
        {
            std::lock_guard lock(m_mutex);
            m_queue.emplace_back(m_pushed++, std::move(input));
        }
        m_wake.notify_one();
    }

    // Inputs pushed whose results have not been popped yet.
    std::uint64_t inFlight() const {
        std::lock_guard lock(m_mutex);
        return m_pushed - m_popped;
    }
    // Whether the next result in order is there.
    bool ready() const {
        std::lock_guard lock(m_mutex);
        return m_done.count(m_popped) != 0;
    }
    // Waits for the next result in order; there must be one in flight.
    Output pop() {
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [&] { return m_done.count(m_popped) != 0; });
        auto node = m_done.extract(m_popped++);
        lock.unlock();
        if (node.mapped().error) std::rethrow_exception(node.mapped().error);
        return std::move(node.mapped().value);
    }

private:
    struct Result {
        Output value{};
        std::exception_ptr error;
    };

    void work() {
        for (;;) {
            std::pair<std::uint64_t, Input> item;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
                if (m_stopping) return;
                item = std::move(m_queue.front());
                m_queue.pop_front();
            }
            Result result;
            try {
                result.value = m_job(item.second);
            } catch (...) {
                result.error = std::current_exception();
            }
            {
                std::lock_guard lock(m_mutex);
                m_done.emplace(item.first, std::move(result));
            }
            m_finished.notify_all();
        }
    }

    Job m_job;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::deque<std::pair<std::uint64_t, Input>> m_queue;
    std::map<std::uint64_t, Result> m_done;
    std::uint64_t m_pushed = 0;
    std::uint64_t m_popped = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace tvx
