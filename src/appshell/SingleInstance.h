#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace tvx {

// The address on which the running `program` ("tarvex", "manager") of this user on this display
// listens: a socket in the user's runtime directory ($XDG_RUNTIME_DIR) when that is a private
// directory of this user, else in a private folder of the per-user cache directory. One address
// per X display (":0" and ":0.0" are the same one); the cache folder may be shared by several
// machines, so there the machine's name is part of it too. Empty when no private place exists.
QString SingleInstanceAddress(const QString& program);

// Keeps a program to one running instance per user and display. The first start claims the
// address and listens on it; a later start finds it there, asks the running one to show itself,
// and should then end. The socket is closed to other users, and a request from another user is
// refused as well. A socket left behind by a crashed instance is found dead and replaced; a lock
// held while looking and claiming makes two starts at the same moment end with exactly one
// running instance.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        // This start is the running instance (it also runs alone, with a note on the error
        // stream, when no address could be had or claimed: a program that cannot tell is better
        // started twice than not at all).
        Running,
        // Another instance runs and was asked to show itself: this start should end.
        Handed,
    };

    explicit SingleInstance(QString address, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Looks for a running instance and hands over to it, or becomes the running instance.
    Role claim();
    // Whether this object listens for later starts.
    bool listening() const;
    const QString& address() const { return m_address; }

signals:
    // A later start asked the running instance to show itself.
    void showRequested();

private:
    enum class Handover { Done, NobodyThere, Unknown };
    Handover askRunningToShow();
    bool listen();
    void acceptConnections();
    void readRequest(QLocalSocket* socket);

    QString m_address;
    QLocalServer* m_server = nullptr; // a child, made by listen()
};

} // namespace tvx
