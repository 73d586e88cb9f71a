#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class QSystemTrayIcon;

namespace tvx {

// The program's notification icon: an icon list with the shown index, icon cycling, a hint, and
// click events told apart as the camera window needs them. A single left click is reported only
// after the double-click time has passed without a second click; a double click gives dblClick
// and no click. The pointer arriving on the icon and leaving it are told by mouseEnter and
// mouseExit. Works without a notification area too (nothing is then shown).
class NotificationIcon : public QObject {
    Q_OBJECT
public:
    explicit NotificationIcon(QObject* parent = nullptr);
    ~NotificationIcon() override;

    void SetIcons(const QList<QIcon>& icons);
    int IconIndex() const { return m_iconIndex; }
    void SetIconIndex(int index);
    bool CycleIcons() const { return m_cycle.isActive(); }
    // Cycling starts from the shown icon, which stays for one whole interval first.
    void SetCycleIcons(bool on);
    int CycleInterval() const { return m_cycle.interval(); }
    void SetCycleInterval(int ms) { m_cycle.setInterval(ms); }
    // The hint as given; the tray shows it cut to 127 characters, line breaks as such.
    const QString& Hint() const { return m_hint; }
    void SetHint(const QString& hint);
    void SetIconVisible(bool visible);
    bool IconVisible() const;
    // Whether the notification area shows messages of its own (balloon tips).
    static bool supportsMessages();
    // Whether the desktop has a notification area at this moment.
    static bool available();

    // One step of the cycle: offers the next index through cycle(), then advances.
    void cycleStep();
    // The system's icon, whose activations this object turns into its events.
    QSystemTrayIcon* systemIcon() const { return m_icon; }

signals:
    void click();
    void dblClick();
    void mouseDown(Qt::MouseButton button);
    // The index after the shown one; a handler may call SetIconIndex before the advance.
    void cycle(int nextIndex);
    void mouseEnter();
    void mouseExit();

private:
    void showIcon();
    // The tray tells no pointer crossings on X11: the pointer is compared with the icon's place.
    void watchPointer();

    QSystemTrayIcon* m_icon; // owned through QObject parenthood
    QList<QIcon> m_icons;
    int m_iconIndex = 0;
    QString m_hint;
    QTimer m_cycle;
    QTimer m_singleClick;
    QTimer m_pointerWatch;
    bool m_pointerInside = false;
};

} // namespace tvx
