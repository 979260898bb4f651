// Decides from the GPS speed that the ship is lying still: 30 consecutive ticks below 0.2 kn.
#pragma once

#include <QObject>
#include <atomic>

// Owned by a sensor data model in the main thread; slotCheckMovement runs in the periodic
// thread, so the state is atomic.
class GpsMovementDetection : public QObject
{
    Q_OBJECT
public:
    static constexpr float StillSpeedKn = 0.2f;
    static constexpr int StillTicks = 30;

    explicit GpsMovementDetection(QObject* parent = nullptr);

    bool isNotMoving() const { return m_isNotMoving.load(); }
    void resetCounter();
    void increaseCounter();

public slots:
    // Once per periodic tick with the GPS resultant speed; the no-value marker (or anything
    // that is not a speed below the limit) means moving.
    void slotCheckMovement(float sog);

private:
    std::atomic<int> m_movementTimeoutCounter{0};
    std::atomic<bool> m_isNotMoving{false};
};
