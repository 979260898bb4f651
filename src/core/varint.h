// A whole-number quantity with validity, time stamp and time-out count; any stored number is valid.
#pragma once

#include <QObject>

// Lives in the main thread; increaseTimeCounter is driven by the periodic tick.
class varInt : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultValidityPeriod = 10;

    explicit varInt(QObject* parent = nullptr);

    void setValue(int v, quint64 timeStamp);
    int getValue() const { return value; }
    bool getValidity() const { return validity; }
    void setValidity(bool valid);
    int getStatus() const { return status; }
    quint64 getTimeStamp() const { return timeStamp; }
    int getTimeCouter() const { return timeCouter; }
    void setTimeCouter(int count) { timeCouter = count; }
    int getValidityPeriod() const { return validityPeriod; }
    // At least one tick.
    void setValidityPeriod(int ticks) { validityPeriod = ticks < 1 ? 1 : ticks; }

public slots:
    // One periodic tick without refresh; at exactly validityPeriod ticks the value turns invalid.
    void increaseTimeCounter();

private:
    int value;
    bool validity = false;
    int status = 0;
    int timeCouter = 0;
    int validityPeriod = DefaultValidityPeriod;
    quint64 timeStamp = 0;
};
