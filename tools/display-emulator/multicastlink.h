// The display's side of an IEC 61162-450 multicast group: one socket joined to the group
// for receiving, one for sending, so that with loop-back on the display can tell its own
// datagrams (from its sending port) from everybody else's.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

class QUdpSocket;

// Lives in the main thread.
class MulticastLink : public QObject
{
    Q_OBJECT
public:
    struct Settings
    {
        QString group = QStringLiteral("NAVD");
        bool loopback = false;
        QString interfaceName; // empty: the system's choice
    };

    explicit MulticastLink(QObject* parent = nullptr);

    // "MISC" .. "PROP" give 239.192.0.1 .. 239.192.0.8 and ports 60001 .. 60008; false for
    // any other name.
    static bool groupAddress(const QString& name, QHostAddress* address, quint16* port);
    static QStringList groupNames();

    // False, with the reason, when the group is unknown or the system refuses a step.
    bool open(const Settings& settings, QString* error);
    void close();
    bool isOpen() const;
    QHostAddress address() const { return m_address; }
    quint16 port() const { return m_port; }

    // Bytes written, or -1 with the reason.
    qint64 send(const QByteArray& datagram, QString* error);
    // Datagrams of our own that came back through loop-back and were dropped.
    qint64 ownEchoes() const { return m_ownEchoes; }

signals:
    void sigDatagram(const QByteArray& datagram);

private:
    void readPending();
    bool isOwnEcho(const QHostAddress& sender, quint16 senderPort) const;

    QUdpSocket* m_receiver;
    QUdpSocket* m_sender;
    QHostAddress m_address;
    quint16 m_port = 0;
    qint64 m_ownEchoes = 0;
};
