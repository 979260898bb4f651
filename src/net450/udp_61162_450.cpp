#include "udp_61162_450.h"

#include "binaryblockparser.h"
#include "logger.h"
#include "msgcommands.h"
#include "msgicm.h"
#include "multicastgroups.h"
#include "udpmulticastcreator.h"
#include "udpmulticastgroupmsg.h"
#include "udpmulticastparser.h"
#include "udpmulticastsinglemsg.h"
#include "unittimer.h"

#include <QLoggingCategory>
#include <QMetaMethod>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QUdpSocket>

Q_LOGGING_CATEGORY(lcUdp61162, "net450.udp_61162_450")

const QStringList& UDP_61162_450::multicastGroupName = MulticastGroups::names();

UDP_61162_450* UDP_61162_450::s_instance = nullptr;
bool UDP_61162_450::s_loopback = false;
QString UDP_61162_450::s_interfaceName;
Net450Link UDP_61162_450::s_link;
std::function<bool()> UDP_61162_450::s_joinGate;

UDP_61162_450* UDP_61162_450::getInstance()
{
    if (!s_instance)
        s_instance = new UDP_61162_450();
    return s_instance;
}

void UDP_61162_450::resetInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void UDP_61162_450::setUnitLink(const Net450Link& link)
{
    s_link = link;
    UdpMulticastCreator::setSourceSfiSource(link.localSfi);
}

QString UDP_61162_450::localSfi()
{
    return UdpMulticastCreator::getSourceSFI();
}

QString UDP_61162_450::groupName()
{
    return s_link.groupName ? s_link.groupName() : multicastGroupName.at(DefaultGroupIndex);
}

bool UDP_61162_450::inStandby()
{
    return s_link.inStandby && s_link.inStandby();
}

void UDP_61162_450::setJoinGate(std::function<bool()> gate)
{
    s_joinGate = std::move(gate);
}

void UDP_61162_450::setMulticastLoopback(bool on)
{
    s_loopback = on;
}

bool UDP_61162_450::getMulticastLoopback()
{
    return s_loopback;
}

void UDP_61162_450::setMulticastInterfaceName(const QString& name)
{
    s_interfaceName = name;
}

UDP_61162_450::UDP_61162_450(QObject* parent)
    : QObject(parent), m_joinRetry(new UnitTimer(this)), m_readCheck(new UnitTimer(this))
{
    m_joinRetry->setInterval(JoinRetryMs);
    connect(m_joinRetry, &UnitTimer::timeout, this, &UDP_61162_450::retryJoin);
    m_readCheck->setInterval(ReadCheckMs);
    connect(m_readCheck, &UnitTimer::timeout, this, &UDP_61162_450::checkUnread);
}

bool UDP_61162_450::init()
{
    m_nUdpSendingMsgIndex = 0;
    udpMulticastConfig.init();
    recalculateGroupIpAndPort();
    return initUdpMulticast();
}

bool UDP_61162_450::initUdpMulticast()
{
    if (!udpSocket) {
        udpSocket = new QUdpSocket(this);
        // Multicast on the ship's network never goes through a proxy; without this the
        // socket looks one up (in a thread of its own) at every bind.
        udpSocket->setProxy(QNetworkProxy::NoProxy);
        connect(udpSocket, &QUdpSocket::readyRead, this, &UDP_61162_450::processPendingDatagrams);
    }
    firstStart = true;
    const bool ready = open();
    // Whatever waited in the queue before the unit was ready is stale; a datagram that
    // arrives from now on, even the very first (a display's pairing request after a
    // restart), is processed.
    if (ready)
        discardQueued();
    firstStart = false;
    return ready;
}

bool UDP_61162_450::updateUdpGroup()
{
    if (!udpSocket)
        return init();
    udpSocket->close();
    recalculateGroupIpAndPort();
    return open();
}

void UDP_61162_450::recalculateGroupIpAndPort()
{
    const int index = groupNameToIndex(groupName());
    groupAddress = groupIndexToAddress(index);
    udpPort = groupIndexToPort(index);
}

bool UDP_61162_450::open()
{
    if (bindAndJoin()) {
        m_joinRetry->stop();
        m_readCheck->start();
        return true;
    }
    m_readCheck->stop();
    if (!m_joinRetry->isActive())
        m_joinRetry->start();
    return false;
}

void UDP_61162_450::retryJoin()
{
    if (isOpen() || !udpSocket) {
        m_joinRetry->stop();
        return;
    }
    udpSocket->close();
    if (!open())
        return;
    Logger::instance()->append(QStringLiteral("Network transport started on ") + groupAddress.toString(),
                               LOG_INFO);
    emit sigJoined();
}

bool UDP_61162_450::isRetrying() const
{
    return m_joinRetry->isActive();
}

bool UDP_61162_450::bindAndJoin()
{
    // Other programs on the board (and the displays' software on a test bench) listen on the
    // same group port, so the address is shared.
    if (!udpSocket->bind(QHostAddress::AnyIPv4, udpPort,
                         QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        qCDebug(lcUdp61162) << "cannot bind port" << udpPort << udpSocket->errorString();
        return false;
    }
    if (s_joinGate && !s_joinGate()) {
        qCDebug(lcUdp61162) << "cannot join" << groupAddress.toString() << "yet";
        udpSocket->close();
        return false;
    }
    bool joined = false;
    if (!s_interfaceName.isEmpty()) {
        const QNetworkInterface iface = QNetworkInterface::interfaceFromName(s_interfaceName);
        if (iface.isValid()) {
            udpSocket->setMulticastInterface(iface);
            joined = udpSocket->joinMulticastGroup(groupAddress, iface);
        } else {
            qCWarning(lcUdp61162) << "no interface" << s_interfaceName << "- the system chooses";
        }
    }
    if (!joined)
        joined = udpSocket->joinMulticastGroup(groupAddress);
    if (!joined) {
        qCDebug(lcUdp61162) << "cannot join" << groupAddress.toString() << udpSocket->errorString();
        udpSocket->close();
        return false;
    }
    udpSocket->setSocketOption(QAbstractSocket::MulticastLoopbackOption, s_loopback ? 1 : 0);
    return true;
}

bool UDP_61162_450::isOpen() const
{
    return udpSocket && udpSocket->state() == QAbstractSocket::BoundState;
}

qint64 UDP_61162_450::sendMulticastMsg(const QByteArray& datagram)
{
    if (!isOpen())
        return -1;
    return udpSocket->writeDatagram(datagram, groupAddress, udpPort);
}

int UDP_61162_450::groupNameToIndex(const QString& name)
{
    const int index = multicastGroupName.indexOf(name);
    if (index < 0) {
        qCWarning(lcUdp61162).noquote() << "!!! ERROR groupName: " + name;
        return DefaultGroupIndex;
    }
    return index;
}

QString UDP_61162_450::groupIndexToName(int index)
{
    if (index < 0 || index >= multicastGroupName.size()) {
        qCWarning(lcUdp61162).noquote() << "!!! Error groupIndexToName(). Index = " + QString::number(index);
        return multicastGroupName.at(DefaultGroupIndex);
    }
    return multicastGroupName.at(index);
}

QHostAddress UDP_61162_450::groupIndexToAddress(int index)
{
    return QHostAddress(MulticastGroups::address(index));
}

quint16 UDP_61162_450::groupIndexToPort(int index)
{
    return MulticastGroups::port(index);
}

// The socket layer switches read notifications off when it notifies and on again at the next
// read: a notification answered by no read leaves the socket deaf for good. So every call
// reads at least once, even when nothing seems to wait (the read then fails and re-arms the
// notifications), and a batch never leaves the rest to a call of its own; the rest wait for
// the next notification, which comes at once while datagrams are queued, after the event loop
// has given its timers their turn.
void UDP_61162_450::processPendingDatagrams()
{
    if (!isOpen())
        return;
    if (m_readBuffer.size() < MaxDatagramSize)
        m_readBuffer.resize(MaxDatagramSize);
    for (int n = 0; n < MaxDatagramsPerBatch; ++n) {
        if (n > 0 && !udpSocket->hasPendingDatagrams())
            break;
        const qint64 size = udpSocket->readDatagram(m_readBuffer.data(), m_readBuffer.size());
        if (size < 0)
            break;
        handleDatagram(QByteArray(m_readBuffer.constData(), size));
    }
}

// Should notifications ever stop with datagrams queued, reading re-arms them.
void UDP_61162_450::checkUnread()
{
    BinaryBlockParser::getInstance()->dropStaleBlocks();
    if (isOpen() && udpSocket->hasPendingDatagrams()) {
        qCDebug(lcUdp61162) << "datagrams waiting without notification";
        processPendingDatagrams();
    }
}

void UDP_61162_450::discardQueued()
{
    for (int n = 0; n < MaxDiscardedAtStart && udpSocket->hasPendingDatagrams(); ++n)
        udpSocket->receiveDatagram();
}

void UDP_61162_450::handleDatagram(const QByteArray& datagram)
{
    const qsizetype zero = datagram.indexOf('\0');
    if (QByteArrayView(datagram).first(zero < 0 ? datagram.size() : zero) != QByteArrayView("UdPbC")) {
        BinaryBlockParser::getInstance()->parseDatagram(datagram);
        return;
    }
    UdpMulticastGroupMsg* group = UdpMulticastParser::parseUdpAsciMsg(QString::fromLatin1(datagram.mid(6)));
    if (!group)
        return;
    if (!passesAddressFilter(group) ||
        !isSignalConnected(QMetaMethod::fromSignal(&UDP_61162_450::sigHandleUdpMulticast))) {
        deleteGroupWithSentences(group);
        return;
    }
    emit sigHandleUdpMulticast(group);
}

bool UDP_61162_450::passesAddressFilter(const UdpMulticastGroupMsg* group) const
{
    const QList<UdpMulticastSingleMsg*>& lines = group->getMsgsList();
    if (lines.isEmpty())
        return false;
    const UdpMulticastSingleMsg* first = lines.first();
    // With loop-back on (a bench with the displays' software on the same host) the unit
    // hears itself; its own datagrams are never for it.
    const QString own = localSfi();
    if (first->getUdpSourceTag() && first->getSourceSfi() == own)
        return false;
    if (first->getUdpDestinationTag())
        return first->getDestinationSfi() == own;
    if (first->getUdpSourceTag() && first->getSourceSfi() == QLatin1String(UnconfiguredSfi))
        return true;
    // Unaddressed traffic of configured devices is for others, except the wake-up call to
    // every unit in standby.
    if (!inStandby() || lines.size() != 1)
        return false;
    const auto* icm = dynamic_cast<const MsgICM*>(first->getNmeaMessage());
    return icm && icm->commandID == StandbyNegotiationWakeUpAll;
}

void UDP_61162_450::deleteGroupWithSentences(UdpMulticastGroupMsg* group)
{
    if (!group)
        return;
    group->deleteNmeaMessages();
    delete group;
}
