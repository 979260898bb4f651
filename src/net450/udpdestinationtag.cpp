/*
 * Holds an SFI and renders it as "d:" followed by the SFI, so "II0001" gives "d:II0001".
 */
#include "udpdestinationtag.h"

UdpDestinationTag::UdpDestinationTag(const QString& sfiText) : sfi(sfiText) {}

UdpDestinationTag::UdpDestinationTag(const QString& talker, quint16 number)
    : sfi(talker + QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0')))
{}

QString UdpDestinationTag::getBuffer() const
{
    return QStringLiteral("d:") + sfi;
}
