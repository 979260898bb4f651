// Builds the text datagrams the unit sends: one tagged line per sentence, stamped with the
// unit's own SFI and the process-wide line counter, grouped lines under one group identifier.
#pragma once

#include "udpmulticastgroupmsg.h"
#include "udpmulticastsinglemsg.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class NmeaMessage;

// Static; the two counters are atomic, so lines may be built from any thread (the output
// cycle and the network facade both run in the main thread).
class UdpMulticastCreator
{
public:
    // "UdPbC" and one zero byte.
    static const QByteArray& getMulticastPrefixHeader();
    // The unit's own SFI (its local identifier, such as "VD0001"), as the given source tells
    // it at the moment a line is built; empty until one is given. Given once, before any line
    // is built (the program at its wiring, a tool or test at its start).
    static QString getSourceSFI();
    static void setSourceSfiSource(std::function<QString()> source);
    // A fixed identifier.
    static void setSourceSFI(const QString& sfi);

    // A line for the sentence (not owned) with the unit's source tag and the next line
    // counter. The tags given become the line's; null leaves the parameter out.
    static UdpMulticastSingleMsg* createSingleMsg(NmeaMessage* message);
    static UdpMulticastSingleMsg* createSingleMsg(NmeaMessage* message, UdpDestinationTag* destination);
    static UdpMulticastSingleMsg* createSingleMsg(NmeaMessage* message, UdpGroupTag* group);
    static UdpMulticastSingleMsg* createSingleMsg(NmeaMessage* message, UdpGroupTag* group,
                                                  UdpDestinationTag* destination);

    // One datagram with a line per sentence in list order, numbered 1..n of n under one
    // group identifier. An empty list gives an empty datagram and uses no identifier.
    static UdpMulticastGroupMsg* createGroupMessageNoDest(const QList<NmeaMessage*>& messages);
    static UdpMulticastGroupMsg* createGroupMessage(const QList<NmeaMessage*>& messages);
    // The same, every line addressed to the destination's SFI with a copy of its own. Takes
    // ownership of the destination tag; null gives unaddressed lines.
    static UdpMulticastGroupMsg* createGroupMessage(const QList<NmeaMessage*>& messages,
                                                    UdpDestinationTag* destination);

    // 0..999, then 0 again.
    static void increaseMsgCounter();
    // 1..99, then 1 again.
    static void increaseGropIdCounter();
    static quint16 getMsgCounter();
    static quint16 getGroupIdCounter();
    // Back to the start values (line counter 0, group identifier 1).
    static void resetCounters();

    static constexpr quint16 MsgCounterLimit = 1000;
    static constexpr quint16 GroupIdLimit = 99;
};
