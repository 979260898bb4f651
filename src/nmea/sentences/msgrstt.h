// RSTT: reset of the trip distance.
// $PTRVRSTT,*2D
// No data fields; a received one may carry any number, which are ignored.
#pragma once

#include "nmeamessage.h"

class MsgRSTT : public NmeaSentence<MsgRSTT>
{
public:
    static constexpr unsigned long RSTThash = nmeaTypeHash("RSTT");
    static const NmeaLayout Layout;

    MsgRSTT() = default;

protected:
    void encodeFields(QString& out) override;
};
