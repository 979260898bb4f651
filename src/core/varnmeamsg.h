// The last received sentence of a kind, kept whole for relaying, with validity, time stamp
// and time-out count. It owns its own copy; invalidation keeps the sentence.
#pragma once

#include <QObject>

class NmeaMessage;

// Lives in the main thread; increaseTimeCounter is driven by the periodic tick.
class varNmeaMsg : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultValidityPeriod = 10;

    explicit varNmeaMsg(QObject* parent = nullptr);
    ~varNmeaMsg() override;

    // Keeps a clone; the caller keeps the sentence it passed. A null sentence drops the held
    // one and leaves the value invalid.
    void setNmeaMessage(const NmeaMessage* message, quint64 timeStamp);
    // The held copy (owned here), or null.
    NmeaMessage* getNmeaMessage() const { return nmeaMessage; }
    bool getValidity() const { return validity; }
    void setValidity(bool valid) { validity = valid; }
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
    NmeaMessage* nmeaMessage = nullptr;
    bool validity = false;
    int status = 0;
    int timeCouter = 0;
    int validityPeriod = DefaultValidityPeriod;
    quint64 timeStamp = 0;
};
