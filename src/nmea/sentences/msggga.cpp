/*
 * Describes the GGA fix sentence, which is addressed by talker. The tables hold its fourteen
 * fields with their types and decimals, two count rules and three samples, and the layout ties
 * them together. The value constructor also stamps the talker ID reported by
 * NmeaParser::getSourceTalker; the default constructor does not.
 */
#include "msggga.h"

#include "nmeaparser.h"

namespace {
// Latitude and longitude are floats with two decimals. Time stays Text, so its digits are kept
// exactly as received.
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgGGA, time, Text, Text),
    NMEA_FIELD(MsgGGA, latitude, Number, Fixed, 2),
    NMEA_FIELD(MsgGGA, northOrSouth, Text, Text),
    NMEA_FIELD(MsgGGA, longitude, Number, Fixed, 2),
    NMEA_FIELD(MsgGGA, eastOrWest, Text, Text),
    NMEA_FIELD(MsgGGA, gpsQualityIndicator, Number, Int),
    NMEA_FIELD(MsgGGA, nrOfSatellitesInView, Number, Int),
    NMEA_FIELD(MsgGGA, horDilPrecision, Number, Fixed, 1),
    NMEA_FIELD(MsgGGA, antennaAltitude, Number, Fixed, 1),
    NMEA_FIELD(MsgGGA, unitsOfAntAlt, Text, Text),
    NMEA_FIELD(MsgGGA, geoidalseparation, Number, Fixed, 1),
    NMEA_FIELD(MsgGGA, unitsOfGeoidals, Text, Text),
    NMEA_FIELD(MsgGGA, ageOfGpsData, Number, Fixed, 1),
    NMEA_FIELD(MsgGGA, difRefStationID, Number, Int),
};
// The differential fields are only trusted in the full form; shorter receivers stop
// after the geoidal separation.
const CountRule RULES[] = {{14, 14, false}, {12, 12, true}};
// The second sample shows that the number types drop detail from the text. 4807.038 is expected
// with its three decimals, and the leading zeros of 01131.000, 08 and 0120 are gone (1131, 8,
// 120).
const NmeaSample SAMPLES[] = {
    {"gps_fix_without_differential", "$GPGGA,123519,4807.04,N,11131.00,E,1,12,0.9,545.4,M,46.9,M,,*42\r\n", 1,
     true,
     "time=123519;latitude=4807.04;northOrSouth=N;longitude=11131;eastOrWest=E;gpsQualityIndicator=1;"
     "nrOfSatellitesInView=12;horDilPrecision=0.9;antennaAltitude=545.4;unitsOfAntAlt=M;geoidalseparation=46."
     "9;"
     "unitsOfGeoidals=M;ageOfGpsData=null;difRefStationID=null"},
    {"differential_fix_station_id",
     "$GPGGA,123519,4807.038,N,01131.000,E,2,08,0.9,545.4,M,46.9,M,2.5,0120*6E\r\n", 1, false,
     "latitude=4807.038;longitude=1131;gpsQualityIndicator=2;nrOfSatellitesInView=8;ageOfGpsData=2.5;"
     "difRefStationID=120"},
    {"twelve_fields_no_differential", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M*47\r\n",
     1, false, "geoidalseparation=46.9;unitsOfGeoidals=M;ageOfGpsData=null;difRefStationID=null"},
};
} // namespace

// AddressStyle::Talker means the letters before GGA (GP in the samples) come from the talker, not
// from the fixed $PTRV prefix of the proprietary sentences.
const NmeaLayout MsgGGA::Layout = {
    "MsgGGA",         "GGA",   AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),   false};

MsgGGA::MsgGGA(const QString& time_, float latitude_, const QString& northOrSouth_, float longitude_,
               const QString& eastOrWest_, int gpsQualityIndicator_, int nrOfSatellitesInView_,
               float horDilPrecision_, float antennaAltitude_, const QString& unitsOfAntAlt_,
               float geoidalseparation_, const QString& unitsOfGeoidals_, float ageOfGpsData_,
               int difRefStationID_)
    : time(time_), latitude(latitude_), northOrSouth(northOrSouth_), longitude(longitude_),
      eastOrWest(eastOrWest_), gpsQualityIndicator(gpsQualityIndicator_),
      nrOfSatellitesInView(nrOfSatellitesInView_), horDilPrecision(horDilPrecision_),
      antennaAltitude(antennaAltitude_), unitsOfAntAlt(unitsOfAntAlt_), geoidalseparation(geoidalseparation_),
      unitsOfGeoidals(unitsOfGeoidals_), ageOfGpsData(ageOfGpsData_), difRefStationID(difRefStationID_)
{
    m_talker_id = NmeaParser::getSourceTalker();
}
