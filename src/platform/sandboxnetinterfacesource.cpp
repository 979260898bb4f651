/*
 * Reads a simulated board's interfaces from a JSON file on every lookup and turns the entry with
 * the requested name into a NetInterfaceInfo. findInterface resolves the file path, rejects a file
 * that is oversized or not a JSON object, and picks the entry by name. It fills a missing
 * broadcast from address and netmask through broadcastOf. Any failure yields std::nullopt, so the
 * caller sees the interface as absent.
 */
#include "sandboxnetinterfacesource.h"

#include "pathresolver.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSandboxNet, "platform.sandboxnetinterfacesource")

namespace {
// A hand-written description of two interfaces is a few hundred bytes.
constexpr qint64 MaxFileSize = 64 * 1024;

QString broadcastOf(const QString& address, const QString& netmask)
{
    const QHostAddress a(address);
    const QHostAddress n(netmask);
    if (a.protocol() != QAbstractSocket::IPv4Protocol || n.protocol() != QAbstractSocket::IPv4Protocol)
        return QString();
    return QHostAddress((a.toIPv4Address() & n.toIPv4Address()) | ~n.toIPv4Address()).toString();
}
} // namespace

QString SandboxNetInterfaceSource::filePath()
{
    return PathResolver::resolve(QStringLiteral("/sim/net.json"));
}

std::optional<NetInterfaceInfo> SandboxNetInterfaceSource::findInterface(const QString& name) const
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > MaxFileSize) {
        qCWarning(lcSandboxNet).noquote() << file.fileName() << "is too large, no interfaces";
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcSandboxNet).noquote()
            << file.fileName() << "is not a JSON object:" << error.errorString();
        return std::nullopt;
    }
    const QJsonValue entry = document.object().value(name);
    if (!entry.isObject())
        return std::nullopt;
    const QJsonObject o = entry.toObject();
    NetInterfaceInfo info{
        name, o.value(QStringLiteral("address")).toString(), o.value(QStringLiteral("netmask")).toString(),
        o.value(QStringLiteral("broadcast")).toString(), o.value(QStringLiteral("mac")).toString()};
    // A missing or non-string "address" reads as empty, so the entry counts as absent even if its
    // other fields are set.
    if (info.address.isEmpty())
        return std::nullopt;
    if (info.broadcast.isEmpty())
        info.broadcast = broadcastOf(info.address, info.netmask);
    return info;
}
