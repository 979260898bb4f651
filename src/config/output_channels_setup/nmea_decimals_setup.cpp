/*
 * Holds the two-decimals flag of the two serial channels as two records, read at construction and
 * rewritten on each setting call. applyList completes a file that has only one entry.
 */
#include "nmea_decimals_setup.h"

namespace {
const QString Nmea1 = QStringLiteral("Nmea_1");
const QString Nmea2 = QStringLiteral("Nmea_2");
} // namespace

NMEA_Decimals_Setup::NMEA_Decimals_Setup() : nmea_1_Decimals(Nmea1, false), nmea_2_Decimals(Nmea2, false)
{
    readSetup();
}

bool NMEA_Decimals_Setup::getChannelDecimals(const QString& channel) const
{
    return channel == nmea_1_Decimals.getChannelName() ? nmea_1_Decimals.getUseTwoDecimals()
                                                       : nmea_2_Decimals.getUseTwoDecimals();
}

void NMEA_Decimals_Setup::setChannelDecimals(const QString& channel, bool twoDecimals)
{
    if (channel == nmea_1_Decimals.getChannelName() && nmea_1_Decimals.getUseTwoDecimals() != twoDecimals)
        nmea_1_Decimals.setUseTwoDecimals(twoDecimals);
    else if (channel == nmea_2_Decimals.getChannelName() &&
             nmea_2_Decimals.getUseTwoDecimals() != twoDecimals)
        nmea_2_Decimals.setUseTwoDecimals(twoDecimals);
    writeSetup();
}

QList<NMEA_Use_Two_Decimals_S> NMEA_Decimals_Setup::getDecimalsList() const
{
    return {nmea_1_Decimals, nmea_2_Decimals};
}

// Resets the names as well as the flags, so names taken from a read file are restored.
void NMEA_Decimals_Setup::getDefaults()
{
    nmea_1_Decimals = NMEA_Use_Two_Decimals_S(Nmea1, false);
    nmea_2_Decimals = NMEA_Use_Two_Decimals_S(Nmea2, false);
    writeSetup();
}

bool NMEA_Decimals_Setup::applyList(QList<NMEA_Use_Two_Decimals_S> list, bool* repaired)
{
    // An empty list is refused with *repaired untouched, and entries past the second are dropped.
    // Example: a file with only {Nmea_1, true} gives Nmea_1 two decimals and Nmea_2 one, with
    // repaired true.
    if (list.isEmpty())
        return false;
    *repaired = list.size() == 1;
    if (*repaired)
        list.append(NMEA_Use_Two_Decimals_S(Nmea2, false));
    nmea_1_Decimals = list[0];
    nmea_2_Decimals = list[1];
    return true;
}
