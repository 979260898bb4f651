/*
 * Carries only an error type and the raw line; its layout has no fields or count rules, so it
 * writes back an empty text and decodes nothing.
 */
#include "msgerr.h"

const NmeaLayout MsgErr::Layout = {"MsgErr", "ERR", AddressStyle::Talker, nullptr, nullptr, 0,
                                   nullptr, 0, nullptr, 0, false};

MsgErr::MsgErr(NmeaMessageErrorType error, const QString& line)
{
    error_ID = error;
    m_message = line;
}

QString MsgErr::getMsgBuffer()
{
    return QString();
}

bool MsgErr::decodeFields(NmeaFields)
{
    return false;
}
