/*
 * Maps the proprietary TST test command between text and members, accepting both a five-field form
 * and a two-field short form. The FIELDS and RULES tables drive generic parsing. afterDecode then
 * either fills the short-form defaults or checks the output flags. encodeFields writes the body
 * itself so the speed keeps its fixed signed width.
 */
#include "msgtst.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgTST, systemID, Number, Int),
    NMEA_FIELD(MsgTST, onOff, Number, Int),
    // Written by encodeFields with two integer digits ("+05.0").
    NMEA_FIELD(MsgTST, requiredSpeed, Number, Signed, 1),
    NMEA_FIELD(MsgTST, formatToReturn, Text, Text),
    NMEA_FIELD(MsgTST, outputsEnabled, Text, Text),
};
constexpr int SHORT_FORM = 2;
constexpr int OUTPUT_FLAGS = 4;
// There are two accepted shapes: all five fields, or only the system identifier and the test type.
const CountRule RULES[] = {{5, 5, false}, {SHORT_FORM, SHORT_FORM, false}};
const NmeaSample SAMPLES[] = {
    {"fixed_injection_on_5_knots", "$PTRVTST,4,3,+05.0,1,1110*78\r\n", 1, true,
     "systemID=4;onOff=3;requiredSpeed=5;formatToReturn=1;outputsEnabled=1110"},
    {"negative_speed", "$PTRVTST,4,3,-03.5,0,0001*7C\r\n", 1, true,
     "systemID=4;onOff=3;requiredSpeed=-3.5;formatToReturn=0;outputsEnabled=0001"},
    {"short_form_defaults", "$PTRVTST,4,2*55\r\n", 1, false,
     "systemID=4;onOff=2;requiredSpeed=0;formatToReturn=;outputsEnabled=0000"},
};
} // namespace

const NmeaLayout MsgTST::Layout = {
    "MsgTST",         "TST",   AddressStyle::Proprietary, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),        false};

MsgTST::MsgTST(int systemID_, int onOff_, float requiredSpeed_, const QString& formatToReturn_,
               const QString& outputsEnabled_)
    : systemID(systemID_), onOff(onOff_), requiredSpeed(requiredSpeed_), formatToReturn(formatToReturn_),
      outputsEnabled(outputsEnabled_)
{}

bool MsgTST::afterDecode(NmeaFields fields)
{
    // A short form leaves the last three members undecoded, so they get the defaults the sensor
    // assumes. Re-encoding such an object then writes the full five-field form with "+00.0" and
    // "0000".
    if (fields.count == SHORT_FORM) {
        requiredSpeed = 0.0f;
        formatToReturn.clear();
        outputsEnabled = QStringLiteral("0000");
        return true;
    }
    // Each of the first four characters switches one of the sensor's outputs; a short
    // text leaves some of them unstated.
    if (outputsEnabled.size() < OUTPUT_FLAGS)
        return fail();
    // Only the first four characters are checked. "1120" fails at index 2, while "11101" passes
    // because its fifth character is never looked at.
    for (int i = 0; i < OUTPUT_FLAGS; ++i)
        if (outputsEnabled[i] != QLatin1Char('0') && outputsEnabled[i] != QLatin1Char('1'))
            return fail();
    return true;
}

void MsgTST::encodeFields(QString& out)
{
    // Every field, including the first, is written with its own leading comma.
    out.append(QLatin1Char(','));
    NmeaParser::appendInt(out, systemID);
    out.append(QLatin1Char(','));
    NmeaParser::appendInt(out, onOff);
    out.append(QLatin1Char(','));
    // The sensor expects a fixed-width speed; a missing one stays an empty field.
    if (NmeaParser::isNumberValidFloat(requiredSpeed))
        out.append(NmeaParser::FloatToString_FixedLength_Signed(requiredSpeed, 2, 1));
    // formatToReturn and outputsEnabled are written verbatim, with no check here.
    out.append(QLatin1Char(','));
    out.append(formatToReturn);
    out.append(QLatin1Char(','));
    out.append(outputsEnabled);
}
