// A well-formed sentence of a type the unit does not decode; its raw text can be forwarded.
#pragma once

#include "nmeamessage.h"

class MsgUnknown : public NmeaSentence<MsgUnknown>
{
public:
    static const NmeaLayout Layout;
    MsgUnknown() = default;
    explicit MsgUnknown(const QString& type);
    QString getMsgBuffer() override;

protected:
    bool decodeFields(NmeaFields fields) override;
};
