/*
 * Checks and normalises the text of an Ethernet interface record before it is stored. Dotted quads
 * are parsed into octets, rewritten without leading zeros and tested as host addresses. MAC
 * addresses are cut out of their text and given ":" separators, and the gateway is derived from
 * the stored address and netmask.
 */
#include "netinterface.h"

#include "ip_handler.h"

#include <QRegularExpression>

namespace {
// Interface names as the kernel allows them (at most 15 characters), so a name never
// carries blanks or line ends.
bool isInterfaceName(const QString& name)
{
    // The \A and \z anchors bind the match to the whole text, so a trailing line end cannot slip
    // through the way it could with $.
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z0-9_.:-]{1,15}\\z"));
    return pattern.match(name).hasMatch();
}

// Octets of a dotted quad; false when the text is not one.
bool octets(const QString& text, int (&out)[4])
{
    // Each group takes one to three digits, so toInt cannot overflow and signs or blanks never
    // match; a value above 255, such as 300, is turned away after the match.
    static const QRegularExpression pattern(
        QStringLiteral("\\A([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\z"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    for (int i = 0; i < 4; ++i) {
        out[i] = m.captured(i + 1).toInt();
        if (out[i] > 255)
            return false;
    }
    return true;
}
} // namespace

QString NetInterface::canonicalIpv4(const QString& text)
{
    int o[4];
    if (!octets(text, o))
        return QString();
    return QStringLiteral("%1.%2.%3.%4").arg(o[0]).arg(o[1]).arg(o[2]).arg(o[3]);
}

QString NetInterface::hostAddressFault(const QString& address, const QString& netmask)
{
    int a[4];
    int n[4];
    if (!octets(address, a))
        return QStringLiteral("not an address");
    if (!octets(netmask, n))
        return QStringLiteral("no netmask on the interface");
    const quint32 host = static_cast<quint32>(a[0]) << 24 | static_cast<quint32>(a[1]) << 16 |
                         static_cast<quint32>(a[2]) << 8 | static_cast<quint32>(a[3]);
    const quint32 mask = static_cast<quint32>(n[0]) << 24 | static_cast<quint32>(n[1]) << 16 |
                         static_cast<quint32>(n[2]) << 8 | static_cast<quint32>(n[3]);
    if (a[0] == 0)
        return QStringLiteral("unspecified address");
    if (a[0] == 127)
        return QStringLiteral("loopback address");
    if (a[0] >= 224)
        return QStringLiteral("multicast, reserved or broadcast address");
    // A contiguous mask is ones then zeros: its complement plus one is a power of two.
    const quint32 hostBits = ~mask;
    if ((hostBits & (hostBits + 1u)) != 0)
        return QStringLiteral("netmask with holes");
    if ((host & hostBits) == 0)
        return QStringLiteral("network address of its subnet");
    if ((host & hostBits) == hostBits)
        return QStringLiteral("broadcast address of its subnet");
    return QString();
}

QString NetInterface::canonicalMac(const QString& text)
{
    // captured(0) keeps only the matched part, so any text around the address is dropped.
    const QRegularExpressionMatch m = IP_handler::MAC_REGEX.match(text);
    if (!m.hasMatch())
        return QString();
    QString mac = m.captured(0);
    mac.replace(QLatin1Char('-'), QLatin1Char(':'));
    return mac;
}

bool NetInterface::setInterface(const QString& name, const QString& address, const QString& mask,
                                const QString&, const QString& mac)
{
    const QString a = canonicalIpv4(address);
    const QString n = canonicalIpv4(mask);
    const QString m = canonicalMac(mac);
    if (!isInterfaceName(name) || a.isEmpty() || n.isEmpty() || m.isEmpty())
        return false;
    isNULL = false;
    humanReadableName = name;
    ipAddress = a;
    netmask = n;
    macAddress = m;
    // Runs after address and netmask are stored, because the gateway is computed from those
    // fields.
    applyDefaultGateway();
    return true;
}

bool NetInterface::setInterfaceIp(const QString& address)
{
    const QString a = canonicalIpv4(address);
    if (a.isEmpty())
        return false;
    // defGateway still belongs to the previous address until applyDefaultGateway runs.
    ipAddress = a;
    return true;
}

bool NetInterface::setInterfaceMAC(const QString& mac)
{
    const QString m = canonicalMac(mac);
    if (m.isEmpty())
        return false;
    macAddress = m;
    return true;
}

QString NetInterface::getDefoultGteway() const
{
    int a[4];
    int n[4];
    if (!octets(ipAddress, a) || !octets(netmask, n))
        return QString();
    QString gateway;
    for (int i = 0; i < 3; ++i)
        gateway += QString::number(a[i] & n[i]) + QLatin1Char('.');
    return gateway + QLatin1Char('1');
}

void NetInterface::applyDefaultGateway()
{
    defGateway = getDefoultGteway();
}
