// Interfaces of a simulated board, read from root + "/sim/net.json" at every call so a
// test or the demo can change them while the daemon runs. The file is one JSON object
// with an entry per interface the board has:
//
//   {
//     "eth0": { "address": "172.16.1.98", "netmask": "255.255.255.0",
//               "mac": "00:1E:C0:12:34:56", "broadcast": "172.16.1.255" },
//     "eth1": { "address": "", "netmask": "", "mac": "00:1E:C0:12:34:57" }
//   }
//
// An interface that is missing, or whose "address" is empty, has no IPv4 address.
// "broadcast" may be left out and is then computed from address and netmask. A missing,
// unreadable or malformed file means a board without Ethernet interfaces.
#pragma once

#include "netinterfacesource.h"

// Stateless; called from the main thread.
class SandboxNetInterfaceSource : public NetInterfaceSource
{
public:
    std::optional<NetInterfaceInfo> findInterface(const QString& name) const override;
    static QString filePath();
};
