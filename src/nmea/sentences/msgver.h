// VER: version of a device; the unit sends its own and answers a request (no data fields).
// $PTRVVER,1,1,VD,TRV,RV2-0001,12345,MX44,1.0.14,B,0*4B
//          | | |  |   |        |     |    |      | sequential message identifier
//          | | |  |   |        |     |    |      hardware revision
//          | | |  |   |        |     |    software revision (at most three parts)
//          | | |  |   |        |     model code
//          | | |  |   |        manufacturer serial number
//          | | |  |   unique identifier ("Request" for a received request)
//          | | |  vendor identifier
//          | | device type
//          | sentence number
//          total number of sentences
#pragma once

#include "nmeamessage.h"

class MsgVER : public NmeaSentence<MsgVER>
{
public:
    static constexpr unsigned long VERhash = nmeaTypeHash("VER");
    static const NmeaLayout Layout;

    MsgVER() = default;
    MsgVER(int totalNumberOfSentences_, int sentenceNumber_, const QString& deviceType_,
           const QString& venderID_, const QString& uniqueIdentifier_,
           const QString& manufacturerSerialNumber_, const QString& modelCode_,
           const QString& softwareRevision_, const QString& hardwareRevision_,
           int sequentialMessageIdentifier_);

    int totalNumberOfSentences = NMEA_NA_INT;
    int sentenceNumber = NMEA_NA_INT;
    QString deviceType;
    QString venderID;
    QString uniqueIdentifier;
    QString manufacturerSerialNumber;
    QString modelCode;
    QString softwareRevision;
    QString hardwareRevision;
    int sequentialMessageIdentifier = NMEA_NA_INT;

protected:
    bool afterDecode(NmeaFields fields) override;
};
