#include "export/OrderedWorkers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

using namespace tvx;

namespace {

TEST(OrderedWorkers, HandsResultsBackInTheOrderGivenWhateverFinishesFirst) {
    // Early jobs take longest, so later ones finish first.
    OrderedWorkers<int, int> workers(4, [](const int& n) {
        std::this_thread::sleep_for(std::chrono::milliseconds((20 - n) * 2));
        return n * n;
    });
    for (int n = 0; n < 20; ++n)
        workers.push(n);
    EXPECT_EQ(workers.inFlight(), 20u);
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(workers.pop(), n * n);
    EXPECT_EQ(workers.inFlight(), 0u);
    EXPECT_FALSE(workers.ready());
}

TEST(OrderedWorkers, GivesAJobsExceptionInItsPlace) {
    OrderedWorkers<int, int> workers(2, [](const int& n) {
        if (n == 2) throw std::runtime_error("job 2 failed");
        return n;
    });
    for (int n = 0; n < 4; ++n)
        workers.push(n);
    EXPECT_EQ(workers.pop(), 0);
    EXPECT_EQ(workers.pop(), 1);
    EXPECT_THROW(workers.pop(), std::runtime_error);
    EXPECT_EQ(workers.pop(), 3);
}

TEST(OrderedWorkers, StopsWithJobsStillQueued) {
    std::atomic<int> started{0};
    {
        OrderedWorkers<int, int> workers(1, [&](const int& n) {
            ++started;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return n;
        });
        for (int n = 0; n < 50; ++n)
            workers.push(n);
    }
    EXPECT_LT(started.load(), 50);
}

} // namespace
