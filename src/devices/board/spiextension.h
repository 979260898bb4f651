// The SPI link to the extension that reads the older RV1 speed log and drives its sync line.
// Used from the main thread (and, for the sync pulse, from the sync thread through a direct
// connection).
#pragma once

#include "spilink.h"

class SpiExtension
{
public:
    static constexpr int FrameSize = 50;

    explicit SpiExtension(SpiLink* link = nullptr);
    ~SpiExtension();
    SpiExtension(const SpiExtension&) = delete;
    SpiExtension& operator=(const SpiExtension&) = delete;

    bool init();
    bool sendCommand(char command, char sub, const char* data, int length);
    // Asks the extension for the RV1 values; true when the reply carried the 0xAA marker.
    bool getRV1Speed();
    bool sendSync();
    // Distances in nautical miles; each travels as hundredths in 24 bits.
    bool setTripTotal(float trip, float total);
    static void delay(long long nanoseconds);

    bool isOpen() const { return fd >= 0; }

    // The RV1 values of the last accepted reply. The speed keeps its last available value
    // while the RV1 reports none; hasSpeedToWater_RV1 says whether the last reply had one.
    float getSpeedToWater_RV1() const { return speedToWater_RV1; }
    bool hasSpeedToWater_RV1() const { return speedToWater_RV1Available; }
    double getTotalCumulativeWaterDistanceRV1() const { return totalCumulativeWaterDistanceRV1; }
    double getWaterDistanceSinceResetRV1() const { return waterDistanceSinceResetRV1; }
    float getForwardBeamRV1() const { return forwardBeamRV1; }
    float getAftBeamRV1() const { return aftBeamRV1; }
    float getTemperatureRV1() const { return temperatureRV1; }
    // Successful replies so far, so a caller can tell a fresh value from an old one.
    quint64 getAcceptedReplies() const { return acceptedReplies; }

private:
    void closeLink();

    SpiLink* m_link;
    int fd = -1;
    int nSpiSpeed = 1000000;
    int nSpiMode = 0;
    int nSpiBitesPrWord = 0;
    unsigned char bufRec[FrameSize] = {};
    unsigned char bufSend[FrameSize] = {};

    float speedToWater_RV1 = 0.0f;
    bool speedToWater_RV1Available = false;
    double totalCumulativeWaterDistanceRV1 = 0.0;
    double waterDistanceSinceResetRV1 = 0.0;
    float forwardBeamRV1 = 0.0f;
    float aftBeamRV1 = 0.0f;
    float temperatureRV1 = 0.0f;
    quint64 acceptedReplies = 0;
};
