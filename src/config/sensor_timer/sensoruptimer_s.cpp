/*
 * Copying and assignment carry only the serial number and both counts, which lets SensorUpTimer
 * read into a copy and assign it back.
 */
#include "sensoruptimer_s.h"

SensorUpTimer_S::SensorUpTimer_S(const SensorUpTimer_S& other)
    : QObject(nullptr), serialNumber(other.serialNumber), msgCount(other.msgCount), hourCount(other.hourCount)
{}

SensorUpTimer_S& SensorUpTimer_S::operator=(const SensorUpTimer_S& other)
{
    serialNumber = other.serialNumber;
    msgCount = other.msgCount;
    hourCount = other.hourCount;
    return *this;
}
