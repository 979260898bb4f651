/*
 * Joins one named multicast group for receiving and sends to it from a second, separately bound
 * socket. A datagram from that socket's port on one of this host's addresses can then be
 * recognised as its own echo. open resolves the group, binds and joins the receiver, then binds
 * the sender and sets loop-back and interface; any failed step closes both sockets again.
 * readPending drains the receiver, counts and drops own echoes and emits sigDatagram for the rest.
 * send and isOpen need both sockets bound, so nothing goes out before a successful open.
 */
#include "multicastlink.h"

#include "multicastgroups.h"

#include <QLoggingCategory>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <QVariant>

Q_LOGGING_CATEGORY(lcMulticastLink, "displayemulator.multicastlink", QtInfoMsg)

MulticastLink::MulticastLink(QObject* parent)
    : QObject(parent), m_receiver(new QUdpSocket(this)), m_sender(new QUdpSocket(this))
{
    // Only the receiver is read; nothing connects the sender's readyRead, so whatever reaches the
    // sending socket is never handled here.
    connect(m_receiver, &QUdpSocket::readyRead, this, &MulticastLink::readPending);
}

bool MulticastLink::groupAddress(const QString& name, QHostAddress* address, quint16* port)
{
    // The unit's own table; unlike the unit, an unknown name is refused, not taken as NAVD.
    const int index = MulticastGroups::indexOf(name);
    // A negative index means the name is not in the table; address and port are then left
    // untouched.
    if (index < 0)
        return false;
    *address = QHostAddress(MulticastGroups::address(index));
    *port = MulticastGroups::port(index);
    return true;
}

QStringList MulticastLink::groupNames()
{
    return MulticastGroups::names();
}

bool MulticastLink::open(const Settings& settings, QString* error)
{
    // Closing first lets open be called on a link that is already open, starting again from
    // unbound sockets.
    close();
    // Every failure goes through here, so the caller never finds one socket bound and the other
    // not; error may be null.
    const auto fail = [&](const QString& reason) {
        if (error != nullptr)
            *error = reason;
        close();
        return false;
    };
    // On an unknown group the message lists every known name, separated by spaces.
    if (!groupAddress(settings.group, &m_address, &m_port))
        return fail(QStringLiteral("unknown group \"%1\" (one of %2)")
                        .arg(settings.group, groupNames().join(QLatin1Char(' '))));
    QNetworkInterface iface;
    // With no name the default-constructed interface stays invalid, and both the join and the
    // sender leave the choice to the system.
    if (!settings.interfaceName.isEmpty()) {
        iface = QNetworkInterface::interfaceFromName(settings.interfaceName);
        if (!iface.isValid())
            return fail(QStringLiteral("no network interface \"%1\"").arg(settings.interfaceName));
    }
    // Shared, like every other member of the group on this host (the unit among them).
    if (!m_receiver->bind(QHostAddress::AnyIPv4, m_port,
                          QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        return fail(QStringLiteral("cannot bind port %1: %2").arg(m_port).arg(m_receiver->errorString()));
    const bool joined = iface.isValid() ? m_receiver->joinMulticastGroup(m_address, iface)
                                        : m_receiver->joinMulticastGroup(m_address);
    if (!joined)
        return fail(
            QStringLiteral("cannot join %1: %2").arg(m_address.toString(), m_receiver->errorString()));
    // Port 0 lets the system pick a free port; that port is what isOwnEcho compares senders
    // against.
    if (!m_sender->bind(QHostAddress::AnyIPv4, 0))
        return fail(QStringLiteral("cannot open the sending socket: %1").arg(m_sender->errorString()));
    // With loop-back on, members of the group on this host, including the receiver above, also
    // hear what is sent, hence the echo check in readPending.
    m_sender->setSocketOption(QAbstractSocket::MulticastLoopbackOption, QVariant(settings.loopback ? 1 : 0));
    if (iface.isValid())
        m_sender->setMulticastInterface(iface);
    qCDebug(lcMulticastLink) << "joined" << m_address << m_port << "sending from port"
                             << m_sender->localPort();
    return true;
}

void MulticastLink::close()
{
    m_receiver->close();
    m_sender->close();
}

bool MulticastLink::isOpen() const
{
    return m_receiver->state() == QAbstractSocket::BoundState &&
           m_sender->state() == QAbstractSocket::BoundState;
}

qint64 MulticastLink::send(const QByteArray& datagram, QString* error)
{
    if (!isOpen()) {
        if (error != nullptr)
            *error = QStringLiteral("not connected to a group");
        return -1;
    }
    const qint64 written = m_sender->writeDatagram(datagram, m_address, m_port);
    if (written < 0 && error != nullptr)
        *error = m_sender->errorString();
    return written;
}

bool MulticastLink::isOwnEcho(const QHostAddress& sender, quint16 senderPort) const
{
    // Cheap test first: a different port can never be an echo, so the address list is only fetched
    // for datagrams from the sender's own port.
    if (senderPort != m_sender->localPort())
        return false;
    // The same port on another host is somebody else. A host whose only addresses are on
    // loop-back sends from 0.0.0.0.
    if (sender.isLoopback() ||
        sender.isEqual(QHostAddress(QHostAddress::AnyIPv4), QHostAddress::ConvertV4MappedToIPv4))
        return true;
    // Queried for each datagram that passes the port test, so addresses gained after open are
    // still recognised.
    const QList<QHostAddress> own = QNetworkInterface::allAddresses();
    for (const QHostAddress& a : own)
        if (a.isEqual(sender, QHostAddress::ConvertV4MappedToIPv4))
            return true;
    return false;
}

void MulticastLink::readPending()
{
    // Each notification may stand for several datagrams; all of them are read here.
    while (m_receiver->hasPendingDatagrams()) {
        const QNetworkDatagram d = m_receiver->receiveDatagram();
        // An invalid datagram means the read failed; draining stops instead of looping again on
        // the same failed read.
        if (!d.isValid())
            break;
        if (isOwnEcho(d.senderAddress(), static_cast<quint16>(d.senderPort()))) {
            // Counted for ownEchoes and not passed on, so listeners of sigDatagram see only other
            // senders.
            ++m_ownEchoes;
            continue;
        }
        emit sigDatagram(d.data());
    }
}
