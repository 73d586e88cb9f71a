#pragma once

#include <chrono>
#include <cstdint>

namespace tvx {

// The wall clock of a recording: frame k (1, 2, ...) shows the screen at start + k x interval,
// or as soon after as the timer that grabs it fires. A tick takes the last frame whose time has
// come, so one that comes late (by less than an interval, as under load) still grabs its own
// frame, and frames whose time passed without a tick (merged or very late timer ticks) are known
// and written again.
class FrameClock {
public:
    using Clock = std::chrono::steady_clock;

    FrameClock() = default;
    FrameClock(Clock::time_point start, std::chrono::milliseconds interval)
        : m_start(start), m_interval(interval) {}

    Clock::time_point start() const { return m_start; }
    std::chrono::milliseconds interval() const { return m_interval; }

    // The number of frames whose time has come at `now`: the whole intervals elapsed; 0 before
    // the start.
    std::int64_t framesDue(Clock::time_point now) const {
        const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - m_start);
        const auto interval = std::chrono::duration_cast<std::chrono::nanoseconds>(m_interval);
        if (elapsed.count() <= 0 || interval.count() <= 0) return 0;
        return elapsed.count() / interval.count();
    }
    // The moment of frame k.
    Clock::time_point frameTime(std::int64_t k) const { return m_start + k * m_interval; }

private:
    Clock::time_point m_start;
    std::chrono::milliseconds m_interval{100};
};

} // namespace tvx
