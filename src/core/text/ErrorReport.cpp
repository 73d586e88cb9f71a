/*
 * Builds the report address by appending to the site, unchanged, the program's query prefix, the
 * form-encoded message and the trace's text.
 */
#include "core/text/ErrorReport.h"

namespace tvx {

std::string EncodeReportText(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            out += '+';
        } else if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                   (byte >= 'a' && byte <= 'z') || byte == '_') {
            out += c;
        } else {
            out += '%';
            // The high nibble comes first, then the low one: ":" (0x3A) gives "%3A".
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

std::string ErrorReportAddress(std::string_view site, ReportingProgram program,
                               std::string_view message, const StepTrace& trace) {
    std::string address(site);
    address += program == ReportingProgram::Tarvex ? "errep.html?p=TarvexV3&m="
                                                   : "errep.html?p=TarvexFilesManagerV1&m=";
    address += EncodeReportText(message);
    address += "&i=";
    // The trace text holds only digits, "-" and "+", and it is appended without encoding.
    address += trace.Text();
    return address;
}

} // namespace tvx
