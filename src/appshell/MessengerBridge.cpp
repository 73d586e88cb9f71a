#include "appshell/MessengerBridge.h"

#include "appshell/ExceptionEdge.h"
#include "platform/services/messenger/Messenger.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <chrono>

namespace tvx {

MessengerBridge::MessengerBridge(Messenger& messenger, QObject* parent)
    : QObject(parent), m_messenger(messenger) {
    QCoreApplication::instance()->installNativeEventFilter(this);
    if (const int descriptor = messenger.eventDescriptor(); descriptor >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this,
                guard([this] { m_messenger.processEvents(std::chrono::milliseconds(0)); }));
    }
    // Messages can reach the messenger's queue without its descriptor turning readable: those
    // that came while a send waited for its answer, and those read from the connection along
    // with a reply. Before the loop sleeps, they are delivered.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                guard([this] { m_messenger.processEvents(std::chrono::milliseconds(0)); }));
}

MessengerBridge::~MessengerBridge() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool MessengerBridge::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    bool delivered = false;
    guarded([&] { delivered = m_messenger.dispatch(message); });
    return delivered;
}

} // namespace tvx
