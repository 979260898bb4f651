// One Ethernet interface as it is written to the board's network configuration. Every
// setter checks its value, so nothing stored here can break a line of that file.
#pragma once

#include <QString>

// A plain value; used from the main thread together with its owner IP_handler.
class NetInterface
{
public:
    NetInterface() = default;

    // Takes an interface as the operating system reports it. The gateway argument is not
    // used: the gateway always follows from address and netmask. False (and the record left
    // as it was) when the address, the netmask or the MAC address is malformed.
    bool setInterface(const QString& name, const QString& address, const QString& netmask,
                      const QString& gateway, const QString& mac);
    // Stores a new address in dotted-quad form; the caller recomputes the gateway and saves.
    // False (nothing stored) unless the text is four decimal octets 0-255.
    bool setInterfaceIp(const QString& address);
    // Stores the MAC address found in the text with ":" separators. False (nothing stored)
    // when the text holds no upper-case MAC address.
    bool setInterfaceMAC(const QString& mac);
    // First three octets of address AND netmask, then "1": 172.16.5.20/255.255.255.0 gives
    // 172.16.5.1. Empty when the address or the netmask is not a dotted quad.
    QString getDefoultGteway() const;
    // Sets the gateway to getDefoultGteway().
    void applyDefaultGateway();

    QString getHumanReadableName() const { return humanReadableName; }
    QString getIpAddress() const { return ipAddress; }
    QString getNetmask() const { return netmask; }
    QString getDefGateway() const { return defGateway; }
    QString getMacAddress() const { return macAddress; }
    bool isNull() const { return isNULL; }

    // "10.001.2.3" -> "10.1.2.3"; empty for anything that is not four decimal octets 0-255
    // (no blanks, signs or line ends around them).
    static QString canonicalIpv4(const QString& text);
    // Empty when an interface with this netmask can take the address as its own; otherwise
    // why not: not a dotted quad, unspecified (0.x.x.x), loopback (127.x.x.x), multicast or
    // reserved (224.0.0.0 and above, the broadcast address among them), a netmask that is not
    // a run of ones followed by zeros, or the network or broadcast address of its own subnet.
    static QString hostAddressFault(const QString& address, const QString& netmask);
    // The MAC address inside the text with ":" separators, or empty.
    static QString canonicalMac(const QString& text);

private:
    QString humanReadableName;
    QString ipAddress;
    QString netmask;
    QString defGateway;
    QString macAddress;
    bool isNULL = true;
};
