/*
 * Wraps the system tray icon with three timers: m_cycle steps through the icon list,
 * m_pointerWatch polls the pointer against the icon's place for enter and exit events while the
 * icon is visible, and m_singleClick holds a left click back for the double-click interval. The
 * activation handler turns tray reasons into mouseDown, click and dblClick. The index and icon
 * list are kept apart, and an icon is shown only when the index falls within the list.
 */
#include "NotificationIcon.h"

#include "appshell/ExceptionEdge.h"

#include <QApplication>
#include <QCursor>
#include <QSystemTrayIcon>

namespace tvx {

NotificationIcon::NotificationIcon(QObject* parent)
    : QObject(parent), m_icon(new QSystemTrayIcon(this)) {
    // Half a second by default; SetCycleInterval changes it.
    m_cycle.setInterval(500);
    connect(&m_cycle, &QTimer::timeout, this, guard(this, &NotificationIcon::cycleStep));
    // Often enough that a rest of one second is measured closely, seldom enough to cost nothing.
    m_pointerWatch.setInterval(100);
    connect(&m_pointerWatch, &QTimer::timeout, this, guard(this, &NotificationIcon::watchPointer));
    m_singleClick.setSingleShot(true);
    connect(&m_singleClick, &QTimer::timeout, this, &NotificationIcon::click);
    connect(m_icon, &QSystemTrayIcon::activated, this,
            guard([this](QSystemTrayIcon::ActivationReason reason) {
                switch (reason) {
                // mouseDown is immediate; click waits for the double-click interval, which a
                // second click cuts short.
                case QSystemTrayIcon::Trigger:
                    emit mouseDown(Qt::LeftButton);
                    m_singleClick.start(QApplication::doubleClickInterval());
                    break;
                case QSystemTrayIcon::DoubleClick:
                    // Stopping the pending timer is what keeps a double click from also giving a
                    // click.
                    m_singleClick.stop();
                    emit dblClick();
                    break;
                case QSystemTrayIcon::Context:
                    emit mouseDown(Qt::RightButton);
                    break;
                case QSystemTrayIcon::MiddleClick:
                    emit mouseDown(Qt::MiddleButton);
                    break;
                // Any other reason is ignored.
                default:
                    break;
                }
            }));
}

NotificationIcon::~NotificationIcon() = default;

void NotificationIcon::SetIcons(const QList<QIcon>& icons) {
    m_icons = icons;
    showIcon();
}

// The index is kept even when outside the list; showIcon then leaves the icon as it was.
void NotificationIcon::SetIconIndex(int index) {
    m_iconIndex = index;
    showIcon();
}

void NotificationIcon::SetCycleIcons(bool on) {
    // A running cycle is not restarted, so its interval is not reset.
    if (on == m_cycle.isActive()) return;
    if (on)
        m_cycle.start();
    else
        m_cycle.stop();
}

void NotificationIcon::SetHint(const QString& hint) {
    m_hint = hint;
    QString shown = hint.left(127);
    // The cut is made before line breaks are changed, so the count is of the hint's characters as
    // given.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_icon->setToolTip(shown);
}

void NotificationIcon::SetIconVisible(bool visible) {
    m_icon->setVisible(visible);
    // The pointer is watched only while the icon is shown.
    if (visible) {
        m_pointerWatch.start();
        return;
    }
    m_pointerWatch.stop();
    // Hiding with the pointer inside reports the exit, so every mouseEnter is matched by a
    // mouseExit.
    if (m_pointerInside) {
        m_pointerInside = false;
        emit mouseExit();
    }
}

void NotificationIcon::watchPointer() {
    const QRect place = m_icon->geometry();
    // An invalid geometry, as without a notification area, counts as outside.
    const bool inside = place.isValid() && place.contains(QCursor::pos());
    if (inside == m_pointerInside) return;
    m_pointerInside = inside;
    if (inside)
        emit mouseEnter();
    else
        emit mouseExit();
}

bool NotificationIcon::IconVisible() const {
    return m_icon->isVisible();
}

bool NotificationIcon::supportsMessages() {
    return QSystemTrayIcon::supportsMessages();
}

bool NotificationIcon::available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void NotificationIcon::cycleStep() {
    if (m_icons.isEmpty()) return;
    // With three icons and index 2, cycle(0) is emitted and index 0 shown; the advance is worked
    // out again from the index after the handlers ran.
    emit cycle((m_iconIndex + 1) % int(m_icons.size()));
    SetIconIndex((m_iconIndex + 1) % int(m_icons.size()));
}

void NotificationIcon::showIcon() {
    if (m_iconIndex >= 0 && m_iconIndex < m_icons.size()) m_icon->setIcon(m_icons[m_iconIndex]);
}

} // namespace tvx
