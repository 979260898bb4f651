/*
 * Formats the counter as "n:" and at least three zero-padded digits, so 7 gives "n:007".
 */
#include "udpcountertag.h"

QString UdpCounterTag::getBuffer() const
{
    return QStringLiteral("n:%1").arg(counter, 3, 10, QLatin1Char('0'));
}
