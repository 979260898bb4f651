/*
 * Keeps one shared record of what the sensor reports about itself and fills it from SNF sentences.
 * Page 1 sets identity, firmware, beam scaling, temperature values and frequency. Any other page
 * sets only the tilt calibration.
 */
#include "sensorinfo.h"

#include "sentences/msgsnf.h"

SensorInfo* SensorInfo::getInstance()
{
    static SensorInfo instance;
    return &instance;
}

void SensorInfo::setFromSNF(const MsgSNF* snf)
{
    // A null sentence leaves every field unchanged.
    if (!snf)
        return;
    if (snf->sentenceType == 1)
        setFromSNF1(snf);
    else
        setFromSNF2(snf);
}

void SensorInfo::setFromSNF1(const MsgSNF* snf)
{
    serialNumber = snf->serialNumber;
    hardwareRev = snf->hardwareRev;
    // Stored as text with two decimals, so 2.1 becomes "2.10".
    firmwereRev = QString::number(static_cast<double>(snf->firmwereRev), 'f', 2);
    scalingForBeam1 = snf->scalingForBeam1;
    scalingForBeam2 = snf->scalingForBeam2;
    offsetTempSens = snf->offsetTempSens;
    scalingTempSpeed = snf->scalingTempSpeed;
    frequency = snf->frequency;
}

void SensorInfo::setFromSNF2(const MsgSNF* snf)
{
    tiltRotation = snf->tiltRotation;
    offsetX = snf->offsetX;
    slopeX = snf->slopeX;
    curveX = snf->curveX;
    offsetY = snf->offsetY;
    slopeY = snf->slopeY;
    curveY = snf->curveY;
    offsetZ = snf->offsetZ;
    slopeZ = snf->slopeZ;
    curveZ = snf->curveZ;
}
