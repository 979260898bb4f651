// ICM: a configuration command or setup record between a display and the unit, integer parameters.
// $PTRVICM,0,18,1,,3*50
//          | |  parameters, as many as the command needs (empty: not available)
//          | command number (msgCommands)
//          message version, always 0
#pragma once

#include "nmeamessage.h"

class MsgICM : public NmeaSentence<MsgICM>
{
public:
    static constexpr unsigned long ICMhash = nmeaTypeHash("ICM");
    static constexpr int msgVersion = 0;
    static const NmeaLayout Layout;

    MsgICM() = default;
    MsgICM(int commandID, const QList<int>& parameters);

    int messageVersion = NMEA_NA_INT;
    int commandID = NMEA_NA_INT;
    QList<int> msgParameters;

protected:
    bool afterDecode(NmeaFields fields) override;
    void encodeFields(QString& out) override;
};
