/*
 * Keeps the talker and SFI the socket sends under, taken from the creator's SFI source at init(),
 * and, once initRedis() has connected, mirrors four identity keys on a Redis server. redisRead()
 * checks each key on its own, redisSave() writes all four and reads them back, and createDefault()
 * sets fixed values and saves them. Without a connection both Redis calls return false and leave
 * the fields as they were.
 */
#include "udpmulticastconfig.h"

#include "logger.h"
#include "udpmulticastcreator.h"

namespace {
const QString ThisTalkerKey = QStringLiteral("ThisTalkerId");
const QString ThisSystemKey = QStringLiteral("ThisSystemId");
const QString PairedTalkerKey = QStringLiteral("PairedTalkerId");
const QString PairedSystemKey = QStringLiteral("PairedSystemId");

// A talker is two letters or digits; a system identifier a decimal number of 16 bits.
bool usableTalker(const QString& text)
{
    // The isLetterOrNumber test alone would accept non-ASCII letters; the code-point bound keeps
    // both characters ASCII, so "SA" passes while "S" or "Ä1" fail.
    return text.size() == 2 && text.at(0).isLetterOrNumber() && text.at(1).isLetterOrNumber() &&
           text.at(0).unicode() < 0x80 && text.at(1).unicode() < 0x80;
}

bool readSystemId(const QString& text, quint16* value)
{
    bool ok = false;
    const uint n = text.toUInt(&ok);
    // An empty text already fails toUInt; the first-character test refuses anything not starting
    // with a digit, and the bound refuses "65536" while "65535" passes.
    if (!ok || n > 0xFFFF || text.isEmpty() || !text.at(0).isDigit())
        return false;
    *value = static_cast<quint16>(n);
    return true;
}
} // namespace

UdpMulticastConfig::UdpMulticastConfig() = default;
UdpMulticastConfig::~UdpMulticastConfig() = default;

bool UdpMulticastConfig::init()
{
    localSfi = UdpMulticastCreator::getSourceSFI();
    // The first two characters of the SFI, so "VD0001" gives "VD"; an empty SFI gives an empty
    // talker.
    sourceTalker = localSfi.left(2);
    return true;
}

bool UdpMulticastConfig::initRedis(const QString& host, int port)
{
    redisClient = std::make_unique<QtRedis>(host, port);
    // The client itself is the connection's context, so the handler goes away with the client.
    QObject::connect(redisClient.get(), &QtRedis::returnData, redisClient.get(),
                     [this](const QtRedis::Reply& reply) { processRedisSubsribeEventData(reply); });
    Logger::instance()->append(QStringLiteral("open redis connection (UDP)"), LOG_INFO);
    const bool open = redisClient->openConnection();
    Logger::instance()->append(QStringLiteral("redis UDP subscribe"), LOG_INFO);
    return open;
}

void UdpMulticastConfig::processRedisSubsribeEventData(const QtRedis::Reply&)
{
    Logger::instance()->append(QStringLiteral("!!! REDIS UDP EVENT"), LOG_DEBUG);
}

void UdpMulticastConfig::setThisTalker(const QString& talker, quint16 systemId)
{
    thisTalkerId = talker;
    thisSystemId = systemId;
}

void UdpMulticastConfig::setPairedTalker(const QString& talker, quint16 systemId)
{
    pairedTalkerId = talker;
    pairedSystemId = systemId;
}

bool UdpMulticastConfig::redisRead()
{
    if (!redisClient || !redisClient->isConnected())
        return false;
    bool complete = true;
    // Each key is checked on its own, so one bad key marks the read incomplete without stopping
    // the others.
    auto talker = [&](const QString& key, QString* field) {
        const QString value = redisClient->get(key);
        if (usableTalker(value))
            *field = value;
        else
            complete = false;
    };
    auto systemId = [&](const QString& key, quint16* field) {
        if (!readSystemId(redisClient->get(key), field))
            complete = false;
    };
    talker(ThisTalkerKey, &thisTalkerId);
    systemId(ThisSystemKey, &thisSystemId);
    talker(PairedTalkerKey, &pairedTalkerId);
    systemId(PairedSystemKey, &pairedSystemId);
    Logger::instance()->append(QStringLiteral("UDP Multicast: talker: ") + thisTalkerId + QLatin1Char(' ') +
                                   QString::number(thisSystemId),
                               LOG_INFO);
    return complete;
}

bool UdpMulticastConfig::redisSave()
{
    if (!redisClient || !redisClient->isConnected())
        return false;
    // The && chain stops at the first failed write, leaving the later keys on the server
    // untouched.
    const bool saved = redisClient->set(ThisTalkerKey, thisTalkerId) &&
                       redisClient->set(ThisSystemKey, QString::number(thisSystemId)) &&
                       redisClient->set(PairedTalkerKey, pairedTalkerId) &&
                       redisClient->set(PairedSystemKey, QString::number(pairedSystemId));
    // redisRead() is evaluated first, so the fields are read back from the server even when a
    // write failed.
    return redisRead() && saved;
}

bool UdpMulticastConfig::createDefault()
{
    setThisTalker(QStringLiteral("SA"), DefaultSystemId);
    setPairedTalker(QStringLiteral("DP"), DefaultSystemId);
    return redisSave();
}
