#pragma once

#include "core/text/ErrorReport.h"

#include <QString>

namespace tvx {

// The maker's web address that the skinned controls publish as their Homepage: the site that also
// takes the error reports.
inline QString MakerHomepage() {
    return QString::fromLatin1(ErrorReportSite.data(), qsizetype(ErrorReportSite.size()));
}

} // namespace tvx
