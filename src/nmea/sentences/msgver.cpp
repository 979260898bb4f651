/*
 * Handles the VER version sentence in two shapes: a ten-field report and an empty request. Generic
 * decoding fills the report fields, and afterDecode marks an empty request by setting the unique
 * identifier to "Request". The constructor trims the software revision to at most three
 * dot-separated parts before storing it.
 */
#include "msgver.h"

namespace {
const NmeaField FIELDS[] = {
    NMEA_FIELD(MsgVER, totalNumberOfSentences, Number, Int),
    NMEA_FIELD(MsgVER, sentenceNumber, Number, Int),
    NMEA_FIELD(MsgVER, deviceType, Text, Text),
    NMEA_FIELD(MsgVER, venderID, Text, Text),
    NMEA_FIELD(MsgVER, uniqueIdentifier, Text, Text),
    NMEA_FIELD(MsgVER, manufacturerSerialNumber, Text, Text),
    NMEA_FIELD(MsgVER, modelCode, Text, Text),
    NMEA_FIELD(MsgVER, softwareRevision, Text, Text),
    NMEA_FIELD(MsgVER, hardwareRevision, Text, Text),
    NMEA_FIELD(MsgVER, sequentialMessageIdentifier, Number, Int),
};
// Ten fields are a version report; none at all is a request for ours.
const CountRule RULES[] = {{10, 10, false}, {0, 0, false}};
// The request sample keeps every other member at its default, with null integers and empty texts.
const NmeaSample SAMPLES[] = {
    {"version_report", "$PTRVVER,1,1,VD,TRV,RV2-0001,12345,MX44,1.0.14,B,0*4B\r\n", 1, true,
     "totalNumberOfSentences=1;sentenceNumber=1;deviceType=VD;venderID=TRV;uniqueIdentifier=RV2-0001;"
     "manufacturerSerialNumber=12345;modelCode=MX44;softwareRevision=1.0.14;hardwareRevision=B;"
     "sequentialMessageIdentifier=0"},
    {"request_without_fields", "$PTRVVER*41\r\n", 1, false,
     "totalNumberOfSentences=null;uniqueIdentifier=Request;softwareRevision=;sequentialMessageIdentifier="
     "null"},
};

// The build number after a third point means nothing to a display; revisions are
// compared as major.minor.patch.
QString shortRevision(const QString& revision)
{
    qsizetype point = -1;
    for (int found = 0; found < 3; ++found) {
        point = revision.indexOf(QLatin1Char('.'), point + 1);
        if (point < 0)
            return revision;
    }
    return revision.left(point);
}
} // namespace

const NmeaLayout MsgVER::Layout = {
    "MsgVER",         "VER",   AddressStyle::Proprietary, nullptr, FIELDS, std::size(FIELDS), RULES,
    std::size(RULES), SAMPLES, std::size(SAMPLES),        false};

// Only the constructor shortens the software revision. A decoded sentence keeps the revision
// exactly as received.
MsgVER::MsgVER(int totalNumberOfSentences_, int sentenceNumber_, const QString& deviceType_,
               const QString& venderID_, const QString& uniqueIdentifier_,
               const QString& manufacturerSerialNumber_, const QString& modelCode_,
               const QString& softwareRevision_, const QString& hardwareRevision_,
               int sequentialMessageIdentifier_)
    : totalNumberOfSentences(totalNumberOfSentences_), sentenceNumber(sentenceNumber_),
      deviceType(deviceType_), venderID(venderID_), uniqueIdentifier(uniqueIdentifier_),
      manufacturerSerialNumber(manufacturerSerialNumber_), modelCode(modelCode_),
      softwareRevision(shortRevision(softwareRevision_)), hardwareRevision(hardwareRevision_),
      sequentialMessageIdentifier(sequentialMessageIdentifier_)
{}

bool MsgVER::afterDecode(NmeaFields fields)
{
    // With no fields nothing was decoded, so this is the only member a request sets.
    if (fields.count == 0)
        uniqueIdentifier = QStringLiteral("Request");
    return true;
}
