// The "s:" tag parameter: the system function identifier (SFI) of the line's sender.
#pragma once

#include <QString>
#include <QtGlobal>

// Plain value; used from whichever thread builds or parses the line.
class UdpSourceTag
{
public:
    explicit UdpSourceTag(const QString& sfi);
    // Talker and number as "VD" and 1 give "VD0001".
    UdpSourceTag(const QString& talker, quint16 number);

    QString getTag() const { return sfi; }
    QString getBuffer() const;

    QString sfi;
};
