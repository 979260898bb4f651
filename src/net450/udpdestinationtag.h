// The "d:" tag parameter: the system function identifier (SFI) of the line's addressee.
#pragma once

#include <QString>
#include <QtGlobal>

// Plain value; used from whichever thread builds or parses the line.
class UdpDestinationTag
{
public:
    explicit UdpDestinationTag(const QString& sfi);
    // Talker and number as "II" and 1 give "II0001".
    UdpDestinationTag(const QString& talker, quint16 number);

    QString getTag() const { return sfi; }
    QString getBuffer() const;

    QString sfi;
};
