// The "n:" tag parameter: the sender's running line counter, 000 to 999.
#pragma once

#include <QString>
#include <QtGlobal>

// Plain value; used from whichever thread builds or parses the line.
class UdpCounterTag
{
public:
    explicit UdpCounterTag(quint16 value = 0) : counter(value) {}

    quint16 getCounter() const { return counter; }
    // Always at least three digits, zero padded.
    QString getBuffer() const;

    quint16 counter;
};
