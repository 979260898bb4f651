// Why a received sentence was rejected, with the text the service log prints for it.
#pragma once

#include <QString>

enum NmeaMessageErrorType
{
    NO_ERROR = 0,
    START_CHARACTER_ERROR = 1,
    MANUFACTURER_ID_MESSAGE_TYPE_ERROR = 2,
    TALKER_ID_MESSAGE_TYPE_ERROR = 3,
    MAX_PARAMETER_NUMBER_ERROR = 4,
    MAX_PARAMETER_LENGHT_ERROR = 5,
    CHECKSUM_LENGHT_ERROR = 6,
    END_CHARACTER_ERROR = 7,
    CHECKSUM_ERROR = 8,
    ERR_NMEA_FORMAT = 9,
    ERR_MAX_LENGTH = 10,
};

// "Unknown reason!" for any value outside the enumeration.
QString nmeaErrorText(int errorType);
