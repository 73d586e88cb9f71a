// The help window's rules for the tutorial player: which lesson each topic plays, the player's
// command line, and what the player's notices change.

#include "appshell/HelpPlayerLink.h"
#include "tarvex/HelpTopics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using namespace tvx;

namespace {

WindowMessage notice(WindowHandle player, std::uint32_t code) {
    return {HelpPlayerLink::NoticeMessage, player, code};
}

} // namespace

TEST(HelpPlayerLink, TopicsPlayTheirLessons) {
    struct Case {
        const char* caption;
        const char* lesson;
    };
    const Case cases[] = {
        {"Moving Camera", "/opt/tvx/cap15.mtv"},
        {"Capturing a Photo", "/opt/tvx/cap0.mtv"},
        {"Save", "/opt/tvx/cap2.mtv"},
        {"Files Manager", "/opt/tvx/cap7.mtv"},
        {"Auto Save Options", "/opt/tvx/cap13.mtv"},
    };
    for (const Case& c : cases) {
        const auto topic = std::find_if(HelpTopics.begin(), HelpTopics.end(), [&](const auto& t) {
            return std::string(t.caption) == c.caption;
        });
        ASSERT_NE(topic, HelpTopics.end()) << c.caption;
        EXPECT_EQ(HelpPlayerLink::LessonPath("/opt/tvx/", topic->tag), c.lesson) << c.caption;
    }
    // Every lesson from cap0 to cap15 belongs to exactly one topic.
    std::set<int> tags;
    for (const HelpTopic& topic : HelpTopics)
        tags.insert(topic.tag);
    EXPECT_EQ(tags.size(), 16u);
    EXPECT_EQ(*tags.begin(), 0);
    EXPECT_EQ(*tags.rbegin(), 15);
}

TEST(HelpPlayerLink, CommandLineOfThePlayer) {
    EXPECT_EQ(HelpPlayerLink::PlayerProgram("/opt/tvx/"), "/opt/tvx/CapHelp");
    EXPECT_EQ(HelpPlayerLink::SettingsArgument(453, 120, 52428807),
              "Left=453;Top=120;Msg=1024;Wnd=52428807;");
    // A help window partly off the top or left of the screen.
    EXPECT_EQ(HelpPlayerLink::SettingsArgument(-5, -30, 1), "Left=-5;Top=-30;Msg=1024;Wnd=1;");
    // The files manager's player opens where its own layout says.
    EXPECT_EQ(HelpPlayerLink::ManagerPlayerProgram("/opt/tvx/"), "/opt/tvx/ManHelp");
    EXPECT_EQ(HelpPlayerLink::ManagerLessonPath("/opt/tvx/"), "/opt/tvx/man.mtv");
    EXPECT_EQ(HelpPlayerLink::SettingsArgument(52428807), "Msg=1024;Wnd=52428807;");
}

TEST(HelpPlayerLink, NoticesFollowThePlayer) {
    HelpPlayerLink link;
    link.playerStarted();
    EXPECT_FALSE(link.player());
    link.messageReceived(notice(700, HelpPlayerLink::Started));
    EXPECT_EQ(link.player(), 700u);
    for (const std::uint32_t code :
         {HelpPlayerLink::PlaybackStarted, HelpPlayerLink::PlaybackStopped})
        link.messageReceived(notice(700, code));
    EXPECT_EQ(link.player(), 700u);
    link.messageReceived(notice(700, HelpPlayerLink::Ending));
    EXPECT_FALSE(link.player());
}

TEST(HelpPlayerLink, OtherMessagesAndStrangersChangeNothing) {
    HelpPlayerLink link;
    // Before a player was started, nobody can name the window the help window would close.
    link.messageReceived(notice(700, HelpPlayerLink::Started));
    EXPECT_FALSE(link.player());

    link.playerStarted();
    link.messageReceived(notice(700, HelpPlayerLink::Started));
    link.messageReceived({WindowMessage::User + 1, 900, HelpPlayerLink::Started});
    link.messageReceived({WindowMessage::Close, 900, 0});
    link.messageReceived(notice(0, HelpPlayerLink::Started));
    EXPECT_EQ(link.player(), 700u);
    // An earlier player's late ending notice does not forget the running one.
    link.messageReceived(notice(650, HelpPlayerLink::Ending));
    EXPECT_EQ(link.player(), 700u);
}

TEST(HelpPlayerLink, ShowingTheWindowForgetsThePlayer) {
    HelpPlayerLink link;
    link.playerStarted();
    link.messageReceived(notice(700, HelpPlayerLink::Started));
    link.forget();
    EXPECT_FALSE(link.player());
    link.messageReceived(notice(700, HelpPlayerLink::PlaybackStarted));
    EXPECT_FALSE(link.player());
}
