/*
 * Describes the RMC talker sentence with thirteen fields: time, status, position, speed and course
 * over ground, date, magnetic variation, mode and navigational status. The two count rules and the
 * samples set how the 11-, 12- and 13-field forms are read. The value constructor also takes the
 * talker identifier from the parser.
 */
#include "msgrmc.h"

#include "nmeaparser.h"

namespace {
// Positions are written with two decimals, and speed, course and variation with one. The samples
// show that a received value keeps its own precision: 4807.038 is expected as 4807.038, and
// 01131.000 as 1131.
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgRMC, time, Text, Text),
    NMEA_FIELD(MsgRMC, status, Text, Text),
    NMEA_FIELD(MsgRMC, latitude, Number, Fixed, 2),
    NMEA_FIELD(MsgRMC, northOrSouth, Text, Text),
    NMEA_FIELD(MsgRMC, longitude, Number, Fixed, 2),
    NMEA_FIELD(MsgRMC, eastOrWest, Text, Text),
    NMEA_FIELD(MsgRMC, speedOverGround, Number, Fixed, 1),
    NMEA_FIELD(MsgRMC, courseOverGround, Number, Fixed, 1),
    NMEA_FIELD(MsgRMC, date, Text, Text),
    NMEA_FIELD(MsgRMC, magneticVariation, Number, Fixed, 1),
    NMEA_FIELD(MsgRMC, magVarEastOrWest, Text, Text),
    NMEA_FIELD(MsgRMC, modeIndicator, Text, Text),
    NMEA_FIELD(MsgRMC, navigationalStatus, Text, Text),
};
// Receivers of different protocol versions send 11, 12 or 13 fields; the mode and the
// navigational status are only trusted in the full form.
const CountRule RULES[] = {{13, 13, false}, {11, 11, true}};
// In the twelve-field sample, only the eleven-field rule matches, so the received mode A is not
// taken and modeIndicator stays empty. The eleven-field sample likewise leaves both mode and
// navigational status empty.
const NmeaSample SAMPLES[] = {
    {"full_form_with_navigational_status",
     "$GPRMC,123519,A,4807.04,N,11131.00,E,22.4,84.4,230394,3.1,W,A,S*76\r\n", 1, true,
     "time=123519;status=A;latitude=4807.04;northOrSouth=N;longitude=11131;eastOrWest=E;speedOverGround=22.4;"
     "courseOverGround=84.4;date=230394;magneticVariation=3.1;magVarEastOrWest=W;modeIndicator=A;"
     "navigationalStatus=S"},
    {"eleven_fields_receiver_precision",
     "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n", 1, false,
     "latitude=4807.038;longitude=1131;speedOverGround=22.4;courseOverGround=84.4;magneticVariation=3.1;"
     "magVarEastOrWest=W;modeIndicator=;navigationalStatus="},
    {"twelve_fields_mode_not_decoded",
     "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A*07\r\n", 1, false,
     "date=230394;magVarEastOrWest=W;modeIndicator=;navigationalStatus="},
};
} // namespace

const NmeaLayout MsgRMC::Layout = {
    "MsgRMC",         "RMC",   AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),   false};

MsgRMC::MsgRMC(const QString& time_, const QString& status_, float latitude_, const QString& northOrSouth_,
               float longitude_, const QString& eastOrWest_, float speedOverGround_, float courseOverGround_,
               const QString& date_, float magneticVariation_, const QString& magVarEastOrWest_,
               const QString& modeIndicator_, const QString& navigationalStatus_)
    : time(time_), status(status_), latitude(latitude_), northOrSouth(northOrSouth_), longitude(longitude_),
      eastOrWest(eastOrWest_), speedOverGround(speedOverGround_), courseOverGround(courseOverGround_),
      date(date_), magneticVariation(magneticVariation_), magVarEastOrWest(magVarEastOrWest_),
      modeIndicator(modeIndicator_), navigationalStatus(navigationalStatus_)
{
    // The talker is not a parameter. It is whatever NmeaParser::getSourceTalker() returns when the
    // object is built, and the default constructor does not assign it.
    m_talker_id = NmeaParser::getSourceTalker();
}
