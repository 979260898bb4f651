/*
 * Holds the proprietary 01 speed sentence: one signed integer in hundredths on the wire, plus a
 * derived value in whole units that is never transmitted. The constructor and the after-decode
 * hook both recompute the derived value, so it matches the raw one whether the object was built or
 * parsed.
 */
#include "msgdirospeed.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgDiroSpeed, speedAverage, Number, Signed, 0),
    NMEA_FIELD(MsgDiroSpeed, speedAverageWithDecimal, None, None),
};
const CountRule RULES[] = {{1, 1, false}};
const NmeaSample SAMPLES[] = {
    {"positive_with_sign", "$PTRV01,+1234*02\r\n", 1, true,
     "speedAverage=1234;speedAverageWithDecimal=12.34"},
    {"negative", "$PTRV01,-56*03\r\n", 1, true, "speedAverage=-56;speedAverageWithDecimal=-0.56"},
    {"without_sign", "$PTRV01,1234*29\r\n", 1, false, "speedAverage=1234;speedAverageWithDecimal=12.34"},
};
constexpr float HUNDREDTHS = 100.0f;
} // namespace

const NmeaLayout MsgDiroSpeed::Layout = {"MsgDiroSpeed", "01", AddressStyle::Proprietary, nullptr, FIELDS,
                                         std::size(FIELDS), RULES, std::size(RULES), SAMPLES,
                                         std::size(SAMPLES), false};

MsgDiroSpeed::MsgDiroSpeed(float speedAverage_) : speedAverage(speedAverage_)
{
    deriveWithDecimal();
}

bool MsgDiroSpeed::afterDecode(NmeaFields)
{
    deriveWithDecimal();
    return true;
}

// A missing average stays missing rather than becoming a huge scaled number.
void MsgDiroSpeed::deriveWithDecimal()
{
    // Example: a raw 1234 becomes 12.34, and -56 becomes -0.56, as in the samples.
    speedAverageWithDecimal =
        NmeaParser::isNumberValidFloat(speedAverage) ? speedAverage / HUNDREDTHS : NMEA_NA_FLOAT;
}
