// Where IP_handler learns about the board's Ethernet interfaces: the operating system on
// the board, a file under the root on a simulated board.
#pragma once

#include <QString>
#include <optional>

struct NetInterfaceInfo
{
    QString name;
    QString address;
    QString netmask;
    QString broadcast;
    QString mac;
};

// Called from the thread that owns IP_handler (the main thread).
class NetInterfaceSource
{
public:
    virtual ~NetInterfaceSource() = default;
    // The interface's IPv4 configuration; empty when the system does not know the interface
    // or it has no IPv4 address.
    virtual std::optional<NetInterfaceInfo> findInterface(const QString& name) const = 0;
};
