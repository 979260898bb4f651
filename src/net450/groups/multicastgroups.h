// The IEC 61162-450 transmission groups: name, index (the position in the table), group
// address and port. The transport joins one of them; the setup checks and stores its name.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace MulticastGroups {

constexpr int DefaultIndex = 3; // "NAVD"
constexpr quint16 FirstPort = 60001;

// "MISC", "TGTD", "SATD", "NAVD", "VDRD", "RCOM", "TIME", "PROP".
const QStringList& names();
int count();
// -1 for a name that is not in the table.
int indexOf(const QString& name);
bool isName(const QString& name);
// "239.192.0." + (index + 1) and 60001 + index; an index outside the table gives NAVD's.
QString address(int index);
quint16 port(int index);

} // namespace MulticastGroups
