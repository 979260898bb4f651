// VBWF: forward averaged speed through water, shaped like a VBW sentence.
// $PTRVVBWF,10.25,,A,,,V,,V,,V*3A
//           |     | | fixed suffix: no transverse, ground or stern speeds (status V)
//           |     | status: A valid, V invalid
//           |     transverse speed, always empty
//           forward averaged speed, kn (configured decimals)
#pragma once

#include "nmeamessage.h"

class MsgVBWF : public NmeaSentence<MsgVBWF>
{
public:
    static constexpr unsigned long VBWFhash = nmeaTypeHash("VBWF");
    static const NmeaLayout Layout;
    // The VBW fields after the water status that this sentence never fills.
    static constexpr char msgSuffix[] = ",,,V,,V,,V";

    MsgVBWF() = default;
    MsgVBWF(float forwardAvrSpeed, const QString& dataStatus);

    float forwardAvrSpeed = NMEA_NA_FLOAT;
    QString dataStatus;

protected:
    bool afterDecode(NmeaFields fields) override;
    void encodeFields(QString& out) override;
};
