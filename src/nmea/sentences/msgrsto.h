// RSTO: reset of the total distance.
// $PTRVRSTO,*36
// No data fields; a received one may carry any number, which are ignored.
#pragma once

#include "nmeamessage.h"

class MsgRSTO : public NmeaSentence<MsgRSTO>
{
public:
    static constexpr unsigned long RSTOhash = nmeaTypeHash("RSTO");
    static const NmeaLayout Layout;

    MsgRSTO() = default;

protected:
    void encodeFields(QString& out) override;
};
