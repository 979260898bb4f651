// Whether alert sentences go out on each of the three output channels, kept in
// "alarm_msg_types_setup" as one entry per channel.
#pragma once

#include "nmea_alarm_message_type_s.h"

#include <QList>
#include <QString>

// Lives in the main thread, inside the output channel settings.
class NMEA_Alar_Message_Types
{
public:
    static constexpr const char* FileName = "alarm_msg_types_setup";

    // Reads the file (defaults when there is none).
    NMEA_Alar_Message_Types();

    // "ON" or "OFF"; "OFF" for a channel that is not in the list.
    QString getChannelAlarmMsgType(const QString& channel) const;
    // The text must be "ON" or "OFF" and the channel one of the list ("UDPM" counts as
    // "LAN"); otherwise nothing changes and false is returned. Written when accepted.
    bool setChannelAlarmMsgType(const QString& channel, const QString& type);

    QList<NMEA_Alarm_Message_Type_S> getAlrMsgTypes() const { return alrMsgTypes; }

    // "ON" on every channel, written.
    void getDefaults();

    // The file is taken only when it names each channel once with "ON" or "OFF" (in any
    // order); anything else gives the defaults, written.
    bool readSetup();
    bool writeSetup();
    bool saveToFile(const QString& suffix) const;
    bool loadFromFile(const QString& suffix);

private:
    // The list in channel order, or empty when the entries do not describe every channel once.
    static QList<NMEA_Alarm_Message_Type_S> validated(const QList<NMEA_Alarm_Message_Type_S>& list);

    QList<NMEA_Alarm_Message_Type_S> alrMsgTypes;
};
