#include "MonitorChoice.h"

namespace tvx {

Rect choosePrimary(const std::vector<Monitor>& monitors, const Rect& desktop) {
    const Monitor* first = nullptr;
    const Monitor* atOrigin = nullptr;
    for (const Monitor& m : monitors) {
        if (m.rect.isEmpty())
            continue;
        if (m.primary)
            return m.rect;
        if (!first)
            first = &m;
        if (!atOrigin && m.rect.contains({0, 0}))
            atOrigin = &m;
    }
    if (atOrigin)
        return atOrigin->rect;
    return first ? first->rect : desktop;
}

} // namespace tvx
