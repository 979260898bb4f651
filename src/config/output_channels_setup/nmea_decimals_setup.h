// Whether the two serial output channels give speeds with two decimals, kept in
// "channels_decimal_setup" as a list of two entries, "Nmea_1" first and "Nmea_2" second by
// position.
#pragma once

#include "channelpairsetup.h"
#include "nmea_use_two_decimals_s.h"

#include <QList>
#include <QString>

// Lives in the main thread, inside the output channel settings.
class NMEA_Decimals_Setup : public ChannelPairSetup<NMEA_Decimals_Setup, NMEA_Use_Two_Decimals_S>
{
public:
    static constexpr const char* RepairedText = "Channel decimals completed with defaults";
    static constexpr const char* FileName = "channels_decimal_setup";

    // Reads the file (defaults when there is none).
    NMEA_Decimals_Setup();

    // The first entry when the name is its channel name, otherwise the second: "LAN" and
    // unknown names answer with the second channel's setting.
    bool getChannelDecimals(const QString& channel) const;
    // Changes the entry of that name when the flag differs (a name matching neither entry
    // changes nothing); the file is written in every case.
    void setChannelDecimals(const QString& channel, bool twoDecimals);

    NMEA_Use_Two_Decimals_S getNmea1Decimals() const { return nmea_1_Decimals; }
    NMEA_Use_Two_Decimals_S getNmea2Decimals() const { return nmea_2_Decimals; }
    QList<NMEA_Use_Two_Decimals_S> getDecimalsList() const;
    QList<NMEA_Use_Two_Decimals_S> entries() const { return getDecimalsList(); }

    // One decimal on both channels, written.
    void getDefaults();

private:
    // Reading: a file with one entry is completed with the second channel's default.
    friend class ChannelPairSetup<NMEA_Decimals_Setup, NMEA_Use_Two_Decimals_S>;
    bool applyList(QList<NMEA_Use_Two_Decimals_S> list, bool* repaired);

    NMEA_Use_Two_Decimals_S nmea_1_Decimals;
    NMEA_Use_Two_Decimals_S nmea_2_Decimals;
};
