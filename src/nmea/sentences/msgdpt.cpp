#include "msgdpt.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgDPT, waterDepth, Number, Fixed, 2),
    NMEA_FIELD(MsgDPT, transducerOffset, Number, Fixed, 2),
    NMEA_FIELD(MsgDPT, maximumDepth, Number, Fixed, 2),
};
// The range limit is optional; any count but exactly three leaves it not available.
const CountRule RULES[] = {{3, 3, false}, {2, 2, true}};
const NmeaSample SAMPLES[] = {
    {"depth_offset_and_range", "$IIDPT,23.45,1.50,100.00*47\r\n", 1, true,
     "waterDepth=23.45;transducerOffset=1.5;maximumDepth=100"},
    {"two_fields_no_max_depth", "$SDDPT,3.60,-0.50*7A\r\n", 1, false,
     "waterDepth=3.6;transducerOffset=-0.5;maximumDepth=null"},
    {"empty_max_depth", "$IIDPT,12.00,0.00,*5F\r\n", 1, true,
     "waterDepth=12;transducerOffset=0;maximumDepth=null"},
};
} // namespace

// Depth is written under the integrated-instrument talker whatever the configured source.
const NmeaLayout MsgDPT::Layout = {
    "MsgDPT",         "DPT",   AddressStyle::FixedTalker, "II", FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),        false};

MsgDPT::MsgDPT(float waterDepth_, float transducerOffset_, float maximumDepth_)
    : waterDepth(waterDepth_), transducerOffset(transducerOffset_), maximumDepth(maximumDepth_)
{
    m_talker_id = QStringLiteral("II");
}
