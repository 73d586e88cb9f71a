/*
 * Tests settingsValue, which finds a key in a semicolon-separated settings string and returns its
 * value as a signed 32-bit number, or -1 when the key is absent. It also tests the messages thrown
 * for values that are not numbers or are not closed by ';'.
 */
#include "core/formats/SettingsArgument.h"

#include "core/Error.h"

#include <gtest/gtest.h>

using namespace tvx;

// Keys match in any case, and a leading '+' or '-' is accepted. The full int range is read, and an
// empty string or absent key gives -1.
TEST(SettingsArgument, FindsKeysWithoutRegardToCase) {
    const struct {
        const char* key;
        const char* settings;
        int want;
    } cases[] = {
        {"Left", "Left=120;Top=45;Msg=1024;Wnd=8388621;", 120},
        {"Top", "Left=120;Top=45;Msg=1024;Wnd=8388621;", 45},
        {"Wnd", "Left=120;Top=45;Msg=1024;Wnd=8388621;", 8388621},
        // the files manager passes no position: the layout record's stays
        {"Left", "Msg=1024;Wnd=77;", -1},
        {"Top", "Msg=1024;Wnd=77;", -1},
        {"Msg", "msg=1024;WND=77;", 1024},
        {"wnd", "msg=1024;WND=77;", 77},
        {"Left", "LEFT=-20;", -20},
        {"Left", "Left=+7;", 7},
        {"Top", "", -1},
        {"Wnd", "Wnd=2147483647;", 2147483647},
        {"Wnd", "Wnd=-2147483648;", -2147483647 - 1},
        // the first occurrence of the key's text wins, wherever it is
        {"Top", "Top=1;Top=2;", 1},
        // whatever character follows the key is skipped as its '='
        {"Top", "Top:5;", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settingsValue(c.key, c.settings), c.want) << c.key << " in " << c.settings;
}

// The text between the character skipped as '=' and the ';' must be a whole number in int range. A
// trailing space, a doubled sign and 2147483648 all fail, and the message quotes that text.
TEST(SettingsArgument, ValuesThatAreNoNumbersOrLackTheSemicolonAreErrors) {
    const struct {
        const char* key;
        const char* settings;
        const char* error;
    } cases[] = {
        {"Left", "Left=abc;", "The value of Left in \"Left=abc;\" is not a number: \"abc\""},
        {"Left", "Left=;", "The value of Left in \"Left=;\" is not a number: \"\""},
        {"Left", "Left=12 ;", "The value of Left in \"Left=12 ;\" is not a number: \"12 \""},
        {"Left", "Left=+-3;", "The value of Left in \"Left=+-3;\" is not a number: \"+-3\""},
        {"Wnd", "Wnd=2147483648;",
         "The value of Wnd in \"Wnd=2147483648;\" is not a number: \"2147483648\""},
        {"Wnd", "Msg=1024;Wnd=77",
         "The value of Wnd in \"Msg=1024;Wnd=77\" is not followed by ';'"},
        {"Wnd", "Wnd", "The value of Wnd in \"Wnd\" is not followed by ';'"},
    };
    for (const auto& c : cases) {
        try {
            settingsValue(c.key, c.settings);
            ADD_FAILURE() << c.settings << ": no error";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}
