/*
 * Holds the proprietary 06 temperature sentence: a signed integer in tenths of a degree on the
 * wire and a derived, untransmitted value in degrees. The constructor and the after-decode hook
 * both refresh the derived value, so building or parsing leaves the pair consistent.
 */
#include "msgdirotemp.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgDiroTemp, tempereture, Number, Signed, 0),
    NMEA_FIELD(MsgDiroTemp, temperatureWithDecimal, None, None),
};
const CountRule RULES[] = {{1, 1, false}};
const NmeaSample SAMPLES[] = {
    {"below_zero", "$PTRV06,-25*00\r\n", 1, true, "tempereture=-25;temperatureWithDecimal=-2.5"},
    {"above_zero_with_sign", "$PTRV06,+125*37\r\n", 1, true, "tempereture=125;temperatureWithDecimal=12.5"},
};
constexpr float TENTHS = 10.0f;
} // namespace

const NmeaLayout MsgDiroTemp::Layout = {"MsgDiroTemp", "06", AddressStyle::Proprietary, nullptr, FIELDS,
                                        std::size(FIELDS), RULES, std::size(RULES), SAMPLES,
                                        std::size(SAMPLES), false};

MsgDiroTemp::MsgDiroTemp(float tempereture_) : tempereture(tempereture_)
{
    deriveWithDecimal();
}

bool MsgDiroTemp::afterDecode(NmeaFields)
{
    deriveWithDecimal();
    return true;
}

// A missing temperature stays missing rather than becoming a huge scaled number.
void MsgDiroTemp::deriveWithDecimal()
{
    // Example: -25 gives -2.5 and 125 gives 12.5, matching the samples.
    temperatureWithDecimal =
        NmeaParser::isNumberValidFloat(tempereture) ? tempereture / TENTHS : NMEA_NA_FLOAT;
}
