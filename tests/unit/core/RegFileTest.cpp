#include "core/settings/RegFile.h"

#include <gtest/gtest.h>

using namespace tvx;

namespace {

RegistryKey sampleKey() {
    RegistryKey key;
    key.setValue("PhotoPath", RegistryValue::text("/home/me/Pictures/"));
    key.setValue("HideDelay", RegistryValue::dword(100));
    key.setValue("CaptureRectColor", RegistryValue::dword(0xFFFFFFFF));
    key.setValue("CapturePoint", RegistryValue::binary({0x96, 0, 0, 0, 0x96, 0, 0, 0}));
    key.setValue("Empty", RegistryValue::binary({}));
    key.setValue("Quoted", RegistryValue::text("say \"hi\" C:\\dir\\"));
    return key;
}

TEST(RegFile, WritesTheRegedit4Form) {
    EXPECT_EQ(RegFile::format(sampleKey()),
              "REGEDIT4\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Xolt\\Tvx3]\n"
              "\"PhotoPath\"=\"/home/me/Pictures/\"\n"
              "\"HideDelay\"=dword:00000064\n"
              "\"CaptureRectColor\"=dword:ffffffff\n"
              "\"CapturePoint\"=hex:96,00,00,00,96,00,00,00\n"
              "\"Empty\"=hex:\n"
              "\"Quoted\"=\"say \\\"hi\\\" C:\\\\dir\\\\\"\n"
              "\n");
}

TEST(RegFile, EveryValueComesBackWithItsType) {
    RegistryKey key = sampleKey();
    key.setValue("Lines", RegistryValue::text("one\ntwo\r\n\"Injected\"=dword:00000001"));
    key.setValue("Zero", RegistryValue::text(std::string("a\0b", 3)));
    key.setValue("ZeroEnd", RegistryValue::text(std::string("a\0", 2)));
    key.setValue("Tab", RegistryValue::text("a\tb"));
    key.setValue("Utf8", RegistryValue::text("Bilder/\xC3\xA9t\xC3\xA9/"));
    key.setValue("", RegistryValue::text("the unnamed value"));
    key.setValue("Text that looks like a number", RegistryValue::text("dword:00000001"));
    key.setValue("Expand", RegistryValue{2, {'%', 'H', '%', 0}});
    key.setValue("ShortDword", RegistryValue{RegistryValue::DWord, {1, 2, 3}});
    key.setValue("Qword", RegistryValue{11, {1, 2, 3, 4, 5, 6, 7, 8}});
    key.setValue("name with \"quotes\" and \\", RegistryValue::dword(7));
    const std::string text = RegFile::format(key);
    const auto back = RegFile::parse(text);
    ASSERT_TRUE(back.key) << text;
    EXPECT_EQ(*back.key, key);
    EXPECT_FALSE(back.damaged);
    // A line break in a text never starts a line of its own.
    EXPECT_EQ(text.find("\n\"Injected\""), std::string::npos);
    EXPECT_NE(text.find("\"Lines\"=hex(1):6f,6e,65,0a,74,77,6f,0d,0a,"), std::string::npos);
}

TEST(RegFile, ReadsWhatOtherEditorsWrite) {
    const std::string text = "\xEF\xBB\xBFREGEDIT4\r\n"
                             "\r\n"
                             "; written by hand\r\n"
                             "[hkey_current_user\\software\\xolt\\tvx3]\r\n"
                             "\"a\" = dword:1F\r\n"
                             "\"B\"=hex:01,02,\\\r\n"
                             "  03, 04 ,FF\r\n"
                             "\"c\"=hex(1):41,42,00\r\n"
                             "@=\"default\"\r\n"
                             "\"d\"=hex(2):25,00\r\n"
                             "\r\n";
    const auto contents = RegFile::parse(text);
    EXPECT_FALSE(contents.damaged);
    const auto& key = contents.key;
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->value("A"));
    EXPECT_EQ(key->value("A")->asDWord(), 0x1Fu);
    EXPECT_EQ(*key->value("b"), RegistryValue::binary({1, 2, 3, 4, 0xFF}));
    EXPECT_EQ(*key->value("c"), RegistryValue::text("AB"));
    EXPECT_EQ(*key->value(""), RegistryValue::text("default"));
    EXPECT_EQ(key->value("d")->type, 2u);
    EXPECT_FALSE(key->value("d")->isText()) << "an expandable text is not a plain text";
}

// Whatever is damaged costs only itself: the values around it are read, and the damage is
// reported so that the store keeps the file before it writes a repaired one.
TEST(RegFile, ADamagedLineLosesOnlyItself) {
    const std::string head = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Xolt\\Tvx3]\n";
    const std::string damagedLines[] = {
        "garbage",
        "\x01\x02\x1b[31m\xff\xfe",
        "[HKEY_CURRENT_USER\\Software\\Xolt\\Tvx3", // a section line without its end
        "\"a\"=\"unterminated",
        "\"a\"=\"bad \\n escape\"",
        "\"a\"=\"text\" trailing",
        "\"a\"=dword:123456789",
        "\"a\"=dword:",
        "\"a\"=dword:12g4",
        "\"a\"=hex:123",
        "\"a\"=hex:01,",
        "\"a\"=hex:01,,02",
        "\"a\"=hex(:01",
        "\"a\"=hex(zz):01",
        "\"a\"=-", // a deletion belongs in an import, not in the store
        "\"a\"=",
        "a=dword:1",
        "\"a\"dword:1",
        "\"a\"=hex:01,\\", // a continued list must not take the next value with it
        "garbage \\",
    };
    for (const auto& line : damagedLines) {
        const auto contents =
            RegFile::parse(head + "\"before\"=dword:1\n" + line + "\n\"after\"=dword:2\n");
        EXPECT_TRUE(contents.damaged) << line;
        ASSERT_TRUE(contents.key) << line;
        RegistryKey want;
        want.setValue("before", RegistryValue::dword(1));
        want.setValue("after", RegistryValue::dword(2));
        EXPECT_EQ(*contents.key, want) << line;
    }
}

TEST(RegFile, FilesOfOtherShapesKeepWhatBelongsToTheKey) {
    const std::string head = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Xolt\\Tvx3]\n";
    struct Case {
        std::string text;
        bool damaged;
        std::vector<std::string> names; // the values read; none at all when the key is missing
        bool key = true;
    };
    const Case cases[] = {
        {"", false, {}, false},
        {"REGEDIT4\n", false, {}, false}, // a file without the key: the key is missing
        {head, false, {}},                // a key without values is a key
        {"REGEDIT5\n" + head.substr(9) + "\"a\"=dword:1\n", true, {"a"}},
        {"\n" + head + "\"a\"=dword:1\n", true, {"a"}}, // the header must come first
        {"REGEDIT4\n\"a\"=dword:1\n", true, {}, false}, // a value outside any key
        {"REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Other]\n\"a\"=dword:1\n", true, {}, false},
        {head + "\"a\"=dword:1\n[HKEY_CURRENT_USER\\Software\\Other]\n\"b\"=dword:1\n" +
             head.substr(10) + "\"c\"=dword:1\n",
         true,
         {"a", "c"}},
        // Cut in the middle of a line, as a full disk leaves a file written in place.
        {head + "\"a\"=dword:1\n\"b\"=\"/home/me/Pict", true, {"a"}},
        // Larger than a store may be: read up to the last whole line that fits.
        {head + "\"a\"=dword:1\n" + std::string(RegFile::MaxFileSize, ';') + "\n\"late\"=dword:1\n",
         true,
         {"a"}},
    };
    for (const auto& c : cases) {
        const auto contents = RegFile::parse(c.text);
        const std::string shown = c.text.substr(0, 120);
        EXPECT_EQ(contents.damaged, c.damaged) << shown;
        ASSERT_EQ(contents.key.has_value(), c.key) << shown;
        if (!contents.key) continue;
        std::vector<std::string> names;
        for (const auto& [name, value] : contents.key->values())
            names.push_back(name);
        EXPECT_EQ(names, c.names) << shown;
    }
}

TEST(RegFile, NamesCompareWithoutCase) {
    RegistryKey key;
    key.setValue("PhotoPath", RegistryValue::text("a"));
    key.setValue("PHOTOPATH", RegistryValue::text("b"));
    ASSERT_EQ(key.values().size(), 1u);
    EXPECT_EQ(key.values()[0].first, "PhotoPath");
    EXPECT_EQ(key.value("photopath")->asText(), "b");
    EXPECT_TRUE(key.deleteValue("photoPATH"));
    EXPECT_FALSE(key.deleteValue("PhotoPath"));
}

TEST(RegFile, RefusesNamesTheFormCannotCarry) {
    RegistryKey key;
    key.setValue("two\nlines", RegistryValue::dword(1));
    EXPECT_THROW(RegFile::format(key), std::invalid_argument);
}

} // namespace
