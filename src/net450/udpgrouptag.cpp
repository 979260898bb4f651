#include "udpgrouptag.h"

QString UdpGroupTag::getBuffer() const
{
    return QStringLiteral("g:%1-%2-%3").arg(groupIndex).arg(groupTotal).arg(groupID);
}
