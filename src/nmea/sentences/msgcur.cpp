/*
 * Describes CUR for the shared codec: eleven fields giving a current's direction and speed at a
 * layer depth, with their references. Depths, direction and heading use one decimal, while the
 * speed row is FixedN. The value constructor records the parser's talker and current number of
 * decimals, which the default constructor leaves unset. Empty numeric fields decode to the NA
 * value, shown as null in the second sample.
 */
#include "msgcur.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgCUR, validityOfData, Text, Text),
    NMEA_FIELD(MsgCUR, dataSetNumber, Number, Int),
    NMEA_FIELD(MsgCUR, layerNumber, Number, Int),
    NMEA_FIELD(MsgCUR, currentDepthInMeters, Number, Fixed, 1),
    NMEA_FIELD(MsgCUR, CurrentDirectionIndegrees, Number, Fixed, 1),
    NMEA_FIELD(MsgCUR, directionReferenceInUse, Text, Text),
    NMEA_FIELD(MsgCUR, currentSpeedInKnots, Number, FixedN),
    NMEA_FIELD(MsgCUR, referenceLayerDepthInMeters, Number, Fixed, 1),
    NMEA_FIELD(MsgCUR, heading, Number, Fixed, 1),
    NMEA_FIELD(MsgCUR, headingReference, Text, Text),
    NMEA_FIELD(MsgCUR, speedReference, Text, Text),
};
// Exactly eleven fields are accepted and all are decoded, empty ones included.
const CountRule RULES[] = {{11, 11, false}};
// The first sample decodes "5.0" to 5 and "1.25" to 1.25. In the second, a sentence marked V still
// decodes, with every empty number left at NMEA_NA_FLOAT.
const NmeaSample SAMPLES[] = {
    {"bottom_referenced_current", "$VDCUR,A,1,1,5.0,45.0,T,1.25,10.0,123.4,T,B*60\r\n", 2, true,
     "validityOfData=A;dataSetNumber=1;layerNumber=1;currentDepthInMeters=5;CurrentDirectionIndegrees=45;"
     "directionReferenceInUse=T;currentSpeedInKnots=1.25;referenceLayerDepthInMeters=10;heading=123.4;"
     "headingReference=T;speedReference=B"},
    {"not_valid_no_values", "$VDCUR,V,1,2,,,T,,,,T,W*78\r\n", 1, true,
     "validityOfData=V;layerNumber=2;currentDepthInMeters=null;CurrentDirectionIndegrees=null;"
     "currentSpeedInKnots=null;heading=null;speedReference=W"},
};
} // namespace

const NmeaLayout MsgCUR::Layout = {
    "MsgCUR",         "CUR",   AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),   false};

MsgCUR::MsgCUR(const QString& validityOfData_, int dataSetNumber_, int layerNumber_,
               float currentDepthInMeters_, float CurrentDirectionIndegrees_,
               const QString& directionReferenceInUse_, float currentSpeedInKnots_,
               float referenceLayerDepthInMeters_, float heading_, const QString& headingReference_,
               const QString& speedReference_)
    : validityOfData(validityOfData_), dataSetNumber(dataSetNumber_), layerNumber(layerNumber_),
      currentDepthInMeters(currentDepthInMeters_), CurrentDirectionIndegrees(CurrentDirectionIndegrees_),
      directionReferenceInUse(directionReferenceInUse_), currentSpeedInKnots(currentSpeedInKnots_),
      referenceLayerDepthInMeters(referenceLayerDepthInMeters_), heading(heading_),
      headingReference(headingReference_), speedReference(speedReference_)
{
    m_talker_id = NmeaParser::getSourceTalker();
    m_number_of_decimals = NmeaParser::getNumberOfDecimals();
}
