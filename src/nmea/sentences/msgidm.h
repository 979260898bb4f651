// IDM: a command or data record between the unit and a display, with text parameters.
// $PTRVIDM,0,99,Self test,Finished*48
//          | |  parameters, as many as the command needs, taken as they are
//          | command number (msgCommands, diagnosticsMsgCommands)
//          message version, always 0
#pragma once

#include "nmeamessage.h"

class MsgIDM : public NmeaSentence<MsgIDM>
{
public:
    static constexpr unsigned long IDMhash = nmeaTypeHash("IDM");
    static constexpr int msgVersion = 0;
    static const NmeaLayout Layout;

    MsgIDM() = default;
    MsgIDM(int commandID, const QStringList& parameters);

    int messageVersion = NMEA_NA_INT;
    int commandID = NMEA_NA_INT;
    QStringList msgParameters;

protected:
    bool afterDecode(NmeaFields fields) override;
    void encodeFields(QString& out) override;
};
