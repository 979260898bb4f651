/*
 * Holds the two serial channel baud rates as two records, filled by readSetup at construction and
 * rewritten on each setting call. applyList turns a list read from a file into the two records,
 * completing and correcting it on the way.
 */
#include "nmea_bauds_setup.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBauds, "config.nmea_bauds_setup")

namespace {
const QString Nmea1 = QStringLiteral("Nmea_1");
const QString Nmea2 = QStringLiteral("Nmea_2");
} // namespace

NMEA_Bauds_Setup::NMEA_Bauds_Setup() : nmea_1_Baud(Nmea1, DefaultBaud), nmea_2_Baud(Nmea2, DefaultBaud)
{
    readSetup();
}

bool NMEA_Bauds_Setup::isSupportedBaud(int baud)
{
    return baud == 4800 || baud == 38400 || baud == 115200;
}

int NMEA_Bauds_Setup::getChannelBaudRate(const QString& channel) const
{
    return channel == nmea_1_Baud.getChannelName() ? nmea_1_Baud.getChannelBaud()
                                                   : nmea_2_Baud.getChannelBaud();
}

bool NMEA_Bauds_Setup::setChannelBaudRate(const QString& channel, int baud)
{
    if (!isSupportedBaud(baud)) {
        qCWarning(lcBauds) << "refused baud rate" << baud << "for" << channel;
        return false;
    }
    if (channel == nmea_1_Baud.getChannelName() && nmea_1_Baud.getChannelBaud() != baud)
        nmea_1_Baud.setChannelBaud(baud);
    else if (channel == nmea_2_Baud.getChannelName() && nmea_2_Baud.getChannelBaud() != baud)
        nmea_2_Baud.setChannelBaud(baud);
    writeSetup();
    return true;
}

QList<NMEA_Baud_S> NMEA_Bauds_Setup::getBaudList() const
{
    return {nmea_1_Baud, nmea_2_Baud};
}

void NMEA_Bauds_Setup::getDefaults()
{
    nmea_1_Baud = NMEA_Baud_S(Nmea1, DefaultBaud);
    nmea_2_Baud = NMEA_Baud_S(Nmea2, DefaultBaud);
    writeSetup();
}

bool NMEA_Bauds_Setup::applyList(QList<NMEA_Baud_S> list, bool* repaired)
{
    // An empty list returns false before *repaired is set, leaving both records as they were.
    if (list.isEmpty())
        return false;
    *repaired = false;
    if (list.size() == 1) {
        list.append(NMEA_Baud_S(Nmea2, DefaultBaud));
        *repaired = true;
    }
    // The padding above guarantees two entries here, and entries beyond the second are ignored.
    // Example: a file holding only {Nmea_1, 9600} ends as Nmea_1 at 4800 and Nmea_2 at 4800, with
    // repaired true.
    for (int i = 0; i < 2; ++i) {
        if (!isSupportedBaud(list[i].getChannelBaud())) {
            list[i].setChannelBaud(DefaultBaud);
            *repaired = true;
        }
    }
    nmea_1_Baud = list[0];
    nmea_2_Baud = list[1];
    return true;
}
