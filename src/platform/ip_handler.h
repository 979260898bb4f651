// The board's two Ethernet interfaces: read from the system at first use, changed by the
// setup owners and the sentence dispatch, and written to "/etc/network/interfaces"
// followed by a restart of the networking service.
#pragma once

#include "netinterface.h"
#include "netinterfacesource.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <memory>

// Lives in the main thread; every caller (setup owners, dispatch, transport) runs there.
class IP_handler
{
public:
    // Creates the object on first use (with the source installed by setInterfaceSource, the
    // operating system's interfaces otherwise) and reads both interfaces.
    static IP_handler* getInstance();
    // Chooses where getInstance() reads the interfaces from; call it before the first
    // getInstance() (a simulated board passes a SandboxNetInterfaceSource).
    static void setInterfaceSource(std::unique_ptr<NetInterfaceSource> source);

    // The process uses getInstance(); a test builds its own handler on its own source.
    explicit IP_handler(std::unique_ptr<NetInterfaceSource> source);
    IP_handler(const IP_handler&) = delete;
    IP_handler& operator=(const IP_handler&) = delete;
    ~IP_handler();

    void readIterfaces();
    // Writes the file from both records and restarts networking; false when the file cannot
    // be written (the old file is then left as it was and nothing is restarted).
    bool saveInterface();
    // Writes the factory configuration ("MX_44": eth0 and eth1, otherwise a display unit's
    // eth1 only) and restarts networking; the records are not changed.
    bool createDefaultInterfaces(QString systemType);
    bool checkConnection();
    static bool macAddressValid(const QString& text);
    // MAC of eth1 for n = 1, of eth0 otherwise (the transport asks with -1).
    QString getMACaddress(int n);
    // Address of eth1 for n = 1, of eth0 otherwise.
    QString getIpAddress(int n);

    // The interface that carries the unit's own address: eth0, or eth1 on a board where
    // only eth1 exists.
    NetInterface& primaryInterface();
    // Gives the unit's interface a new address and its default gateway and saves when the
    // address differs from the current one. A malformed address, or one the interface cannot
    // use (NetInterface::hostAddressFault), is logged and changes nothing; when the file
    // cannot be written the interface keeps its old address. True when the configuration
    // holds the address afterwards.
    bool changeIpAddress(const QString& address);
    // Gives both interfaces the MAC address found in the text ("-" or ":" separated, or
    // twelve hexadecimal digits without separators; upper case) and saves. A text without
    // one is logged and changes nothing.
    bool changeMacAddress(const QString& mac);

    // The whole file for the two records, byte for byte.
    static QByteArray interfacesFileContent(const NetInterface& eth0, const NetInterface& eth1);
    static QByteArray defaultInterfacesFileContent(const QString& systemType);
    static QString interfacesFilePath();

    static const QRegularExpression MAC_REGEX;

    NetInterface eth0_interface;
    NetInterface eth1_interface;

private:
    bool writeAndRestart(const QByteArray& content);

    std::unique_ptr<NetInterfaceSource> m_source;
};
