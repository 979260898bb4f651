/*
 * Gives the proprietary RSTO sentence a layout with no fields, rules or samples.
 */
#include "msgrsto.h"

const NmeaLayout MsgRSTO::Layout = {"MsgRSTO", "RSTO", AddressStyle::Proprietary, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, false};
