/*
 * Handles VBWF, a ten-field sentence in VBW shape that carries only a forward averaged speed and
 * its status. Generic decoding covers the speed, and afterDecode picks the status out of the third
 * field. encodeFields writes the constant empty tail itself, so the field count stays at ten.
 */
#include "msgvbwf.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgVBWF, forwardAvrSpeed, Number, FixedN),
    NMEA_FIELD(MsgVBWF, dataStatus, Text, Text),
};
constexpr int STATUS_ROW = 1;
constexpr int STATUS_FIELD = 2;
// Only the speed (first) and its status (third) of the ten VBW-shaped fields count.
const CountRule RULES[] = {{10, 1, false}};
const NmeaSample SAMPLES[] = {
    {"valid_two_decimals", "$PTRVVBWF,10.25,,A,,,V,,V,,V*3A\r\n", 2, true,
     "forwardAvrSpeed=10.25;dataStatus=A"},
    {"invalid_one_decimal", "$PTRVVBWF,5.3,,V,,,V,,V,,V*2D\r\n", 1, true, "forwardAvrSpeed=5.3;dataStatus=V"},
    {"no_speed", "$PTRVVBWF,,,V,,,V,,V,,V*05\r\n", 2, true, "forwardAvrSpeed=null;dataStatus=V"},
};
} // namespace

const NmeaLayout MsgVBWF::Layout = {
    "MsgVBWF",        "VBWF",  AddressStyle::Proprietary, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),        false};

MsgVBWF::MsgVBWF(float forwardAvrSpeed_, const QString& dataStatus_)
    : forwardAvrSpeed(forwardAvrSpeed_), dataStatus(dataStatus_)
{
    m_number_of_decimals = NmeaParser::getNumberOfDecimals();
}

bool MsgVBWF::afterDecode(NmeaFields fields)
{
    // Index 2 skips the always-empty transverse speed at index 1. A status that fails to decode
    // makes the whole sentence fail.
    return decodeField(FIELDS[STATUS_ROW], fields[STATUS_FIELD]) ? true : fail();
}

void MsgVBWF::encodeFields(QString& out)
{
    out.append(QLatin1Char(','));
    NmeaParser::appendFloat(out, forwardAvrSpeed, m_number_of_decimals, false);
    // Encoding 10.25 with status A gives ",10.25,,A,,,V,,V,,V", which is ten fields again and
    // matches the first sample.
    out.append(QLatin1String(",,"));
    out.append(dataStatus);
    out.append(QLatin1String(msgSuffix));
}
