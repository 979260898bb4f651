/*
 * Describes the proprietary SNF sentence: its two received information pages and its request form.
 * FIELDS holds page 1's rows, followed by page 2's tilt rows from FIRST_TILT_ROW. After a decode,
 * afterDecode sets the page number; for a nine-field page it adjusts page 1's values, and for any
 * other count it decodes the tilt rows itself. Only the page number and an empty field are
 * written.
 */
#include "msgsnf.h"

#include "nmeaparser.h"

namespace {
// A request writes only the page number and one empty field; the pages themselves are
// only ever received.
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgSNF, sentenceType, None, Int),        NMEA_FIELD(MsgSNF, systemID, Number, Empty),
    NMEA_FIELD(MsgSNF, serialNumber, Text, None),       NMEA_FIELD(MsgSNF, hardwareRev, Text, None),
    NMEA_FIELD(MsgSNF, firmwereRev, Number, None),      NMEA_FIELD(MsgSNF, scalingForBeam1, Skip, None),
    NMEA_FIELD(MsgSNF, scalingForBeam2, Skip, None),    NMEA_FIELD(MsgSNF, offsetTempSens, Number, None),
    NMEA_FIELD(MsgSNF, scalingTempSpeed, Number, None), NMEA_FIELD(MsgSNF, frequency, Text, None),
    NMEA_FIELD(MsgSNF, formatType, Number, None),       NMEA_FIELD(MsgSNF, tiltRotation, Number, None),
    NMEA_FIELD(MsgSNF, offsetX, Number, None),          NMEA_FIELD(MsgSNF, slopeX, Number, None),
    NMEA_FIELD(MsgSNF, curveX, Number, None),           NMEA_FIELD(MsgSNF, offsetY, Number, None),
    NMEA_FIELD(MsgSNF, slopeY, Number, None),           NMEA_FIELD(MsgSNF, curveY, Number, None),
    NMEA_FIELD(MsgSNF, offsetZ, Number, None),          NMEA_FIELD(MsgSNF, slopeZ, Number, None),
    NMEA_FIELD(MsgSNF, curveZ, Number, None),
};
// This is the FIELDS row of formatType, the first page-2 value.
constexpr int FIRST_TILT_ROW = 10;
constexpr int PAGE_1_FIELDS = 9;
// afterDecode reads exactly this many fields for page 2, so a page-2 sentence must supply at least
// eleven.
constexpr int PAGE_2_FIELDS = 11;
// Page 2 is decoded by afterDecode: its fields fill the rows after page 1's.
const CountRule RULES[] = {{PAGE_1_FIELDS, PAGE_1_FIELDS, false}, {PAGE_2_FIELDS, 0, false}};
const NmeaSample SAMPLES[] = {
    {"page_1_firmware_in_hundredths", "$PTRVSNF,4,1-16,A9,214,100,100,0.5,1.02,1000*20\r\n", 1, false,
     "sentenceType=1;systemID=4;serialNumber=1-16;hardwareRev=A9;firmwereRev=2.14;scalingForBeam1=0;"
     "scalingForBeam2=0;offsetTempSens=0.5;scalingTempSpeed=1.02;frequency=1000;formatType=null;curveZ=null"},
    {"page_2_tilt_calibration", "$PTRVSNF,0,1,12,-3,1,20,4,-1,980,2,0*43\r\n", 1, false,
     "sentenceType=2;systemID=null;firmwereRev=null;formatType=0;tiltRotation=1;offsetX=12;slopeX=-3;curveX="
     "1;"
     "offsetY=20;slopeY=4;curveY=-1;offsetZ=980;slopeZ=2;curveZ=0"},
};

// Values that NmeaParser::isNumberValidFloat rejects pass through unchanged; for example, 214
// becomes 2.14.
float hundredths(float value)
{
    return NmeaParser::isNumberValidFloat(value) ? value / 100.0f : value;
}
} // namespace

const NmeaLayout MsgSNF::Layout = {
    "MsgSNF",         "SNF",   AddressStyle::Proprietary, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),        false};

MsgSNF::MsgSNF(int sentenceType_) : sentenceType(sentenceType_) {}

// The page number is fixed at 1. The beam scalings are divided by 100 here (100 becomes 1.0),
// while firmwereRev is stored as given.
MsgSNF::MsgSNF(int systemID_, const QString& serialNumber_, const QString& hardwareRev_, float firmwereRev_,
               float scalingForBeam1_, float scalingForBeam2_, float offsetTempSens_, float scalingTempSpeed_,
               const QString& frequency_)
    : sentenceType(1), systemID(systemID_), serialNumber(serialNumber_), hardwareRev(hardwareRev_),
      firmwereRev(firmwereRev_), scalingForBeam1(hundredths(scalingForBeam1_)),
      scalingForBeam2(hundredths(scalingForBeam2_)), offsetTempSens(offsetTempSens_),
      scalingTempSpeed(scalingTempSpeed_), frequency(frequency_)
{}

bool MsgSNF::afterDecode(NmeaFields fields)
{
    // A count of exactly nine means page 1; any other count that reaches this method is read as
    // page 2.
    if (fields.count == PAGE_1_FIELDS) {
        sentenceType = 1;
        // Page 1 does not set the beam scalings: its fields 5 and 6 are skipped.
        scalingForBeam1 = 0.0f;
        scalingForBeam2 = 0.0f;
        // The sample's 214 becomes 2.14.
        firmwereRev = hundredths(firmwereRev);
        return true;
    }
    sentenceType = 2;
    // Data field i goes to row 10 + i, so in the sample, field 0 (0) fills formatType and field 8
    // (980) fills offsetZ.
    for (int i = 0; i < PAGE_2_FIELDS; ++i)
        if (!decodeField(FIELDS[FIRST_TILT_ROW + i], fields[i]))
            return fail();
    return true;
}
