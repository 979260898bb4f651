// The derived values of the sensor path after one sentence, in one fixed order, for the
// capture transcripts and the replay tool: calibrated STW and SOG with their components and
// stern values, depths, temperature, courses, water current, distance increments and trips,
// and the SOG source. A value that is not valid has no number.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class SystemVariables;

class SensorDataSnapshot
{
public:
    struct Field
    {
        const char* name;
        double value; // NaN: not valid
        int decimals;
    };

    // From the store's current models (STW from the one that answers for it).
    static SensorDataSnapshot take(SystemVariables& vars);

    quint64 timestamp() const { return m_timestamp; }
    const QList<Field>& fields() const { return m_fields; }
    // "name=value" separated by blanks, "-" for a value that is not valid.
    QString toKeyValues() const;
    // The column names, then one line per snapshot (empty for not valid); the time first.
    static QString csvHeader();
    QString toCsv(qint64 relativeMs) const;
    // One JSON object; not valid is null.
    QString toJson(qint64 relativeMs) const;

private:
    QString number(const Field& f) const;

    quint64 m_timestamp = 0;
    QList<Field> m_fields;
};
