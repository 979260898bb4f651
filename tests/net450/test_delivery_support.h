// What the delivery tests share: a unit on a temporary root with a known identity and
// network interface, and datagrams written the way a display writes them.
#pragma once

#include "clock.h"
#include "ip_handler.h"
#include "msgicm.h"
#include "msgidm.h"
#include "sandboxnetinterfacesource.h"
#include "sandboxroot.h"
#include "systemconfiguration.h"
#include "systemsetup.h"
#include "udp_61162_450.h"
#include "udpmulticastcreator.h"
#include "udpmulticastparser.h"
#include "udpmulticastsinglemsg.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace delivery {

inline const QString Display1 = QStringLiteral("VD0001");
inline const QString Display2 = QStringLiteral("VD0002");
inline const QString Mac1 = QStringLiteral("00:1E:C0:00:00:01");
inline const QString Mac2 = QStringLiteral("00:1E:C0:00:00:02");
inline const QString UnitMac = QStringLiteral("00:1E:C0:12:34:56");
inline const QString Version = QStringLiteral("1.0.14.5");

// The unit on a fresh root: first-start setup, a known MAC address on eth0, a fixed clock,
// and no socket singleton left over from an earlier test.
class UnitEnvironment
{
public:
    UnitEnvironment()
    {
        Clock::setFixedMs(1'700'000'000'000);
        SystemConfiguration::reset();
        root.write(QStringLiteral("/sim/net.json"),
                   R"({"eth0": {"address": "172.16.5.20", "netmask": "255.255.255.0", "mac": ")" +
                       UnitMac.toLatin1() + R"("}})");
        root.mkdir(QStringLiteral("/etc/network"));
        IP_handler::setInterfaceSource(std::make_unique<SandboxNetInterfaceSource>());
        IP_handler::getInstance()->readIterfaces();
        SystemSetup::resetInstance();
        UDP_61162_450::resetInstance();
        // Wired as the program wires it.
        UDP_61162_450::setUnitLink({[] { return SystemConfiguration::getLocalID(); },
                                    [] { return SystemSetup::getInstance()->getMx44Setup().getGroup(); },
                                    [] { return SystemSetup::getInstance()->getSystemInStandby(); }});
        UDP_61162_450::setMulticastLoopback(false);
        UDP_61162_450::setMulticastInterfaceName(QString());
    }
    ~UnitEnvironment()
    {
        UDP_61162_450::resetInstance();
        UDP_61162_450::setUnitLink({});
        UDP_61162_450::setJoinGate({});
        UDP_61162_450::setMulticastLoopback(false);
        SystemSetup::resetInstance();
        SystemConfiguration::reset();
        Clock::setFixedMs(-1);
    }
    UnitEnvironment(const UnitEnvironment&) = delete;
    UnitEnvironment& operator=(const UnitEnvironment&) = delete;

    static QString unitSfi() { return SystemConfiguration::getLocalID(); }
    static void setStandby(bool standby) { SystemSetup::getInstance()->setSystemInStandby(standby); }

    SandboxRoot root;
};

// One tagged line carrying the sentence, from `source`, addressed when `dest` is not empty,
// grouped when `total` is not 0.
inline QString line(NmeaMessage* sentence, const QString& source, const QString& dest = QString(),
                    quint16 index = 0, quint16 total = 0, quint16 groupId = 7)
{
    UdpMulticastSingleMsg msg(sentence, new UdpSourceTag(source), 1,
                              dest.isEmpty() ? nullptr : new UdpDestinationTag(dest),
                              total == 0 ? nullptr : new UdpGroupTag(index, total, groupId));
    return msg.getBuffer();
}

inline QString icmLine(int command, const QList<int>& values, const QString& source, const QString& dest)
{
    MsgICM icm(command, values);
    return line(&icm, source, dest);
}

inline QString idmLine(int command, const QStringList& values, const QString& source, const QString& dest)
{
    MsgIDM idm(command, values);
    return line(&idm, source, dest);
}

// A received datagram as the socket hands it on (the text after the header).
inline UdpMulticastGroupMsg* received(const QString& text)
{
    return UdpMulticastParser::parseUdpAsciMsg(text);
}

inline QByteArray datagram(const QString& text)
{
    return UdpMulticastCreator::getMulticastPrefixHeader() + text.toLatin1();
}

} // namespace delivery
