// The error kinds the parsers and the sensor handling report, and their identifiers in the
// error report sentences. Below both the transport (which reports them) and the setup (whose
// error counter counts them).
#pragma once

enum ErrorLogType
{
    ERR_TYPE_UDP_CRC = 70,
    ERR_TYPE_TAG_CRC = 71,
    ERR_TYPE_TAG_SYNTAX = 72,
    ERR_TYPE_TAG_FRAMING = 73,
    ERR_TYPE_MSG_LENGTH = 74,
    ERR_TYPE_UDP_OVERFLOW = 75,
    ERR_TYPE_NMEA_FORMAT = 76,
    ERR_TYPE_BAD_SIG_QUALITY = 77,
    ERR_TYPE_REJECTED = 78,
};
