#include "udp_61162_450.h"

#include "binaryblockparser.h"
#include "msgcommands.h"
#include "msgicm.h"
#include "setupvaluecheck.h"
#include "systemconfiguration.h"
#include "systemsetup.h"
#include "udpmulticastgroupmsg.h"
#include "udpmulticastparser.h"
#include "udpmulticastsinglemsg.h"

#include <QLoggingCategory>
#include <QMetaMethod>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QTimer>
#include <QUdpSocket>

Q_LOGGING_CATEGORY(lcUdp61162, "net450.udp_61162_450")

const QStringList& UDP_61162_450::multicastGroupName = SetupValueCheck::groupNames();

UDP_61162_450* UDP_61162_450::s_instance = nullptr;
bool UDP_61162_450::s_loopback = false;
QString UDP_61162_450::s_interfaceName;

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

UDP_61162_450::UDP_61162_450(QObject* parent) : QObject(parent) {}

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
        connect(udpSocket, &QUdpSocket::readyRead, this, &UDP_61162_450::processPendingDatagrams);
    }
    firstStart = true;
    const bool ready = bindAndJoin();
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
    return bindAndJoin();
}

void UDP_61162_450::recalculateGroupIpAndPort()
{
    const int index = groupNameToIndex(SystemSetup::getInstance()->getMx44Setup().getGroup());
    groupAddress = groupIndexToAddress(index);
    udpPort = groupIndexToPort(index);
}

bool UDP_61162_450::bindAndJoin()
{
    // Other programs on the board (and the displays' software on a test bench) listen on the
    // same group port, so the address is shared.
    if (!udpSocket->bind(QHostAddress::AnyIPv4, udpPort,
                         QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        qCWarning(lcUdp61162) << "cannot bind port" << udpPort << udpSocket->errorString();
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
        qCWarning(lcUdp61162) << "cannot join" << groupAddress.toString() << udpSocket->errorString();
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
    if (index < 0 || index >= multicastGroupName.size())
        index = DefaultGroupIndex;
    return QHostAddress(QStringLiteral("239.192.0.%1").arg(index + 1));
}

quint16 UDP_61162_450::groupIndexToPort(int index)
{
    if (index < 0 || index >= multicastGroupName.size())
        index = DefaultGroupIndex;
    return static_cast<quint16>(FirstGroupPort + index);
}

void UDP_61162_450::processPendingDatagrams()
{
    if (!isOpen())
        return;
    for (int n = 0; n < MaxDatagramsPerBatch && udpSocket->hasPendingDatagrams(); ++n)
        handleDatagram(udpSocket->receiveDatagram().data());
    if (udpSocket->hasPendingDatagrams())
        scheduleNextBatch();
}

void UDP_61162_450::discardQueued()
{
    for (int n = 0; n < MaxDiscardedAtStart && udpSocket->hasPendingDatagrams(); ++n)
        udpSocket->receiveDatagram();
}

void UDP_61162_450::scheduleNextBatch()
{
    if (m_batchScheduled)
        return;
    m_batchScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_batchScheduled = false;
        processPendingDatagrams();
    });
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
    if (first->getUdpSourceTag() && first->getSourceSfi() == SystemConfiguration::getLocalID())
        return false;
    if (first->getUdpDestinationTag())
        return first->getDestinationSfi() == SystemConfiguration::getLocalID();
    if (first->getUdpSourceTag() && first->getSourceSfi() == QLatin1String(UnconfiguredSfi))
        return true;
    // Unaddressed traffic of configured devices is for others, except the wake-up call to
    // every unit in standby.
    if (!SystemSetup::getInstance()->getSystemInStandby() || lines.size() != 1)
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
