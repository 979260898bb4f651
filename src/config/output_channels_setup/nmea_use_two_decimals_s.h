// Whether one serial output channel gives speeds with two decimals, as stored in
// "channels_decimal_setup".
#pragma once

#include "setuprecord.h"

#include <QObject>
#include <QString>

// A value record; used on the thread that owns it (the main thread).
class NMEA_Use_Two_Decimals_S : public SetupRecord
{
    Q_OBJECT
    Q_PROPERTY(QString channelName READ getChannelName WRITE setChannelName)
    Q_PROPERTY(bool useTwoDecimals READ getUseTwoDecimals WRITE setUseTwoDecimals)

public:
    NMEA_Use_Two_Decimals_S() = default;
    NMEA_Use_Two_Decimals_S(const QString& name, bool twoDecimals);

    QString getChannelName() const { return channelName; }
    void setChannelName(const QString& name) { channelName = name; }
    bool getUseTwoDecimals() const { return useTwoDecimals; }
    void setUseTwoDecimals(bool flag) { useTwoDecimals = flag; }

private:
    QString channelName;
    bool useTwoDecimals = false;
};
