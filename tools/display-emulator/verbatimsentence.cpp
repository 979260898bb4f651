/*
 * Holds one sentence's final text, built once at construction from the given body.
 */
#include "verbatimsentence.h"

#include "crc8.h"

const NmeaLayout VerbatimSentence::Layout = {
    "VerbatimSentence", "", AddressStyle::Talker, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};

VerbatimSentence::VerbatimSentence(const QString& body) : m_text(withChecksum(body)) {}

QString VerbatimSentence::getMsgBuffer()
{
    return m_text;
}

QString VerbatimSentence::withChecksum(const QString& body)
{
    // An empty body yields empty text, with no star, checksum or line end.
    if (body.isEmpty())
        return QString();
    return body + QLatin1Char('*') + CRC8::calculateChecksum(QStringView(body).mid(1)) +
           QLatin1String("\r\n");
}
