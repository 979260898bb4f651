/*
 * Keeps in-memory records of eth0 and eth1 and turns them into the text of the interfaces file.
 * The single instance is built lazily, either from a source installed beforehand or from Qt's view
 * of the system, and reads both interfaces once. A change of address or MAC first updates the
 * records. writeAndRestart then replaces the file atomically, flushes the folder and runs the
 * networking restart through CommandRunner, so under a sandbox root the restart is only recorded.
 */
#include "ip_handler.h"

#include "commandrunner.h"
#include "logger.h"
#include "pathresolver.h"
#include "qtnetinterfacesource.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcIpHandler, "platform.iphandler")

const QRegularExpression IP_handler::MAC_REGEX(QStringLiteral("([0-9A-F]{2}[:-]){5}([0-9A-F]{2})"));

namespace {
// Holds a source set by setInterfaceSource until getInstance moves it out; after the first
// getInstance, a later install is never read.
std::unique_ptr<NetInterfaceSource>& installedSource()
{
    static std::unique_ptr<NetInterfaceSource> source;
    return source;
}

// Network input is echoed into the service log: one line, printable, bounded.
QString printable(const QString& text)
{
    // Control characters become '?', and text past 64 characters is cut and marked with "...", so
    // a 70-character value shows 64 characters plus the marker.
    QString out;
    for (const QChar c : text.left(64))
        out += (c.unicode() < 0x20 || c.unicode() == 0x7f) ? QLatin1Char('?') : c;
    if (text.size() > 64)
        out += QStringLiteral("...");
    return out;
}

QByteArray line(const char* keyword, const QString& value, const char* end)
{
    // Each value line is keyword, value and line end, in that order ("%s%s%s").
    return QByteArray(keyword) + value.toUtf8() + QByteArray(end);
}

QByteArray fileHead()
{
    // Every generated file starts with the comment line and the loopback interface, whatever
    // Ethernet sections follow.
    return QByteArrayLiteral("#Tervane\n\nauto lo\niface lo inet loopback\n\n\n");
}

// A value line ends with one newline; the last line of a section ends with three, which leaves two
// blank lines before the next section.
constexpr const char* LineEnd = "\n";
constexpr const char* SectionEnd = "\n\n\n";

// Makes the rename of the new file survive a power loss (the board reboots on supply loss).
void syncFolder(const QString& path)
{
    // The directory is opened rather than the file, because the rename is recorded in the
    // directory; a folder that cannot be opened is skipped without notice.
    const int fd =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

IP_handler* IP_handler::getInstance()
{
    static IP_handler* const handler = [] {
        std::unique_ptr<NetInterfaceSource> source = std::move(installedSource());
        if (!source)
            source = std::make_unique<QtNetInterfaceSource>();
        auto* created = new IP_handler(std::move(source));
        created->readIterfaces();
        return created;
    }();
    return handler;
}

void IP_handler::setInterfaceSource(std::unique_ptr<NetInterfaceSource> source)
{
    installedSource() = std::move(source);
}

IP_handler::IP_handler(std::unique_ptr<NetInterfaceSource> source) : m_source(std::move(source)) {}

IP_handler::~IP_handler() = default;

void IP_handler::readIterfaces()
{
    if (!m_source)
        return;
    const struct
    {
        const char* name;
        NetInterface* record;
    } interfaces[] = {{"eth0", &eth0_interface}, {"eth1", &eth1_interface}};
    // A missing interface is skipped and its record stays untouched, so on a board with only eth1
    // the eth0 record keeps its state.
    for (const auto& i : interfaces) {
        const QString name = QString::fromLatin1(i.name);
        const std::optional<NetInterfaceInfo> info = m_source->findInterface(name);
        if (!info)
            continue;
        if (name == QLatin1String("eth0"))
            Logger::instance()->append(QStringLiteral("eth0, netmask: ") + printable(info->netmask) +
                                           QStringLiteral(", broadcast: ") + printable(info->broadcast),
                                       LOG_INFO);
        // The gateway is passed empty here. A malformed value only logs a warning, and the loop
        // goes on with the next interface.
        if (!i.record->setInterface(name, info->address, info->netmask, QString(), info->mac))
            Logger::instance()->append(
                QStringLiteral("Interface ") + name +
                    QStringLiteral(" has a malformed address, netmask or MAC address: ") +
                    printable(info->address) + QLatin1Char(' ') + printable(info->netmask) +
                    QLatin1Char(' ') + printable(info->mac),
                LOG_WARNING);
    }
}

QString IP_handler::interfacesFilePath()
{
    return PathResolver::resolve(QStringLiteral("/etc/network/interfaces"));
}

QByteArray IP_handler::interfacesFileContent(const NetInterface& eth0, const NetInterface& eth1)
{
    QByteArray out = fileHead();
    // A record contributes a section only when it is not null, so a board with one interface gets
    // just that section after the loopback head.
    if (!eth0.isNull()) {
        out += "auto eth0 \n";
        out += "iface eth0 inet static \n";
        out += line("address ", eth0.getIpAddress(), LineEnd);
        out += line("netmask ", eth0.getNetmask(), LineEnd);
        out += line("gateway ", eth0.getDefGateway(), LineEnd);
        out += line("hwaddress ether ", eth0.getMacAddress(), SectionEnd);
    }
    if (!eth1.isNull()) {
        out += "auto eth1 \n";
        out += "iface eth1 inet static \n";
        out += line("address ", eth1.getIpAddress(), LineEnd);
        out += line("netmask ", eth1.getNetmask(), LineEnd);
        // Only one default route: eth1 carries the gateway when it is the only interface.
        if (eth0.isNull())
            out += line("gateway ", eth1.getDefGateway(), SectionEnd);
        out += line("hwaddress ether ", eth1.getMacAddress(), SectionEnd);
    }
    return out;
}

QByteArray IP_handler::defaultInterfacesFileContent(const QString& systemType)
{
    QByteArray out = fileHead();
    // Only the exact text "MX_44" selects the two-interface layout; any other type, including
    // empty, gets the single eth1 section on 172.16.1.99.
    const bool mainUnit = systemType == QLatin1String("MX_44");
    if (mainUnit) {
        out += "auto eth0 \n";
        out += "iface eth0 inet static \n";
        out += line("address ", QStringLiteral("172.16.1.98"), LineEnd);
        out += line("netmask ", QStringLiteral("255.255.255.0"), LineEnd);
        out += line("gateway ", QStringLiteral("172.16.1.1"), LineEnd);
        out += line("hwaddress ether ", QStringLiteral("01:02:03:04:05:06"), SectionEnd);
    }
    // The trailing blanks of the eth1 addresses are part of the factory file.
    out += "auto eth1 \n";
    out += "iface eth1 inet static \n";
    out +=
        line("address ", mainUnit ? QStringLiteral("172.16.2.98 ") : QStringLiteral("172.16.1.99 "), LineEnd);
    out += line("netmask ", QStringLiteral("255.255.255.0"), LineEnd);
    out += line("gateway ", mainUnit ? QStringLiteral("172.16.2.1") : QStringLiteral("172.16.1.1"), LineEnd);
    out += line("hwaddress ether ", QStringLiteral("02:03:04:05:06:07"), SectionEnd);
    return out;
}

bool IP_handler::writeAndRestart(const QByteArray& content)
{
    const QString path = interfacesFilePath();
    // Written beside the old file and renamed over it: a power loss leaves either the old
    // or the new configuration, never half of one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Logger::instance()->append(
            QStringLiteral("Cannot open network configuration file: ") + file.errorString(), LOG_ERROR);
        return false;
    }
    // After a short write or a failed commit, the temporary file is discarded, the old
    // configuration stays in place and no restart runs.
    if (file.write(content) != content.size() || !file.commit()) {
        file.cancelWriting();
        Logger::instance()->append(
            QStringLiteral("Cannot write network configuration file: ") + file.errorString(), LOG_ERROR);
        return false;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                    QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Flushes the directory after commit's rename, before the restart reads the file.
    syncFolder(path);

    // Synchronous on purpose: callers answer over the network after the change, which
    // only makes sense once the interfaces are up again.
    const int code =
        CommandRunner::run(QStringLiteral("/etc/init.d/S40network"), {QStringLiteral("restart")});
    // A failed restart is only logged: the file is already written, so true is still returned.
    if (code != 0)
        Logger::instance()->append(QStringLiteral("Network restart ended with code ") + QString::number(code),
                                   LOG_WARNING);
    return true;
}

bool IP_handler::saveInterface()
{
    return writeAndRestart(interfacesFileContent(eth0_interface, eth1_interface));
}

bool IP_handler::createDefaultInterfaces(QString systemType)
{
    return writeAndRestart(defaultInterfacesFileContent(systemType));
}

bool IP_handler::checkConnection()
{
    return true;
}

bool IP_handler::macAddressValid(const QString& text)
{
    return MAC_REGEX.match(text).hasMatch();
}

QString IP_handler::getMACaddress(int n)
{
    // Any n other than 1, including -1 and 0, selects eth0.
    return n == 1 ? eth1_interface.getMacAddress() : eth0_interface.getMacAddress();
}

QString IP_handler::getIpAddress(int n)
{
    return n == 1 ? eth1_interface.getIpAddress() : eth0_interface.getIpAddress();
}

NetInterface& IP_handler::primaryInterface()
{
    // eth1 is chosen only when eth0 is null and eth1 is not; when both are null eth0 comes back,
    // so callers check isNull.
    return eth0_interface.isNull() && !eth1_interface.isNull() ? eth1_interface : eth0_interface;
}

bool IP_handler::changeIpAddress(const QString& address)
{
    const QString canonical = NetInterface::canonicalIpv4(address);
    if (canonical.isEmpty()) {
        Logger::instance()->append(QStringLiteral("Rejected IP address: ") + printable(address), LOG_WARNING);
        return false;
    }
    NetInterface& target = primaryInterface();
    if (target.isNull()) {
        Logger::instance()->append(QStringLiteral("No network interface for IP address ") + canonical,
                                   LOG_WARNING);
        return false;
    }
    // The comparison uses the canonical form, so an address equal to the current one returns true
    // without writing or restarting.
    if (target.getIpAddress() == canonical)
        return true;
    // The address is checked against the interface's existing netmask, which this method never
    // changes.
    const QString fault = NetInterface::hostAddressFault(canonical, target.getNetmask());
    if (!fault.isEmpty()) {
        Logger::instance()->append(
            QStringLiteral("Rejected IP address ") + canonical + QStringLiteral(": ") + fault, LOG_WARNING);
        return false;
    }
    // A full copy is kept so that a failed save restores address and gateway together.
    const NetInterface before = target;
    target.setInterfaceIp(canonical);
    target.applyDefaultGateway();
    qCInfo(lcIpHandler).noquote() << target.getHumanReadableName() << "address" << canonical << "gateway"
                                  << target.getDefGateway();
    if (saveInterface())
        return true;
    // The file still holds the old configuration, so the interface keeps the old address too.
    target = before;
    return false;
}

bool IP_handler::changeMacAddress(const QString& mac)
{
    // The MAC sentence may carry the address without separators.
    static const QRegularExpression bare(QStringLiteral("\\A[0-9A-F]{12}\\z"));
    QString text = mac;
    // For twelve bare upper-case digits, colons are inserted at 10, 8, 6, 4 and 2, working from
    // the right so earlier positions do not shift: "0102030405AB" becomes "01:02:03:04:05:AB". Any
    // other text reaches canonicalMac unchanged.
    if (bare.match(text).hasMatch()) {
        for (int i = 10; i > 0; i -= 2)
            text.insert(i, QLatin1Char(':'));
    }
    const QString canonical = NetInterface::canonicalMac(text);
    if (canonical.isEmpty()) {
        Logger::instance()->append(QStringLiteral("Rejected MAC address: ") + printable(mac), LOG_WARNING);
        return false;
    }
    // Both records get the same MAC, even a null one; the file writes sections only for records
    // that are not null.
    eth0_interface.setInterfaceMAC(canonical);
    eth1_interface.setInterfaceMAC(canonical);
    qCInfo(lcIpHandler).noquote() << "MAC address" << canonical;
    // Unlike changeIpAddress, a failed save leaves the new MAC in both records.
    return saveInterface();
}
