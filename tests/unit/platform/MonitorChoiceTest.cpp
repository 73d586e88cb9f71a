/*
 * Checks the order in which choosePrimary picks a monitor: the one marked primary, else the one
 * starting at the origin, else the first. Monitors with no area are skipped, and with no monitors
 * the desktop rectangle is returned.
 */
#include "platform/MonitorChoice.h"

#include <gtest/gtest.h>

using namespace tvx;

namespace {

TEST(MonitorChoice, PrefersTheMarkedThenTheOneAtTheOrigin) {
    const Rect desktop{0, 0, 3200, 1200};
    // Above lies at negative y, so it does not touch the origin.
    const Rect left{0, 0, 1280, 1024}, right{1280, 0, 3200, 1200}, above{0, -1080, 1920, 0};
    struct Case {
        const char* name;
        std::vector<Monitor> monitors;
        Rect expected;
    } cases[] = {
        {"marked primary on the right", {{left, false}, {right, true}}, right},
        {"none marked: the one at the origin", {{right, false}, {left, false}}, left},
        {"none marked, none at the origin: the first", {{right, false}, {above, false}}, right},
        {"monitors without area are passed over", {{{5, 5, 5, 900}, true}, {right, false}}, right},
        {"no monitors: the desktop", {}, desktop},
    };
    for (const auto& c : cases)
        EXPECT_EQ(choosePrimary(c.monitors, desktop), c.expected) << c.name;
}

} // namespace
