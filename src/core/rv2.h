// The sensor's operating parameters as last configured: the ping settings the unit sends in its
// configuration sentence and changes when the depth mode switches.
#pragma once

#include <QString>

// Lives in the main thread (the sensor data handler and the configuration senders).
class RV2
{
public:
    // Built on first use; the water-track pulse length starts at the deep-water index the
    // wiring hands in (setDeepWaterPulseLength), 3 until then.
    static RV2* getInstance();
    // Back to the start values (for a unit that restarts inside one process: tests, captures).
    static void resetInstance();

    int getFrequencyBand() const { return frequencyBand; }
    void setFrequencyBand(int band) { frequencyBand = band; }

    int mode = 0;
    int frequencyBand = 1;
    int nWaterTrackPowerLevel = 3;
    int nWaterTrackPulseLength = 3;
    int nWaterTrackRangeOffset = 15;
    QString outputEnabled = QStringLiteral("1000");
    int nButtomTrackPowerLevel = 3;
    int nButtomTrackPulseLength = 3;
    int nButtomTrackRangeOffset = 15;
    int nPingMode = 0;
};
