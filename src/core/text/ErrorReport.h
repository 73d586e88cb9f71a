#pragma once

#include "core/text/StepTrace.h"

#include <string>
#include <string_view>

namespace tvx {

// The address of the maker's error report page. The page sits on the maker's web site (the
// windowed programs take it from appshell/MakerAddresses.h); the program names itself (p), the
// error message (m) and the step trace (i) in the query.
enum class ReportingProgram { Tarvex, Manager };

// Byte by byte: a blank becomes "+", digits, ASCII letters and "_" stay, every other byte
// (the plus sign and each byte of a multi-byte character included) becomes "%XX" in upper-case
// hexadecimal. "Invalid value: 5+3" -> "Invalid+value%3A+5%2B3".
std::string EncodeReportText(std::string_view text);

// site (ending in "/") + "errep.html?p=TarvexV3&m=" (or "...p=TarvexFilesManagerV1&m=") + the
// encoded message + "&i=" + the trace's steps joined by "+".
std::string ErrorReportAddress(std::string_view site, ReportingProgram program,
                               std::string_view message, const StepTrace& trace);

} // namespace tvx
