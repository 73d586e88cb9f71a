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
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(*back, key);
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
    const auto key = RegFile::parse(text);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->value("A"));
    EXPECT_EQ(key->value("A")->asDWord(), 0x1Fu);
    EXPECT_EQ(*key->value("b"), RegistryValue::binary({1, 2, 3, 4, 0xFF}));
    EXPECT_EQ(*key->value("c"), RegistryValue::text("AB"));
    EXPECT_EQ(*key->value(""), RegistryValue::text("default"));
    EXPECT_EQ(key->value("d")->type, 2u);
    EXPECT_FALSE(key->value("d")->isText()) << "an expandable text is not a plain text";
}

TEST(RegFile, DamagedTextReadsAsNoKey) {
    const std::string head = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Xolt\\Tvx3]\n";
    const std::string damaged[] = {
        "",
        "REGEDIT4\n",                     // a file without the key: the key is missing
        "REGEDIT5\n" + head.substr(9),
        "Windows Registry Editor Version 5.00\n" + head.substr(9),
        "\n" + head,                      // the header must come first
        "REGEDIT4\n\"a\"=dword:1\n",      // a value outside any key
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Other]\n\"a\"=dword:1\n",
        head + "[HKEY_CURRENT_USER\\Software\\Other]\n",
        head + "[HKEY_CURRENT_USER\\Software\\Xolt\\Tvx3\n",
        head + "\"a\"=\"unterminated\n",
        head + "\"a\"=\"bad \\n escape\"\n",
        head + "\"a\"=\"text\" trailing\n",
        head + "\"a\"=dword:123456789\n",
        head + "\"a\"=dword:\n",
        head + "\"a\"=dword:12g4\n",
        head + "\"a\"=hex:123\n",
        head + "\"a\"=hex:01,\n",
        head + "\"a\"=hex:01,,02\n",
        head + "\"a\"=hex(:01\n",
        head + "\"a\"=hex(zz):01\n",
        head + "\"a\"=-\n",               // a deletion belongs in an import, not in the store
        head + "\"a\"=\n",
        head + "a=dword:1\n",
        head + "\"a\"dword:1\n",
        head + "\"a\"=dword:1\ngarbage\n",
    };
    for (const auto& text : damaged)
        EXPECT_FALSE(RegFile::parse(text)) << text;
    EXPECT_TRUE(RegFile::parse(head)) << "a key without values is a key";
    EXPECT_FALSE(RegFile::parse(head + std::string(RegFile::MaxFileSize, ';')));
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
