/*
 * Describes the TAM talker sentence, which carries the software-update mode as one integer. The
 * value constructor maps the flag to 1 or 0 and takes the talker from the parser.
 */
#include "msgtam.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgTAM, updateModeOn, Number, Int),
};
const CountRule RULES[] = {{1, 1, false}};
const NmeaSample SAMPLES[] = {
    {"update_mode_on", "$VDTAM,1*57\r\n", 1, true, "updateModeOn=1"},
    {"update_mode_off_other_talker", "$IITAM,0*44\r\n", 1, true, "updateModeOn=0"},
};
} // namespace

const NmeaLayout MsgTAM::Layout = {"MsgTAM", "TAM", AddressStyle::Talker, nullptr, FIELDS, std::size(FIELDS),
                                   RULES, std::size(RULES), SAMPLES, std::size(SAMPLES), false};

// true becomes 1 and false becomes 0. The default constructor keeps the not-available value
// instead.
MsgTAM::MsgTAM(bool updateModeOn_) : updateModeOn(updateModeOn_ ? 1 : 0)
{
    m_talker_id = NmeaParser::getSourceTalker();
}
