#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tvx::manager {

// Where a window of outer size `own` goes to be centred on the window whose outer rectangle is
// `owner`: left := owner left + (owner width - own width) div 2, the same for the top, with div
// truncating towards zero (so a window larger than its owner by an odd number of pixels sits one
// pixel further right than half of the difference would put it).
QPoint CentredOn(const QRect& owner, QSize own);

} // namespace tvx::manager
