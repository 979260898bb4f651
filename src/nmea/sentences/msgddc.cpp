#include "msgddc.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgDDC, dispDimmPreset, Text, Text),
    NMEA_FIELD(MsgDDC, brightnes, Number, Int),
    NMEA_FIELD(MsgDDC, coulorPalette, Text, Text),
    NMEA_FIELD(MsgDDC, statusFlag, Text, Text),
};
// Any count from two on is taken; only the full form carries palette and status flag.
const CountRule RULES[] = {{4, 4, false}, {2, 2, true}};
const NmeaSample SAMPLES[] = {
    {"night_status_report", "$ECDDC,N,20,N,R*15\r\n", 1, true,
     "dispDimmPreset=N;brightnes=20;coulorPalette=N;statusFlag=R"},
    {"two_fields_command_defaults", "$ECDDC,K,5*3B\r\n", 1, false,
     "dispDimmPreset=K;brightnes=5;coulorPalette=;statusFlag=C"},
    {"brightness_out_of_range", "$ECDDC,D,150,D,C*32\r\n", 1, false,
     "dispDimmPreset=D;brightnes=null;coulorPalette=D;statusFlag=C"},
};

// A percentage; anything else (out of range or not a number) leaves the brightness
// alone instead of blanking or flooding the display.
int brightnessPercent(int value)
{
    return value >= 0 && value <= 99 ? value : NMEA_NA_INT;
}
} // namespace

const NmeaLayout MsgDDC::Layout = {
    "MsgDDC",         "DDC",   AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),   false};

MsgDDC::MsgDDC(const QString& dispDimmPreset_, unsigned char brightnes_, const QString& coulorPalette_,
               const QString& statusFlag_)
    : dispDimmPreset(dispDimmPreset_), brightnes(brightnessPercent(brightnes_)),
      coulorPalette(coulorPalette_), statusFlag(statusFlag_)
{
    m_talker_id = QStringLiteral("VM");
}

bool MsgDDC::decodeFields(NmeaFields fields)
{
    // Only the network layer knows the sender; a decoded sentence starts as anyone's.
    fromPairedDevice = false;
    if (matchRule(fields.count) == nullptr)
        return fail();
    dispDimmPreset = fields[0].toString();
    bool ok = false;
    const int value = NmeaParser::StringToInt(fields[1], &ok);
    brightnes = ok && value != NMEA_NA_INT ? brightnessPercent(value) : NMEA_NA_INT;
    if (fields.count == 4) {
        coulorPalette = fields[2].toString();
        statusFlag = fields[3].toString();
    } else {
        // The short form is a dimming command: no palette change.
        coulorPalette.clear();
        statusFlag = QStringLiteral("C");
    }
    return true;
}
