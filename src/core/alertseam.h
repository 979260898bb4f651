// Where the measurement core raises and ends its alerts: system alerts (1 sensor silent,
// 2 display silent, 3 simulation or alarm test) and the speed-limit checks. The alert
// manager takes it over; until then it keeps the raised state and logs each change, so the
// core's "raise once" and "end if raised" rules already hold.
#pragma once

#include <QObject>
#include <QSet>

// Lives in the main thread.
class AlertSeam : public QObject
{
    Q_OBJECT
public:
    static constexpr int SensorSilent = 1;
    static constexpr int DisplaySilent = 2;
    static constexpr int SimulationOrTest = 3;

    explicit AlertSeam(QObject* parent = nullptr);
    ~AlertSeam() override;

    // The alert manager's answer; false until it is there (the log still tells the engineer).
    virtual bool isSystemAlertRaised(int id) const { return m_raised.contains(id); }
    virtual void raiseSystemAlert(int id);
    virtual void endSystemAlert(int id);
    virtual void endAllSpeedAlerts();

    // One speed against the configured limits; water speeds also against the longitudinal
    // warning when that component is known (NMEA no-value marker otherwise).
    virtual void checkLowSpeed(float speed, bool water);
    virtual void checkHighSpeed(float speed, bool water);
    virtual void checkSpeedWarnWater(float longitudinalSpeed);

signals:
    void sigSystemAlertRaised(int id);
    void sigSystemAlertEnded(int id);

private:
    QSet<int> m_raised;
};
