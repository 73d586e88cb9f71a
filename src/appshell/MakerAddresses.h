#pragma once

#include "core/text/ErrorReport.h"
#include "core/text/StepTrace.h"

#include <QString>

#include <string>
#include <string_view>

namespace tvx {

// The maker's addresses, all in this one place, so that a real site replaces them without
// touching the rest: the web site that the skinned controls publish as their Homepage and that
// takes the programs' error reports.
inline constexpr std::string_view MakerSite = "https://www.xolt.example/";

inline QString MakerHomepage() {
    return QString::fromLatin1(MakerSite.data(), qsizetype(MakerSite.size()));
}

// The maker's mail address, under the web site's domain, for the help window's author line.
inline constexpr std::string_view MakerMailAddress = "support@xolt.example";

inline QString MakerMail() {
    return QString::fromLatin1(MakerMailAddress.data(), qsizetype(MakerMailAddress.size()));
}

// The report page's address for an unexpected error of the running program, with its step trace.
inline std::string MakerReportAddress(ReportingProgram program, std::string_view message) {
    return ErrorReportAddress(MakerSite, program, message, ProgramStepTrace());
}

} // namespace tvx
