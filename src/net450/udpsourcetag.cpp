/*
 * Holds the sender SFI, given as text or built from a talker and a four-digit zero-padded number,
 * and writes it as "s:" plus the SFI.
 */
#include "udpsourcetag.h"

UdpSourceTag::UdpSourceTag(const QString& sfiText) : sfi(sfiText) {}

UdpSourceTag::UdpSourceTag(const QString& talker, quint16 number)
    : sfi(talker + QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0')))
{}

QString UdpSourceTag::getBuffer() const
{
    return QStringLiteral("s:") + sfi;
}
