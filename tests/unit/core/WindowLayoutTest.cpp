/*
 * Tests WindowLayout's binary record and its text form. Write and Read round-trip a reference
 * layout byte for byte. A centred window leaves out left and top, each text has a length byte, and
 * every truncated record is refused. formatLayoutText, parseLayoutText and layoutValues turn the
 * layout into name = value lines and back. The shipped layout file must parse to the reference,
 * and parse errors name the line and the field.
 */
#include "core/formats/WindowLayout.h"

#include "core/Error.h"
#include "core/io/MemoryStream.h"
#include "core/formats/WindowLayoutText.h"

#include "LeBytes.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace tvx;

namespace {

// The layout that ships with the files manager's help player.
WindowLayout managerHelp() {
    // Fields left unset keep their default values, which the expected record shows as zeros, such
    // as the size limits.
    WindowLayout l;
    l.centred = 1;
    l.width = 414;
    l.height = 498;
    l.colour = 0xFF00000F;
    l.caption = "Tarvex Files Manager Help";
    l.pictureWidth = 406;
    l.pictureHeight = 342;
    l.pictureAnchorLeft = l.pictureAnchorTop = 1;
    l.pictureColour = 0x00FFFFFF;
    l.descriptionTop = 342;
    l.descriptionWidth = 406;
    l.descriptionHeight = 121;
    l.descriptionAnchorLeft = l.descriptionAnchorTop = 1;
    l.descriptionColour = 0xFF000005;
    l.verticalScrollBar = 1;
    l.descriptionVisible = 1;
    l.fontName = "MS Sans Serif";
    l.fontSize = 8;
    l.fontColour = 0xFF000008;
    l.wordWrap = 1;
    return l;
}

// Any Error from Write propagates to the caller.
std::vector<std::uint8_t> written(const WindowLayout& layout) {
    MemoryStream stream;
    layout.Write(stream);
    return stream.bytes();
}

// Gives the message of an Error thrown by f, or an empty string when none is thrown.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(WindowLayout, ManagerHelpRecordBytes) {
    // Centred is 1, so width and height follow it directly; each text is one length byte followed
    // by its characters.
    const auto want = LeBytes()
                          .u8(1) // centred: no left, no top
                          .u16(414)
                          .u16(498) // width, height
                          .u16(0)
                          .u16(0)
                          .u16(0)
                          .u16(0)                               // no size limits
                          .u8(0)                                // not sizeable
                          .u32(0xFF00000F)                      // clBtnFace
                          .counted("Tarvex Files Manager Help") // caption
                          .u16(0)
                          .u16(0)
                          .u16(406)
                          .u16(342) // picture area
                          .u8(1)
                          .u8(1)
                          .u8(0)
                          .u8(0)           // anchored left and top
                          .u32(0x00FFFFFF) // white behind the animations
                          .u8(0)           // follows the mouse track
                          .u16(0)
                          .u16(342)
                          .u16(406)
                          .u16(121) // description box
                          .u8(1)
                          .u8(1)
                          .u8(0)
                          .u8(0)           // anchored left and top
                          .u32(0xFF000005) // clWindow
                          .u8(0)
                          .u8(0)
                          .u8(0)
                          .u8(1)
                          .u8(1) // 3-D, border, h/v scroll, visible
                          .counted("MS Sans Serif")
                          .u16(8)
                          .u8(0)           // font, points, regular
                          .u32(0xFF000008) // clWindowText
                          .u8(1)
                          .u8(0) // word wrap, left to right
                          .v;
    EXPECT_EQ(written(managerHelp()), want);
    MemoryStream stream(want);
    EXPECT_EQ(WindowLayout::Read(stream), managerHelp());
    // Read must stop exactly at the end of the record.
    EXPECT_EQ(stream.position(), std::int64_t(want.size()));
}

TEST(WindowLayout, PlacedWindowCarriesLeftAndTop) {
    WindowLayout placed = managerHelp();
    placed.centred = 0;
    placed.left = 0x1234;
    placed.top = 7;
    const auto bytes = written(placed);
    const auto centred = written(managerHelp());
    // A placed window adds u16 left and top after the centred byte: 0x1234 goes low byte first as
    // 0x34, 0x12, then 7 as 7, 0.
    ASSERT_EQ(bytes.size(), centred.size() + 4);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 5),
              (std::vector<std::uint8_t>{0, 0x34, 0x12, 7, 0}));
    MemoryStream stream(bytes);
    EXPECT_EQ(WindowLayout::Read(stream), placed);
    // A centred window's left and top are not written, so they do not come back.
    WindowLayout centredWithPlace = managerHelp();
    centredWithPlace.left = 5;
    // With centred still 1, left is not written, so the bytes equal the reference.
    EXPECT_EQ(written(centredWithPlace), centred);
}

TEST(WindowLayout, EveryShortRecordIsInvalidData) {
    const auto bytes = written(managerHelp());
    // Each prefix, from empty to one byte short, must fail with "Invalid data." rather than yield
    // a layout.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        MemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + long(n)));
        EXPECT_EQ(errorOf([&] { WindowLayout::Read(stream); }), "Invalid data.") << n << " bytes";
    }
}

TEST(WindowLayout, TextsLongerThanALengthByteAreRefused) {
    WindowLayout layout = managerHelp();
    layout.fontName = std::string(256, 'a');
    // A length byte holds at most 255, so 256 characters are refused on writing, with the field
    // named, while 255 characters round-trip.
    EXPECT_EQ(errorOf([&] { written(layout); }), "The fontName may have at most 255 characters");
    layout.fontName = std::string(255, 'a');
    MemoryStream stream(written(layout));
    EXPECT_EQ(WindowLayout::Read(stream).fontName.size(), 255u);
}

TEST(WindowLayoutText, ShippedTextIsTheManagerHelpLayout) {
    std::ifstream in(std::string(TVX_TEST_DATA) + "/layouts/ManHelp.ini");
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // An empty text means the file could not be read; the assertion stops before parsing it.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(parseLayoutText(text), managerHelp());
}

TEST(WindowLayoutText, FormatsEveryFieldAndReadsItBack) {
    WindowLayout placed = managerHelp();
    placed.centred = 0;
    placed.left = 100;
    placed.top = 65535;
    placed.caption = "  spaced = caption ";
    // left and top appear only for a placed window, right after centred, and colour appears in
    // hexadecimal as 0x followed by eight upper-case digits.
    const std::string text = formatLayoutText(placed);
    EXPECT_NE(text.find("centred = 0\nleft = 100\ntop = 65535\nwidth = 414\n"), std::string::npos);
    EXPECT_NE(text.find("\ncolour = 0xFF00000F\n"), std::string::npos);
    EXPECT_NE(text.find("\nrightToLeft = 0\n"), std::string::npos);
    auto back = parseLayoutText(text);
    // Values are trimmed, so the outer spaces go while the inner " = " stays; once the caption is
    // restored, every field must match.
    EXPECT_EQ(back.caption, "spaced = caption"); // surrounding spaces do not survive
    back.caption = placed.caption;
    EXPECT_EQ(back, placed);
    // 42 named fields (the two texts stand for their length bytes too) less left and top
    EXPECT_EQ(layoutValues(managerHelp()).size(), 40u);
}

TEST(WindowLayoutText, MistakesNameTheLine) {
    const std::string good = formatLayoutText(managerHelp());
    // Replaces the first occurrence of from, which must be present in the reference text.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"# comment\n\n; also\nfoo = 1\n", "Line 4: unknown name \"foo\""},
        {good + "width = 3\n", "Line 41: \"width\" is given twice"},
        {replaced("width = 414", "width 414"), "Line 2: expected name = value"},
        {replaced("width = 414", "width = 65536"),
         "Line 2: width must be a number from 0 to 65535"},
        {replaced("width = 414", "width = -1"), "Line 2: width must be a number from 0 to 65535"},
        {replaced("width = 414", "width = 4x"), "Line 2: width must be a number from 0 to 65535"},
        {replaced("width = 414", "width ="), "Line 2: width must be a number from 0 to 65535"},
        {replaced("sizeable = 0", "sizeable = 256"),
         "Line 8: sizeable must be a number from 0 to 255"},
        {replaced("colour = 0xFF00000F", "colour = 0x1FF00000F"),
         "Line 9: colour must be a number from 0 to 4294967295"},
        {replaced("caption = Tarvex Files Manager Help", "caption = " + std::string(256, 'c')),
         "Line 10: caption may have at most 255 characters"},
        {replaced("wordWrap = 1\n", ""), "\"wordWrap\" is missing"},
        {replaced("centred = 1", "centred = 0"), "\"left\" is missing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { parseLayoutText(c.text); }), c.error) << c.text;
    // Hexadecimal works for any number; left and top of a centred window are ignored.
    const auto layout = parseLayoutText(replaced("width = 414", "width = 0x19E\nleft = 9"));
    // 0x19E is 414, and left is ignored because the window is centred, so the result equals the
    // reference.
    EXPECT_EQ(layout, managerHelp());
}
