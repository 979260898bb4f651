// GCF: request for the unit's network configuration (answered with CFGR).
// $PTRVGCF,*6E
// No data fields; a received one may carry any number, which are ignored.
#pragma once

#include "nmeamessage.h"

class MsgGCF : public NmeaSentence<MsgGCF>
{
public:
    static constexpr unsigned long GCFhash = nmeaTypeHash("GCF");
    static const NmeaLayout Layout;

    MsgGCF() = default;

protected:
    void encodeFields(QString& out) override;
};
