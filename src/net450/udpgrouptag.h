// The "g:" tag parameter: which sentence of how many in one group, and the group's identifier.
#pragma once

#include <QString>
#include <QtGlobal>

// Plain value; used from whichever thread builds or parses the line.
class UdpGroupTag
{
public:
    UdpGroupTag(quint16 index, quint16 total, quint16 id) : groupIndex(index), groupTotal(total), groupID(id)
    {}

    quint16 getGroupIndex() const { return groupIndex; }
    quint16 getGroupTotal() const { return groupTotal; }
    quint16 getGroupID() const { return groupID; }
    // "g:" and the three numbers joined by "-", without leading zeros.
    QString getBuffer() const;

    quint16 groupIndex;
    quint16 groupTotal;
    quint16 groupID;
};
