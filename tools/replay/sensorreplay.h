// Replays a captured sensor log through the unit's own sensor path on driven time: each line
// is parsed as the serial reader parses it, DAT sentences go through the dispatch to the
// sensor data handler and its models, GPS and gyro sentences feed the GPS input and the store.
// Everything the path writes (setup files, logs) stays in a temporary root.
//
// A log line is "<ms> <source> <text>" as in the golden captures (source "sensor", "nmea1",
// "nmea2"; "display", "datagram" and "end" lines are skipped), or "<ms> <text>". Lines
// starting with "#" and empty lines are skipped; <ms> counts from the start of the replay.
#pragma once

#include "sensordatasnapshot.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class SensorReplay
{
public:
    struct Options
    {
        // "SOG + STW", "SOG Only" or "SAT LOG".
        QString outputParams = QStringLiteral("SOG + STW");
        // Mounting angle in degrees; the water current needs one other than 0.
        float mountingAngleDeg = 0.0f;
    };
    struct Row
    {
        qint64 ms;
        SensorDataSnapshot snapshot;
    };

    SensorReplay();
    ~SensorReplay();

    // False with a reason when the sandbox cannot be made.
    bool start(const Options& options, QString* error);
    // One log line; false with a reason for a line that is not one (it is skipped). Every DAT
    // sentence taken calls the sink with its derived values.
    bool feedLine(const QString& line, QString* error);
    void setSink(std::function<void(const Row&)> sink) { m_sink = std::move(sink); }
    int datCount() const { return m_datCount; }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    std::function<void(const Row&)> m_sink;
    int m_datCount = 0;
};
