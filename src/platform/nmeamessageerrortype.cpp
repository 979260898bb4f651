/*
 * Maps each rejection code of a received sentence to the fixed English text that the service log
 * prints for it.
 */
#include "nmeamessageerrortype.h"

QString nmeaErrorText(int errorType)
{
    // The parameter is a plain int, so a value never declared in the enumeration still reaches the
    // switch and falls to default; NO_ERROR has a text of its own.
    switch (errorType) {
    case NO_ERROR: return QStringLiteral("No error.");
    case START_CHARACTER_ERROR: return QStringLiteral("Start character is invalid!");
    case MANUFACTURER_ID_MESSAGE_TYPE_ERROR: return QStringLiteral("Manufactorer ID or message type is invalid!");
    case TALKER_ID_MESSAGE_TYPE_ERROR: return QStringLiteral("Talker ID is invalid!");
    case MAX_PARAMETER_NUMBER_ERROR: return QStringLiteral("Maximum number of NMEA parameters exceeded!");
    case MAX_PARAMETER_LENGHT_ERROR: return QStringLiteral("Maximum parameter length in NMEA exceeded!");
    case CHECKSUM_LENGHT_ERROR: return QStringLiteral("Checksum must be two hex digits long!");
    case END_CHARACTER_ERROR: return QStringLiteral("NMEA did not terminate with <CR><LF>!");
    case CHECKSUM_ERROR: return QStringLiteral("Wrong checksum!");
    case ERR_NMEA_FORMAT: return QStringLiteral("NMEA message has wrong format!");
    case ERR_MAX_LENGTH: return QStringLiteral("NMEA message is too long!");
    default: return QStringLiteral("Unknown reason!");
    }
}
