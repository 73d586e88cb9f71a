/*
 * Tests the escaping of text for a terminal and the handling of standard command-line options.
 * TerminalText turns control bytes, backslashes and bytes that are not well-formed UTF-8 into
 * backslash escapes, and FromTerminalText must invert that exactly. TerminalMessage keeps line
 * breaks but escapes the rest. AnswerStandardOptions gets a built argv and answers only an exact
 * --version or --help found before "--".
 */
#include "core/text/TerminalText.h"
#include "core/text/StandardOptions.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace tvx;

namespace {

TEST(TerminalText, EscapesEverythingThatIsNotPrintableText) {
    struct Case {
        std::string text;
        std::string printed;
    };
    // Named escapes cover newline, carriage return, tab and backslash. Other bytes become \x with
    // two lowercase hex digits. Valid multibyte UTF-8 passes through, but a C1 control encoded in
    // UTF-8 is escaped byte by byte.
    const Case cases[] = {
        {"/home/me/Pictures/", "/home/me/Pictures/"},
        {"C:\\dir\\", "C:\\\\dir\\\\"},
        {"two\nlines\r\tend", "two\\nlines\\r\\tend"},
        {"forged\nHideDelay = 5", "forged\\nHideDelay = 5"},
        {"\x1b]0;title\x07\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"del\x7f", "del\\x7f"},
        {"Bilder/\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\xB7", // well-formed UTF-8 stays
         "Bilder/\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\xB7"},
        {"\xC2\x9B"
         "31m",
         "\\xc2\\x9b31m"}, // CSI as a UTF-8 C1 control
        {"\x9B"
         "31m caf\xE9",
         "\\x9b31m caf\\xe9"},                              // Latin-1 bytes are not UTF-8
        {"\xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \xE2\x82", // overlong, surrogate, too high, cut
         "\\xc0\\xaf \\xed\\xa0\\x80 \\xf4\\x90\\x80\\x80 \\xe2\\x82"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TerminalText(c.text), c.printed) << c.printed;
        EXPECT_EQ(FromTerminalText(TerminalText(c.text)), c.text) << c.printed;
    }
}

TEST(TerminalText, MessagesKeepTheirOwnLineBreaks) {
    // CRLF becomes a single newline, while a newline inside a quoted name is still escaped.
    EXPECT_EQ(TerminalMessage("Could not create autosave directories.\r\nChange them."),
              "Could not create autosave directories.\nChange them.");
    EXPECT_EQ(TerminalMessage("Cannot open file \"/a\nb\x1b[1m\". No such file or directory"),
              "Cannot open file \"/a\\nb\\x1b[1m\". No such file or directory");
}

TEST(TerminalText, ReadingBackKeepsABackslashThatStartsNoEscape) {
    EXPECT_EQ(FromTerminalText("C:\\Temp\\"), "C:\\Temp\\");
    // "\x4" lacks a second hex digit, so it is kept literally.
    EXPECT_EQ(FromTerminalText("\\x4"), "\\x4");
    // "\x41" becomes A, "\n" becomes a newline, and an escaped backslash followed by n stays a
    // backslash and n.
    EXPECT_EQ(FromTerminalText("\\x41\\n\\\\n"), "A\n\\n");
}

// The first recognized option wins, as with "-x --version --help". Unknown options are skipped,
// "--" ends the search, and nullopt with nothing printed means the caller carries on.
TEST(StandardOptions, HelpAndVersionAnswerBeforeAnythingElse) {
    struct Case {
        std::vector<const char*> args;
        std::optional<int> status;
        std::string printed;
    };
    const std::string version = "Tarvex " + std::string(ProgramVersion()) + "\n";
    const Case cases[] = {
        {{}, std::nullopt, ""},
        {{"-platform", "offscreen"}, std::nullopt, ""},
        {{"--version"}, 0, version},
        {{"--help"}, 0, "Usage: Tarvex\n"},
        {{"-x", "--version", "--help"}, 0, version},
        {{"--", "--version"}, std::nullopt, ""},
        {{"--versions"}, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        // argv[0] is prepended so that args holds only the options under test.
        std::vector<const char*> argv{"/usr/bin/Tarvex"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::ostringstream out;
        EXPECT_EQ(
            AnswerStandardOptions(int(argv.size()), argv.data(), "Tarvex", "Usage: Tarvex", out),
            c.status);
        EXPECT_EQ(out.str(), c.printed);
    }
    EXPECT_FALSE(ProgramVersion().empty());
}

} // namespace
