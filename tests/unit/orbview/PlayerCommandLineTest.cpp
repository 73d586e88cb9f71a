#include "orbview/PlayerCommandLine.h"
#include "orbview/LayoutGeometry.h"

#include <gtest/gtest.h>

using namespace tvx;

namespace {

TEST(PlayerCommandLine, ReadsWhatTheLaunchersWrite) {
    struct Case {
        std::vector<std::string> arguments;
        int left, top, message, launcher;
        bool notifies;
    } cases[] = {
        {{"/opt/cap3.mtv", "Left=510;Top=120;Msg=1024;Wnd=4194305;"},
         510,
         120,
         1024,
         4194305,
         true},
        // The files manager gives no place: the layout's stays.
        {{"/opt/man.mtv", "Msg=1024;Wnd=77;"}, -1, -1, 1024, 77, true},
        // Keys in any case.
        {{"/opt/man.mtv", "msg=1024;WND=77;"}, -1, -1, 1024, 77, true},
        // Only one of the two: no notices at all.
        {{"/opt/man.mtv", "Msg=1024;"}, -1, -1, 1024, -1, false},
        {{"/opt/man.mtv"}, -1, -1, -1, -1, false},
        // A value that is no number, or lacks its ';', counts as not given.
        {{"/opt/man.mtv", "Left=abc;Msg=1024;Wnd=9"}, -1, -1, 1024, -1, false},
        {{}, -1, -1, -1, -1, false},
    };
    for (const Case& c : cases) {
        const PlayerCommandLine line = PlayerCommandLine::parse(c.arguments);
        EXPECT_EQ(line.path, c.arguments.empty() ? "" : c.arguments[0]);
        EXPECT_EQ(line.left, c.left);
        EXPECT_EQ(line.top, c.top);
        EXPECT_EQ(line.message, c.message);
        EXPECT_EQ(line.launcher, c.launcher);
        EXPECT_EQ(line.notifies(), c.notifies);
    }
}

TEST(AnchoredRect, FollowsTheEdgesItIsAnchoredTo) {
    const Rect designed{10, 20, 110, 70};
    const Size before{200, 100}, after{260, 140}; // 60 wider, 40 taller
    struct Case {
        Anchors anchors;
        Rect expected;
    } cases[] = {
        {{true, true, false, false}, {10, 20, 110, 70}},   // stays
        {{true, true, true, true}, {10, 20, 170, 110}},    // stretches
        {{false, false, true, true}, {70, 60, 170, 110}},  // moves with the far edges
        {{false, false, false, false}, {40, 40, 140, 90}}, // keeps to the middle
    };
    for (const Case& c : cases)
        EXPECT_EQ(anchoredRect(designed, before, after, c.anchors), c.expected);
}

} // namespace
