/*
 * Maps group names to their positions in one table, and positions to a multicast address and port.
 * The table is a function-local static, built once on the first call.
 */
#include "multicastgroups.h"

namespace MulticastGroups {

const QStringList& names()
{
    static const QStringList table{QStringLiteral("MISC"), QStringLiteral("TGTD"), QStringLiteral("SATD"),
                                   QStringLiteral("NAVD"), QStringLiteral("VDRD"), QStringLiteral("RCOM"),
                                   QStringLiteral("TIME"), QStringLiteral("PROP")};
    return table;
}

int count()
{
    return static_cast<int>(names().size());
}

int indexOf(const QString& name)
{
    return static_cast<int>(names().indexOf(name));
}

bool isName(const QString& name)
{
    return indexOf(name) >= 0;
}

namespace {
int inTable(int index)
{
    return index < 0 || index >= count() ? DefaultIndex : index;
}
} // namespace

QString address(int index)
{
    return QStringLiteral("239.192.0.%1").arg(inTable(index) + 1);
}

quint16 port(int index)
{
    return static_cast<quint16>(FirstPort + inTable(index));
}

} // namespace MulticastGroups
