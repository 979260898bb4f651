/*
 * Describes ICM with a table for its version and command number only. The variable parameter list
 * is left to afterDecode and encodeFields, which read and write every field from the third on as
 * an int.
 */
#include "msgicm.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgICM, messageVersion, Number, Int),
    NMEA_FIELD(MsgICM, commandID, Number, Int),
    // Every field after the command number; decoded and written by the class.
    NMEA_FIELD(MsgICM, msgParameters, None, None),
};
const CountRule RULES[] = {{2, 2, true}};
const NmeaSample SAMPLES[] = {
    {"calibration_command_missing_parameter", "$PTRVICM,0,18,1,,3*50\r\n", 1, true,
     "messageVersion=0;commandID=18;msgParameters=[1,null,3]"},
    {"negative_parameter", "$PTRVICM,0,25,-150,20*6B\r\n", 1, true,
     "messageVersion=0;commandID=25;msgParameters=[-150,20]"},
    {"reboot_without_parameters", "$PTRVICM,0,34*70\r\n", 1, true,
     "messageVersion=0;commandID=34;msgParameters=[]"},
};
} // namespace

const NmeaLayout MsgICM::Layout = {"MsgICM", "ICM", AddressStyle::Proprietary, nullptr, FIELDS,
                                   std::size(FIELDS), RULES, std::size(RULES), SAMPLES, std::size(SAMPLES),
                                   false};

// Messages built in code always carry version msgVersion (0). The default constructor leaves the
// not-available values for decoding.
MsgICM::MsgICM(int commandID_, const QList<int>& parameters)
    : messageVersion(msgVersion), commandID(commandID_), msgParameters(parameters)
{
}

bool MsgICM::afterDecode(NmeaFields fields)
{
    // fields.count - 2 is the number of parameters: $PTRVICM,0,18,1,,3 has five fields, so three
    // parameters. A parameter that fails to parse fails the whole message, while the sample's
    // empty one is expected as null.
    msgParameters.reserve(fields.count - 2);
    for (int i = 2; i < fields.count; ++i) {
        bool ok = false;
        const int value = NmeaParser::StringToInt(fields[i], &ok);
        if (!ok)
            return fail();
        msgParameters.append(value);
    }
    return true;
}

void MsgICM::encodeFields(QString& out)
{
    NmeaMessage::encodeFields(out);
    for (int value : msgParameters) {
        out.append(QLatin1Char(','));
        NmeaParser::appendInt(out, value);
    }
}
