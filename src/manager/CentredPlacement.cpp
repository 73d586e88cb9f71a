#include "manager/CentredPlacement.h"

namespace tvx::manager {

QPoint CentredOn(const QRect& owner, QSize own) {
    // C++ integer division truncates towards zero, as the rule wants.
    return {owner.left() + (owner.width() - own.width()) / 2,
            owner.top() + (owner.height() - own.height()) / 2};
}

} // namespace tvx::manager
