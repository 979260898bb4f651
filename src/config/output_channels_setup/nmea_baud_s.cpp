/*
 * One serial channel's baud record, built from name and rate.
 */
#include "nmea_baud_s.h"

NMEA_Baud_S::NMEA_Baud_S(const QString& name, int baud) : channelName(name), channelBaud(baud) {}
