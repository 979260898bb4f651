#include "qtnetinterfacesource.h"

#include <QNetworkAddressEntry>
#include <QNetworkInterface>

std::optional<NetInterfaceInfo> QtNetInterfaceSource::findInterface(const QString& name) const
{
    const QNetworkInterface interface = QNetworkInterface::interfaceFromName(name);
    if (!interface.isValid())
        return std::nullopt;
    // The kernel lists IPv4 addresses before IPv6 ones; taking the first IPv4 entry rather
    // than the first entry keeps an interface in the configuration even if that order changed.
    const QList<QNetworkAddressEntry> entries = interface.addressEntries();
    for (const QNetworkAddressEntry& entry : entries) {
        if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        return NetInterfaceInfo{name, entry.ip().toString(), entry.netmask().toString(),
                                entry.broadcast().toString(), interface.hardwareAddress().toUpper()};
    }
    return std::nullopt;
}
