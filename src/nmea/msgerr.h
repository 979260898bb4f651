// The result of a line that could not be parsed: its error type and the line itself.
#pragma once

#include "nmeamessage.h"

class MsgErr : public NmeaSentence<MsgErr>
{
public:
    static const NmeaLayout Layout;
    MsgErr() = default;
    MsgErr(NmeaMessageErrorType error, const QString& line);
    QString getMsgBuffer() override;

protected:
    bool decodeFields(NmeaFields fields) override;
};
