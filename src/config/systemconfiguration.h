// Who this process is: the kind of unit, its own identity and that of its paired main
// unit, and the number of decimals of speed outputs. The setup records push their values
// in here as they load and change; the rest of the system reads them from here.
#pragma once

#include <QString>

// Static; read from any thread (parsers, serial lines, the periodic thread), written from
// the main thread by the setup records. Every value is guarded.
class SystemConfiguration
{
public:
    static const QString MainUnitType;    // "MX_44"
    static const QString DisplayUnitType; // "VP_K200"

    static QString getSystemType();
    static void setSystemType(const QString& type);

    // The identity of this process: the main unit's "localID" on the main unit, the display
    // record's "localID" on a display unit, empty on any other kind of unit.
    static QString getLocalID();
    // Values of the records that do not exist yet; the records push into these.
    static QString getMainUnitLocalID();
    static void setMainUnitLocalID(const QString& id);
    static QString getDisplayLocalID();
    static void setDisplayLocalID(const QString& id);
    static QString getPairedID();
    static void setPairedID(const QString& id);

    // The first two characters of getLocalID().
    static QString getSourceTalker();
    // The rest of getLocalID() as a decimal number; 0 when it is not one or exceeds 16 bits.
    static quint16 getSourceId();
    // The numeric part of this unit's system function identifier (same as getSourceId()).
    static int getSystemId();
    // Talker and the number with four digits: "VD12" gives "VD0012".
    static QString getSource();
    // The paired identifier with its number left-padded with "0" to four characters:
    // "VD1" gives "VD0001"; a longer number is kept whole.
    static QString getDestination();

    // Address of the unit's own network interface. Reads the interface handler, which lives
    // in the main thread: call this from the main thread only.
    static QString getIp();

    static int getNumberOfDecimals();
    // Speeds are sent with one or two decimals; any other value is refused (false) and the
    // current one kept.
    static bool setNumberOfDecimals(int decimals);

    // First-start values ("MX_44", "VD0101", "II0102", paired "VD0101", two decimals), also
    // pushed to the sentence settings.
    static void reset();
};
