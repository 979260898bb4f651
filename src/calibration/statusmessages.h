// The fixed texts by which the unit grades its speed calibration for the displays.
#pragma once

#include <QString>
#include <QStringList>

// Stateless; any thread.
class StatusMessages
{
public:
    static const QStringList statusList;
    static const QStringList statusReasonList;
    static const QStringList suggestinList;

    // The text at the index, or "NA" outside the list.
    static QString status(int index);
    static QString statusReason(int index);
    static QString suggestion(int index);
};
