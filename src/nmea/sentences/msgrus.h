// RUS: progress and failures of a sensor firmware upgrade, reported to the displays.
// $PTRVRUS,2,0,Can not erase sensor*15
//          | | text
//          | value (the progress in percent)
//          report type (SensorUpgradeStatus: 0 progress, 1 warning, 2 error)
// Only written by the unit.
#pragma once

#include "msgcommands.h"
#include "nmeamessage.h"

class MsgRUS : public NmeaSentence<MsgRUS>
{
public:
    static constexpr unsigned long RUShash = nmeaTypeHash("RUS");
    static const NmeaLayout Layout;

    MsgRUS() = default;
    MsgRUS(unsigned int reportType, unsigned int reportValue, const QString& reportmessage);

    unsigned int reportType = NMEA_NA_UINT;
    unsigned int reportValue = NMEA_NA_UINT;
    QString reportmessage;

protected:
    bool decodeFields(NmeaFields fields) override;
};
