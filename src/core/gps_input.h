// Collects the GPS course and speed, the heading and the rate of turn, and resolves the GPS
// speed into the ship's axes. Related sentences come in bursts; one signal covers a burst of
// up to three, or whatever arrived within 300 ms of its first sentence.
#pragma once

#include "varfloat.h"

#include <QObject>

class MsgHDT;
class MsgROT;
class MsgTHS;
class MsgVTG;
class UnitTimer;

// Lives in the main thread.
class GPS_Input : public QObject
{
    Q_OBJECT
public:
    static constexpr int BurstLength = 3;
    static constexpr int BurstTimeoutMs = 300;
    static constexpr int AveragingPeriodS = 5;

    static GPS_Input* getInstance();
    // Public so a test can own one.
    explicit GPS_Input(QObject* parent = nullptr);

    // Each stores its values stamped with the current time; the caller keeps the sentence.
    // Values the sentence itself marks as not valid (VTG mode "N", ROT status "V", THS mode
    // "V") are stored as missing.
    void handleVTG(const MsgVTG* msg);
    void handleROT(const MsgROT* msg);
    void handleTHS(const MsgTHS* msg);
    void handleHDT(const MsgHDT* msg);
    // Longitudinal and transverse speed from speed, track and heading when all three are
    // valid; otherwise nothing changes.
    void calculateSpeedProjections();
    quint64 getReceivedTimeStamp() const { return m_receivedTimeStamp; }

    // Averaged over 5 s: rate of turn (degrees per minute), heading (degrees and radians) and
    // true track (degrees), the angles around the circle.
    varFloat rateOfTurnFromROT;
    varFloat headingDegreesFromTHS;
    varFloat boatHeadingRad;
    varFloat trackDegreesTrueFromVTG;
    varFloat trackDegreesMagneticFromVTG;
    varFloat speedKnotsFromVTG;
    varFloat speedKmhFromVTG;
    varFloat speedLongKnots;
    varFloat speedTransKnots;

signals:
    void signalGPS_InputReceived();

public slots:
    // One periodic tick for all nine values.
    void slotIncreaseTimeCounter();
    void receivinTimerTimeout();

private:
    void setHeading(float degrees);
    void inputReceived();
    void finishBurst();

    UnitTimer* receivingTimer;
    int m_inputCounter = 0;
    quint64 m_receivedTimeStamp = 0;
};
