/*
 * Describes how a ZDA sentence maps onto MsgZDA: a field table naming each member with its read
 * and write form, count rules, and sample sentences with their expected values, all gathered into
 * the static Layout that the shared NmeaSentence machinery reads. The constructor fills the six
 * members and stamps the talker that NmeaParser reports as source.
 */
#include "msgzda.h"

#include "nmeaparser.h"

namespace {
// Two-digit fields keep their leading zero; a negative zone is "-5", already two characters.
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgZDA, time, Text, Text),
    NMEA_FIELD(MsgZDA, day, Number, ZeroPadded, 2),
    NMEA_FIELD(MsgZDA, month, Number, ZeroPadded, 2),
    NMEA_FIELD(MsgZDA, year, Number, Int),
    NMEA_FIELD(MsgZDA, localZoneHours, Number, ZeroPadded, 2),
    NMEA_FIELD(MsgZDA, LocalZoneMinutes, Number, ZeroPadded, 2),
};
const CountRule RULES[] = {{6, 6, false}, {5, 5, true}};
// Each sample pairs a whole sentence with the member values expected from it; "null" marks the
// zone minutes that the five-field form leaves out.
const NmeaSample SAMPLES[] = {
    {"utc_zone", "$GPZDA,201530.00,04,07,2002,00,00*60\r\n", 1, true,
     "time=201530.00;day=4;month=7;year=2002;localZoneHours=0;LocalZoneMinutes=0"},
    {"negative_zone_with_minutes", "$GPZDA,201530.00,04,07,2002,-5,30*7B\r\n", 1, true,
     "day=4;month=7;localZoneHours=-5;LocalZoneMinutes=30"},
    {"five_fields_no_zone_minutes", "$GPZDA,201530.00,04,07,2002,01*4D\r\n", 1, false,
     "year=2002;localZoneHours=1;LocalZoneMinutes=null"},
};
} // namespace

const NmeaLayout MsgZDA::Layout = {
    "MsgZDA",         "ZDA",   AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),   false};

MsgZDA::MsgZDA(const QString& time_, int day_, int month_, int year_, int localZoneHours_,
               int LocalZoneMinutes_)
    : time(time_), day(day_), month(month_), year(year_), localZoneHours(localZoneHours_),
      LocalZoneMinutes(LocalZoneMinutes_)
{
    m_talker_id = NmeaParser::getSourceTalker();
}
