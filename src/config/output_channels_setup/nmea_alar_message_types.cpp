/*
 * Keeps the alert sentence switch of each output channel as a list in channel order, stored
 * through SerializationController. The constructor reads the file, validated decides whether a
 * read list is usable, and anything unusable falls back to getDefaults, which writes the file.
 * setChannelAlarmMsgType writes after each accepted change. loadFromFile only replaces the list in
 * memory, and saveToFile writes a named copy elsewhere.
 */
#include "nmea_alar_message_types.h"

#include "default_channels_config.h"
#include "logger.h"
#include "serializationcontroller.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAlarmTypes, "config.nmea_alar_message_types")

NMEA_Alar_Message_Types::NMEA_Alar_Message_Types()
{
    readSetup();
}

// Linear search by exact name over the entries; the default "OFF" covers a name that no entry
// carries.
QString NMEA_Alar_Message_Types::getChannelAlarmMsgType(const QString& channel) const
{
    for (const NMEA_Alarm_Message_Type_S& entry : alrMsgTypes) {
        if (entry.getChannelName() == channel)
            return entry.getChannelAlarmMessageType();
    }
    return QStringLiteral("OFF");
}

bool NMEA_Alar_Message_Types::setChannelAlarmMsgType(const QString& channel, const QString& type)
{
    if (Default_Channels_config::alarmMsgIndex(type) < 0) {
        qCWarning(lcAlarmTypes) << "refused alert sentence type" << type << "for" << channel;
        return false;
    }
    // The record maps the old network channel name the same way.
    const QString name = NMEA_Alarm_Message_Type_S(channel, type).getChannelName();
    // The text check above comes first, so an unknown text never reaches the list. A name matching
    // no entry returns false with the list unchanged and nothing written.
    for (NMEA_Alarm_Message_Type_S& entry : alrMsgTypes) {
        if (entry.getChannelName() == name) {
            entry.setChannelAlarmMessageType(type);
            writeSetup();
            return true;
        }
    }
    return false;
}

void NMEA_Alar_Message_Types::getDefaults()
{
    alrMsgTypes.clear();
    for (const QString& channel : Default_Channels_config::channelList)
        alrMsgTypes.append(NMEA_Alarm_Message_Type_S(channel, QStringLiteral("ON")));
    writeSetup();
}

QList<NMEA_Alarm_Message_Type_S>
NMEA_Alar_Message_Types::validated(const QList<NMEA_Alarm_Message_Type_S>& list)
{
    const int count = Default_Channels_config::ChannelCount;
    // The size check together with the duplicate check below fills each of the three slots exactly
    // once, so no default-constructed entry is left in the result.
    if (list.size() != count)
        return {};
    QList<NMEA_Alarm_Message_Type_S> ordered(count);
    QList<bool> seen(count, false);
    for (const NMEA_Alarm_Message_Type_S& entry : list) {
        // Example: a file listing LAN, Nmea_1, Nmea_2 comes back as Nmea_1, Nmea_2, LAN. A second
        // Nmea_1, or a type that is neither "ON" nor "OFF", empties the result.
        const int channel = Default_Channels_config::channelIndex(entry.getChannelName());
        if (channel < 0 || seen[channel] ||
            Default_Channels_config::alarmMsgIndex(entry.getChannelAlarmMessageType()) < 0)
            return {};
        seen[channel] = true;
        ordered[channel] = entry;
    }
    return ordered;
}

bool NMEA_Alar_Message_Types::readSetup()
{
    QList<NMEA_Alarm_Message_Type_S> list;
    // A failed read skips the warning and goes straight to the defaults; both paths end with the
    // defaults written and false returned.
    if (SerializationController::Deserialize(list, QLatin1String(FileName),
                                             QLatin1String(SerializationController::SetupDirectory), true)) {
        const QList<NMEA_Alarm_Message_Type_S> ordered = validated(list);
        if (!ordered.isEmpty()) {
            alrMsgTypes = ordered;
            return true;
        }
        Logger::instance()->append(QStringLiteral("Alert sentence types file not usable, defaults set"),
                                   LOG_WARNING);
    }
    getDefaults();
    return false;
}

bool NMEA_Alar_Message_Types::writeSetup()
{
    return SerializationController::Serialize(alrMsgTypes, QLatin1String(FileName),
                                              QLatin1String(SerializationController::SetupDirectory), true);
}

bool NMEA_Alar_Message_Types::saveToFile(const QString& suffix) const
{
    // The copy goes to the saved configurations under the file name plus suffix, so suffix "_a"
    // gives "alarm_msg_types_setup_a".
    return SerializationController::Serialize(alrMsgTypes, QLatin1String(FileName) + suffix,
                                              QLatin1String(SerializationController::SavedConfigsDirectory),
                                              true);
}

bool NMEA_Alar_Message_Types::loadFromFile(const QString& suffix)
{
    QList<NMEA_Alarm_Message_Type_S> list;
    if (!SerializationController::Deserialize(list, QLatin1String(FileName) + suffix,
                                              QLatin1String(SerializationController::SavedConfigsDirectory),
                                              true))
        return false;
    const QList<NMEA_Alarm_Message_Type_S> ordered = validated(list);
    // An unreadable or unusable copy returns false and keeps the current list; an accepted one is
    // not written back to the setup file here.
    if (ordered.isEmpty())
        return false;
    alrMsgTypes = ordered;
    return true;
}
