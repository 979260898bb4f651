/*
 * Decodes and writes the proprietary DAT speed-log report, whose length depends on the system
 * identifier in its first field. decodeFields replaces the plain count check: identifiers 2, 3 and
 * 4 need all fifteen fields, 5 needs nine, and 1 needs the six water fields. For forms 1 and 5 the
 * missing values are then filled with fixed defaults. encodedFieldCount chooses six written fields
 * for system 1 and fifteen for every other identifier.
 */
#include "msgdat.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgDAT, systemID, Number, Int),
    NMEA_FIELD(MsgDAT, fwdSpeedWater, Number, Signed, 1),
    NMEA_FIELD(MsgDAT, fwdSigQualityWater, Number, Int),
    NMEA_FIELD(MsgDAT, aftSpeedWater, Number, Signed, 1),
    NMEA_FIELD(MsgDAT, aftSigQualityWater, Number, Int),
    NMEA_FIELD(MsgDAT, fTemperature, Number, Signed, 1),
    NMEA_FIELD(MsgDAT, tiltX, Number, Int),
    NMEA_FIELD(MsgDAT, tiltY, Number, Int),
    NMEA_FIELD(MsgDAT, tiltZ, Number, Int),
    NMEA_FIELD(MsgDAT, fwdSpeedGround, Number, Signed, 1),
    NMEA_FIELD(MsgDAT, fwdSigQualityGround, Number, Int),
    NMEA_FIELD(MsgDAT, aftSpeedGround, Number, Signed, 1),
    NMEA_FIELD(MsgDAT, aftSigQualityGround, Number, Int),
    NMEA_FIELD(MsgDAT, depthFwd, Number, Fixed, 1),
    NMEA_FIELD(MsgDAT, depthAft, Number, Fixed, 1),
};
// The accepted counts depend on the system identifier; decodeFields applies them.
const CountRule RULES[] = {{15, 15, false}, {9, 9, false}, {6, 6, true}};
// The signed rows decode "+5.2" to 5.2 and "-0.3" to -0.3; in form 3 the empty ground speeds and
// depths stay null rather than taking defaults.
const NmeaSample SAMPLES[] = {
    {"full_form_4", "$PTRVDAT,4,+5.2,9,+5.1,9,+12.5,10,-20,980,+5.3,9,+5.2,9,23.4,23.6*65\r\n", 1, true,
     "systemID=4;fwdSpeedWater=5.2;fwdSigQualityWater=9;aftSpeedWater=5.1;aftSigQualityWater=9;fTemperature=12.5;"
     "tiltX=10;tiltY=-20;tiltZ=980;fwdSpeedGround=5.3;fwdSigQualityGround=9;aftSpeedGround=5.2;"
     "aftSigQualityGround=9;depthFwd=23.4;depthAft=23.6"},
    {"full_form_3_no_bottom", "$PTRVDAT,3,-0.3,7,-0.2,6,+8.0,0,0,1000,,0,,0,,*42\r\n", 1, true,
     "systemID=3;fwdSpeedWater=-0.3;fTemperature=8;fwdSpeedGround=null;depthFwd=null;depthAft=null"},
    {"water_only_form_1", "$PTRVDAT,1,+5.2,9,+5.1,9,+12.5*50\r\n", 1, true,
     "systemID=1;fTemperature=12.5;tiltX=0;tiltY=0;tiltZ=0;fwdSpeedGround=0;fwdSigQualityGround=8;"
     "aftSpeedGround=0;aftSigQualityGround=8;depthFwd=0;depthAft=0"},
    {"water_and_tilt_form_5", "$PTRVDAT,5,+5.2,9,+5.1,9,+12.5,10,-20,980*67\r\n", 1, false,
     "systemID=5;tiltZ=980;fwdSpeedGround=0;fwdSigQualityGround=0;aftSpeedGround=0;aftSigQualityGround=0;"
     "depthFwd=0;depthAft=0"},
    {"numeric_one_form_01", "$PTRVDAT,01,+5.2,9,+5.1,9,-1.5*54\r\n", 1, false,
     "systemID=1;fTemperature=-1.5;tiltX=0;fwdSpeedGround=0;fwdSigQualityGround=8;depthAft=0"},
};
} // namespace

const NmeaLayout MsgDAT::Layout = {"MsgDAT", "DAT", AddressStyle::Proprietary, nullptr, FIELDS, std::size(FIELDS),
                                   RULES, std::size(RULES), SAMPLES, std::size(SAMPLES), true};

MsgDAT::MsgDAT(int systemID_, float fwdSpeedWater_, int fwdSigQualityWater_, float aftSpeedWater_,
               int aftSigQualityWater_, float fTemperature_, int tiltX_, int tiltY_, int tiltZ_,
               float fwdSpeedGround_, int fwdSigQualityGround_, float aftSpeedGround_, int aftSigQualityGround_,
               float depthFwd_, float depthAft_)
    : systemID(systemID_), fwdSpeedWater(fwdSpeedWater_), fwdSigQualityWater(fwdSigQualityWater_),
      aftSpeedWater(aftSpeedWater_), aftSigQualityWater(aftSigQualityWater_), fTemperature(fTemperature_),
      tiltX(tiltX_), tiltY(tiltY_), tiltZ(tiltZ_), fwdSpeedGround(fwdSpeedGround_),
      fwdSigQualityGround(fwdSigQualityGround_), aftSpeedGround(aftSpeedGround_),
      aftSigQualityGround(aftSigQualityGround_), depthFwd(depthFwd_), depthAft(depthAft_)
{
}

// Water-only forms carry no bottom track: report no ground speed with the sensor's
// "no signal" quality 8 and zero depths.
void MsgDAT::setWaterOnlyDefaults()
{
    tiltX = tiltY = tiltZ = 0;
    fwdSpeedGround = 0.0f;
    fwdSigQualityGround = 8;
    aftSpeedGround = 0.0f;
    aftSigQualityGround = 8;
    depthFwd = 0.0f;
    depthAft = 0.0f;
}

bool MsgDAT::decodeFields(NmeaFields fields)
{
    // An empty sentence has no form to choose by.
    if (fields.count == 0)
        return fail();
    const QStringView form = fields[0];
    // Forms are matched on the raw text first, so "4" is a full form but "04" only reaches the
    // numeric check below, which accepts nothing but one.
    if (form == QLatin1String("2") || form == QLatin1String("3") || form == QLatin1String("4"))
        return fields.count == 15 ? decodeTableFields(fields, 0, 15) : fail();

    // Form 5 carries water and tilt; its ground values are set to zero with quality 0, unlike the
    // water-only forms, whose quality is 8.
    if (form == QLatin1String("5")) {
        if (fields.count != 9 || !decodeTableFields(fields, 0, 9))
            return fail();
        fwdSpeedGround = aftSpeedGround = 0.0f;
        fwdSigQualityGround = aftSigQualityGround = 0;
        depthFwd = depthAft = 0.0f;
        return true;
    }

    if (form != QLatin1String("1")) {
        // Other spellings of one ("01", "+1") carry exactly the six water fields.
        bool ok = false;
        // The form must convert to 1 with ok set, and the count must be exactly six: "01" with six
        // fields passes, while "7", or "01" with seven fields, fails.
        if (NmeaParser::StringToULong(form, &ok) != 1 || !ok || fields.count != 6)
            return fail();
    } else if (fields.count < 6) {
        return fail();
    }
    if (!decodeTableFields(fields, 0, 6))
        return false;
    // Defaults go in after decoding and overwrite the tilt and bottom rows the table did not
    // reach.
    setWaterOnlyDefaults();
    return true;
}

int MsgDAT::encodedFieldCount() const
{
    // System 5 is therefore written with fifteen fields, including its zeroed ground values.
    return systemID == 1 ? 6 : 15;
}
