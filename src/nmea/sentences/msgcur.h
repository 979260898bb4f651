// CUR: water current layer: direction and speed of the current at one depth.
// $VDCUR,A,1,1,5.0,45.0,T,1.25,10.0,123.4,T,B*60
//        | | | |   |    | |    |    |     | speed reference: B bottom, W water, P positioning
//        | | | |   |    | |    |    |     heading reference: T true, M magnetic
//        | | | |   |    | |    |    heading, degrees
//        | | | |   |    | |    reference layer depth, m
//        | | | |   |    | current speed, kn
//        | | | |   |    direction reference: T true, R relative
//        | | | |   current direction, degrees
//        | | | current depth, m
//        | | layer number
//        | data set number
//        validity: A valid, V not valid
#pragma once

#include "nmeamessage.h"

class MsgCUR : public NmeaSentence<MsgCUR>
{
public:
    static constexpr unsigned long CURhash = nmeaTypeHash("CUR");
    static const NmeaLayout Layout;

    MsgCUR() = default;
    MsgCUR(const QString& validityOfData_, int dataSetNumber_, int layerNumber_, float currentDepthInMeters_,
           float CurrentDirectionIndegrees_, const QString& directionReferenceInUse_,
           float currentSpeedInKnots_, float referenceLayerDepthInMeters_, float heading_,
           const QString& headingReference_, const QString& speedReference_);

    QString validityOfData;
    int dataSetNumber = NMEA_NA_INT;
    int layerNumber = NMEA_NA_INT;
    float currentDepthInMeters = NMEA_NA_FLOAT;
    float CurrentDirectionIndegrees = NMEA_NA_FLOAT;
    QString directionReferenceInUse;
    float currentSpeedInKnots = NMEA_NA_FLOAT;
    float referenceLayerDepthInMeters = NMEA_NA_FLOAT;
    float heading = NMEA_NA_FLOAT;
    QString headingReference;
    QString speedReference;
};
