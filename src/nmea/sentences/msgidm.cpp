/*
 * Describes IDM with a table for version and command number. afterDecode and encodeFields carry
 * every remaining field as text, so unlike ICM no parameter can make decoding fail.
 */
#include "msgidm.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgIDM, messageVersion, Number, Int),
    NMEA_FIELD(MsgIDM, commandID, Number, Int),
    // Every field after the command number; decoded and written by the class.
    NMEA_FIELD(MsgIDM, msgParameters, None, None),
};
const CountRule RULES[] = {{2, 2, true}};
const NmeaSample SAMPLES[] = {
    {"unit_names", "$PTRVIDM,0,10,SPEEDLOG,ON,OFF*10\r\n", 1, true,
     "messageVersion=0;commandID=10;msgParameters=[SPEEDLOG,ON,OFF]"},
    {"diagnostics_finished", "$PTRVIDM,0,99,Self test,Finished*48\r\n", 1, true,
     "messageVersion=0;commandID=99;msgParameters=[Self test,Finished]"},
    {"no_parameters", "$PTRVIDM,0,19*78\r\n", 1, true, "messageVersion=0;commandID=19;msgParameters=[]"},
};
} // namespace

const NmeaLayout MsgIDM::Layout = {"MsgIDM", "IDM", AddressStyle::Proprietary, nullptr, FIELDS,
                                   std::size(FIELDS), RULES, std::size(RULES), SAMPLES, std::size(SAMPLES),
                                   false};

// Messages built in code always carry version msgVersion (0). The default constructor leaves the
// not-available values instead.
MsgIDM::MsgIDM(int commandID_, const QStringList& parameters)
    : messageVersion(msgVersion), commandID(commandID_), msgParameters(parameters)
{
}

bool MsgIDM::afterDecode(NmeaFields fields)
{
    msgParameters.reserve(fields.count - 2);
    for (int i = 2; i < fields.count; ++i)
        msgParameters.append(fields[i].toString());
    return true;
}

// The base encoder runs first, then each parameter goes out unchanged after a comma. An empty
// QStringList adds nothing more, as in the no_parameters sample.
void MsgIDM::encodeFields(QString& out)
{
    NmeaMessage::encodeFields(out);
    for (const QString& text : msgParameters) {
        out.append(QLatin1Char(','));
        out.append(text);
    }
}
