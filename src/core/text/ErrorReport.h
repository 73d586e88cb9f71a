#pragma once

#include "core/text/StepTrace.h"

#include <string>
#include <string_view>

namespace tvx {

// The address of the maker's error report page. The page sits on the maker's web site; the
// program names itself (p), the error message (m) and the step trace (i) in the query.
enum class ReportingProgram { Tarvex, Manager };

// Where the reports go. One place, so that a real site replaces it without touching the rest.
inline constexpr std::string_view ErrorReportSite = "https://www.xolt.example/";

// Byte by byte: a blank becomes "+", digits, ASCII letters and "_" stay, every other byte
// (the plus sign and each byte of a multi-byte character included) becomes "%XX" in upper-case
// hexadecimal. "Invalid value: 5+3" -> "Invalid+value%3A+5%2B3".
std::string EncodeReportText(std::string_view text);

// Site + "errep.html?p=TarvexV3&m=" (or "...p=TarvexFilesManagerV1&m=") + the encoded message +
// "&i=" + the trace's steps joined by "+".
std::string ErrorReportAddress(ReportingProgram program, std::string_view message,
                               const StepTrace& trace);

} // namespace tvx
