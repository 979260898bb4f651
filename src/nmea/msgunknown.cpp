/*
 * Keeps only the sentence type, with an empty layout type and a zero hash; it decodes no fields
 * and writes back an empty text.
 */
#include "msgunknown.h"

const NmeaLayout MsgUnknown::Layout = {"MsgUnknown", "", AddressStyle::Talker, nullptr, nullptr, 0,
                                       nullptr, 0, nullptr, 0, false};

MsgUnknown::MsgUnknown(const QString& type)
{
    m_message_type = type;
    m_message_type_hash = 0;
}

QString MsgUnknown::getMsgBuffer()
{
    return QString();
}

bool MsgUnknown::decodeFields(NmeaFields)
{
    return false;
}
