/*
 * Describes the GLL position sentence, which is addressed by talker. The tables hold seven fields,
 * count rules for the full form and for a four-field position-only form, and samples. The value
 * constructor stamps the talker from NmeaParser::getSourceTalker.
 */
#include "msggll.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgGLL, latitude, Number, Fixed, 2),  NMEA_FIELD(MsgGLL, northOrSouth, Text, Text),
    NMEA_FIELD(MsgGLL, longitude, Number, Fixed, 2), NMEA_FIELD(MsgGLL, eastOrWest, Text, Text),
    NMEA_FIELD(MsgGLL, utcOfPosition, Text, Text),   NMEA_FIELD(MsgGLL, status, Text, Text),
    NMEA_FIELD(MsgGLL, modeIndicator, Text, Text),
};
// Old receivers send the position alone; time, status and mode only count in the full form.
const CountRule RULES[] = {{7, 7, false}, {4, 4, true}};
// In the four-field sample, the missing time, status and mode are expected as empty text, not
// null, because all three are Text fields.
const NmeaSample SAMPLES[] = {
    {"full_form_with_mode", "$GPGLL,4916.45,N,12311.12,W,225444,A,A*5C\r\n", 1, true,
     "latitude=4916.45;northOrSouth=N;longitude=12311.12;eastOrWest=W;utcOfPosition=225444;status=A;"
     "modeIndicator=A"},
    {"position_only", "$GPGLL,4916.45,N,12311.12,W*71\r\n", 1, false,
     "latitude=4916.45;eastOrWest=W;utcOfPosition=;status=;modeIndicator="},
};
} // namespace

const NmeaLayout MsgGLL::Layout = {
    "MsgGLL",         "GLL",   AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),   false};

MsgGLL::MsgGLL(float latitude_, const QString& northOrSouth_, float longitude_, const QString& eastOrWest_,
               const QString& utcOfPosition_, const QString& status_, const QString& modeIndicator_)
    : latitude(latitude_), northOrSouth(northOrSouth_), longitude(longitude_), eastOrWest(eastOrWest_),
      utcOfPosition(utcOfPosition_), status(status_), modeIndicator(modeIndicator_)
{
    // The default constructor leaves m_talker_id untouched. Only messages built from values take
    // the current source talker.
    m_talker_id = NmeaParser::getSourceTalker();
}
