#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <memory>

class QSocketNotifier;

namespace tvx {

class Messenger;

// Brings the messenger's messages into a Qt program's event loop: those that reach the
// program's own windows arrive on Qt's connection to the desktop and are handed over from there;
// those for the messenger's hidden window are taken from its connection when it turns readable,
// and before the event loop sleeps.
// Receivers run on the event loop's thread, behind the exception edge.
class MessengerBridge : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Installs itself on the running application until destroyed.
    explicit MessengerBridge(Messenger& messenger, QObject* parent = nullptr);
    ~MessengerBridge() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    Messenger& m_messenger;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace tvx
