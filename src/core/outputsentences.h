// Builds each output sentence from the current values: what goes into HDT, ROT, MTW, VHW,
// VBW, VBWX, VLW, DPT, DPTR, CUR, DATR, DLR, DLI, DLM, DTL and the ICM data records 22, 29
// and 30. The sensor data model's values arrive through ModelValues, so the table reads the
// same with or without a sensor: a value that is not there is the no-value marker and goes
// out as an empty field with status "V".
#pragma once

#include "nmeafield.h"

#include <QString>

class NmeaMessage;
class SystemVariables;

// The values of the current data model (ground, depth, temperature, current, tilt) and of the
// STW model (water) that the output table uses. Filled from the data models by
// SystemVariables; the no-value marker where a value is not valid.
struct ModelValues
{
    // STW model.
    float stwLong = NMEA_NA_FLOAT;
    float stwTra = NMEA_NA_FLOAT;
    float stwRes = NMEA_NA_FLOAT;
    float stwTraAft = NMEA_NA_FLOAT;
    float stwResUncalibrated = NMEA_NA_FLOAT;
    // Current model.
    float sogLong = NMEA_NA_FLOAT;
    float sogTra = NMEA_NA_FLOAT;
    float sogRes = NMEA_NA_FLOAT;
    float sogTraAft = NMEA_NA_FLOAT;
    float sogResUncalibrated = NMEA_NA_FLOAT;
    float temperatureWithOffset = NMEA_NA_FLOAT;
    float temperatureAvg = NMEA_NA_FLOAT;
    float depthFwd = NMEA_NA_FLOAT;
    float depthSide = NMEA_NA_FLOAT;
    bool bottomValid = false;
    bool tooShallow = false;
    bool aftWaterReplaced = false;
    float wcCourse = NMEA_NA_FLOAT;
    float wcRes = NMEA_NA_FLOAT;
    float rollLast = NMEA_NA_FLOAT;
    float pitchLast = NMEA_NA_FLOAT;
    float pitchAvg = NMEA_NA_FLOAT;
    float pitchMax = NMEA_NA_FLOAT;
    float pitchMin = NMEA_NA_FLOAT;
    float rollAvg = NMEA_NA_FLOAT;
    float rollMax = NMEA_NA_FLOAT;
    float rollMin = NMEA_NA_FLOAT;
    // The three smoothing variants of the resultant speeds, for the logging sentence; only
    // the one in use is filled.
    int smoothing = 0;
};

// The unit's own state the table needs beside the current values.
struct OutputContext
{
    static constexpr int SogOnly = 0;
    static constexpr int SogAndStw = 1;
    static constexpr int SatLog = 2;

    // The output mode as the sensor setup counts it: 0 SOG only (water speed from the older RV1
    // log; any text but the two others), 1 "SOG + STW", 2 "SAT LOG".
    int outputMode = 0;
    int simulationSource = -1; // -1 no simulation, else the simulation parameters' source
    float draft = 0.0f;
    bool gpsSogOnLostBottom = false;
    int waterTrackPulseLength = NMEA_NA_INT;
};

class OutputSentences
{
public:
    static constexpr float MaximumDepth = 150.0f;
    static constexpr float CurrentReferenceLayer = 3.0f;

    // A new sentence for the type key, owned by the caller; for ICM the record number picks
    // the data record. A type the table does not know gives MsgINFO type 2.
    static NmeaMessage* build(unsigned long typeHash, int record, SystemVariables& vars, const ModelValues& m,
                              const OutputContext& context);
    // The data-logging sentence (DTL).
    static NmeaMessage* dataLogging(SystemVariables& vars, const ModelValues& m);
    // The ICM 32 record that tells the displays the sensor sends nothing: twelve missing values.
    static NmeaMessage* noSensorData();
};
