// Whether alert sentences go out on one channel ("ON" or "OFF"), as stored in
// "alarm_msg_types_setup".
#pragma once

#include "setuprecord.h"

#include <QObject>
#include <QString>

// A value record; used on the thread that owns it (the main thread).
class NMEA_Alarm_Message_Type_S : public SetupRecord
{
    Q_OBJECT
    Q_PROPERTY(QString channelName READ getChannelName WRITE setChannelName)
    Q_PROPERTY(
        QString channelAlarmMessageType READ getChannelAlarmMessageType WRITE setChannelAlarmMessageType)

public:
    NMEA_Alarm_Message_Type_S() = default;
    NMEA_Alarm_Message_Type_S(const QString& name, const QString& type);

    QString getChannelName() const { return channelName; }
    // Older units called the network channel "UDPM"; it is kept under its present name.
    void setChannelName(const QString& name);
    QString getChannelAlarmMessageType() const { return channelAlarmMessageType; }
    void setChannelAlarmMessageType(const QString& type) { channelAlarmMessageType = type; }

private:
    QString channelName;
    QString channelAlarmMessageType = QStringLiteral("ON");
};
