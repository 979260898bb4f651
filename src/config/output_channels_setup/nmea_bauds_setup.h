// Baud rates of the two serial output channels, kept in "channels_bauds_setup" as a list
// of two entries. The first entry is "Nmea_1" and the second "Nmea_2" by position; the
// names in the file only steer the by-name lookups.
#pragma once

#include "channelpairsetup.h"
#include "nmea_baud_s.h"

#include <QList>
#include <QString>

// Lives in the main thread, inside the output channel settings.
class NMEA_Bauds_Setup : public ChannelPairSetup<NMEA_Bauds_Setup, NMEA_Baud_S>
{
public:
    static constexpr const char* RepairedText = "Channel baud rates completed with defaults";
    static constexpr const char* FileName = "channels_bauds_setup";
    static constexpr int DefaultBaud = 4800;

    // Reads the file (defaults when there is none).
    NMEA_Bauds_Setup();

    // The rates a serial output channel can run at.
    static bool isSupportedBaud(int baud);

    // The first entry when the name is its channel name, otherwise the second: "LAN" and
    // unknown names answer with the second channel's rate.
    int getChannelBaudRate(const QString& channel) const;
    // Changes the entry of that name when the rate differs; a name matching neither entry
    // changes nothing. An unsupported rate is refused (false, nothing written); otherwise
    // the file is written and true returned.
    bool setChannelBaudRate(const QString& channel, int baud);

    NMEA_Baud_S getNmea1Baud() const { return nmea_1_Baud; }
    NMEA_Baud_S getNmea2Baud() const { return nmea_2_Baud; }
    QList<NMEA_Baud_S> getBaudList() const;
    QList<NMEA_Baud_S> entries() const { return getBaudList(); }

    // Both channels at 4800, written.
    void getDefaults();

private:
    // Reading: a file with one entry is completed with the second channel's default, and a
    // rate that no port supports is replaced by 4800.
    friend class ChannelPairSetup<NMEA_Bauds_Setup, NMEA_Baud_S>;
    bool applyList(QList<NMEA_Baud_S> list, bool* repaired);

    NMEA_Baud_S nmea_1_Baud;
    NMEA_Baud_S nmea_2_Baud;
};
