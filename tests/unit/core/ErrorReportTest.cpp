/*
 * Checks how error-report text is encoded and how the report address is built. Letters, digits and
 * the underscore pass through unchanged. A space becomes a plus, and every other byte, including
 * each byte of a multi-byte character and each of - . ~ *, becomes a percent sign and two
 * uppercase hex digits.
 */
#include "core/text/ErrorReport.h"

#include <gtest/gtest.h>

using namespace tvx;

namespace {

TEST(ErrorReport, EncodesByteByByte) {
    struct Case {
        std::string text, encoded;
    };
    const Case cases[] = {
        {"Invalid value: 5+3", "Invalid+value%3A+5%2B3"},
        {"az_AZ09", "az_AZ09"},
        {"100% done", "100%25+done"},
        {"a&i=1", "a%26i%3D1"},
        {"caf\xC3\xA9", "caf%C3%A9"}, // each byte of a UTF-8 character
        {"line\r\nbreak", "line%0D%0Abreak"},
        {"-.~*", "%2D%2E%7E%2A"},
        {std::string("\0\xFF", 2), "%00%FF"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeReportText(c.text), c.encoded) << c.text;
}

TEST(ErrorReport, AddressNamesTheProgramTheMessageAndTheTrace) {
    StepTrace trace;
    // Six steps are recorded, but the address carries only the last five, joined by pluses.
    for (const int step : {8, 0, 0, 0, 5, 9})
        trace.RecordStep(step);
    const std::string site = "https://maker.example/";
    EXPECT_EQ(ErrorReportAddress(site, ReportingProgram::Tarvex, "Invalid value: 5+3", trace),
              site + "errep.html?p=TarvexV3&m=Invalid+value%3A+5%2B3&i=0+0+0+5+9");
    // An empty trace still fills all five places, with zeros.
    EXPECT_EQ(ErrorReportAddress(site, ReportingProgram::Manager, "x", StepTrace()),
              site + "errep.html?p=TarvexFilesManagerV1&m=x&i=0+0+0+0+0");
}

} // namespace
