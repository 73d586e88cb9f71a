#pragma once

#include <QPixmap>

namespace tvx {

// The maker's logo as the about and help windows show it: a round 33 x 33 badge with its initial.
QPixmap MakerLogo();

} // namespace tvx
