// The baud rate of one serial output channel, as stored in "channels_bauds_setup".
#pragma once

#include "setuprecord.h"

#include <QObject>
#include <QString>

// A value record; used on the thread that owns it (the main thread).
class NMEA_Baud_S : public SetupRecord
{
    Q_OBJECT
    Q_PROPERTY(QString channelName READ getChannelName WRITE setChannelName)
    Q_PROPERTY(int channelBaud READ getChannelBaud WRITE setChannelBaud)

public:
    NMEA_Baud_S() = default;
    NMEA_Baud_S(const QString& name, int baud);

    QString getChannelName() const { return channelName; }
    void setChannelName(const QString& name) { channelName = name; }
    int getChannelBaud() const { return channelBaud; }
    void setChannelBaud(int baud) { channelBaud = baud; }

private:
    QString channelName;
    int channelBaud = 4800;
};
