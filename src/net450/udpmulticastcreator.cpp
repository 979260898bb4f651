/*
 * Holds two process-wide atomic counters, the line counter and the next group identifier, and the
 * function that supplies the unit's SFI. Every createSingleMsg overload funnels into the
 * four-argument one, which takes the next counter value and stamps a fresh source tag. buildGroup
 * hands each sentence to it with a group tag and, when given, a copy of the destination. The
 * getters read the counters without advancing them, so getMsgCounter() is the value the next line
 * will carry.
 */
#include "udpmulticastcreator.h"

#include <atomic>

namespace {
std::atomic<quint16> udpMsgCounter{0};
std::atomic<quint16> nextUdpGroupId{1};

std::function<QString()>& sourceSfi()
{
    // A function-local static, so it is constructed on first use whatever the order of static
    // initialization.
    static std::function<QString()> source;
    return source;
}

quint16 followingCounter(quint16 value)
{
    // 999 is followed by 0, because 999 + 1 reaches the limit of 1000.
    return value + 1 >= UdpMulticastCreator::MsgCounterLimit ? 0 : static_cast<quint16>(value + 1);
}

quint16 followingGroupId(quint16 value)
{
    // 99 is followed by 1, and advancing never yields identifier 0.
    return value >= UdpMulticastCreator::GroupIdLimit ? 1 : static_cast<quint16>(value + 1);
}

// Returns the current value and advances it in one step, so that two lines never share a value.
template <typename Next> quint16 takeAndAdvance(std::atomic<quint16>& counter, Next next)
{
    quint16 current = counter.load();
    // On failure compare_exchange_weak loads the value now held into current, so next() is
    // recomputed from it and the loop retries until no other thread changed the counter in
    // between.
    while (!counter.compare_exchange_weak(current, next(current))) {
    }
    return current;
}

UdpMulticastGroupMsg* buildGroup(const QList<NmeaMessage*>& messages, const UdpDestinationTag* destination)
{
    auto* group = new UdpMulticastGroupMsg;
    if (messages.isEmpty())
        return group;
    const quint16 id = takeAndAdvance(nextUdpGroupId, followingGroupId);
    // A datagram holds far fewer lines than 16 bits can count; the numbers saturate all the
    // same, and every sentence still gets its line, so that the group accounts for all of them.
    const auto total = static_cast<quint16>(qMin<qsizetype>(messages.size(), 0xFFFF));
    // With three sentences and identifier 7 the tags are 1-3-7, 2-3-7 and 3-3-7; each line also
    // consumes one line counter value.
    quint16 index = 0;
    for (NmeaMessage* message : messages) {
        if (index < total)
            ++index;
        auto* tag = new UdpGroupTag(index, total, id);
        // Every line gets its own copy of the destination, since each line takes over the tags it
        // is given.
        group->append(destination ? UdpMulticastCreator::createSingleMsg(message, tag,
                                                                         new UdpDestinationTag(*destination))
                                  : UdpMulticastCreator::createSingleMsg(message, tag));
    }
    return group;
}
} // namespace

const QByteArray& UdpMulticastCreator::getMulticastPrefixHeader()
{
    static const QByteArray header("UdPbC\0", 6);
    return header;
}

QString UdpMulticastCreator::getSourceSFI()
{
    const std::function<QString()>& source = sourceSfi();
    return source ? source() : QString();
}

void UdpMulticastCreator::setSourceSfiSource(std::function<QString()> source)
{
    sourceSfi() = std::move(source);
}

void UdpMulticastCreator::setSourceSFI(const QString& sfi)
{
    setSourceSfiSource([sfi] { return sfi; });
}

UdpMulticastSingleMsg* UdpMulticastCreator::createSingleMsg(NmeaMessage* message)
{
    return createSingleMsg(message, static_cast<UdpGroupTag*>(nullptr), nullptr);
}

UdpMulticastSingleMsg* UdpMulticastCreator::createSingleMsg(NmeaMessage* message,
                                                            UdpDestinationTag* destination)
{
    return createSingleMsg(message, nullptr, destination);
}

UdpMulticastSingleMsg* UdpMulticastCreator::createSingleMsg(NmeaMessage* message, UdpGroupTag* group)
{
    return createSingleMsg(message, group, nullptr);
}

UdpMulticastSingleMsg* UdpMulticastCreator::createSingleMsg(NmeaMessage* message, UdpGroupTag* group,
                                                            UdpDestinationTag* destination)
{
    const quint16 counter = takeAndAdvance(udpMsgCounter, followingCounter);
    // The SFI is asked for anew on each line, so a changed source shows in the next line built.
    return new UdpMulticastSingleMsg(message, new UdpSourceTag(getSourceSFI()), counter, destination, group);
}

UdpMulticastGroupMsg* UdpMulticastCreator::createGroupMessageNoDest(const QList<NmeaMessage*>& messages)
{
    return buildGroup(messages, nullptr);
}

UdpMulticastGroupMsg* UdpMulticastCreator::createGroupMessage(const QList<NmeaMessage*>& messages)
{
    return buildGroup(messages, nullptr);
}

UdpMulticastGroupMsg* UdpMulticastCreator::createGroupMessage(const QList<NmeaMessage*>& messages,
                                                              UdpDestinationTag* destination)
{
    UdpMulticastGroupMsg* group = buildGroup(messages, destination);
    // The lines hold copies, so the given tag is no longer needed; deleting null does nothing.
    delete destination;
    return group;
}

void UdpMulticastCreator::increaseMsgCounter()
{
    takeAndAdvance(udpMsgCounter, followingCounter);
}

void UdpMulticastCreator::increaseGropIdCounter()
{
    takeAndAdvance(nextUdpGroupId, followingGroupId);
}

quint16 UdpMulticastCreator::getMsgCounter()
{
    return udpMsgCounter.load();
}

quint16 UdpMulticastCreator::getGroupIdCounter()
{
    return nextUdpGroupId.load();
}

void UdpMulticastCreator::resetCounters()
{
    udpMsgCounter.store(0);
    nextUdpGroupId.store(1);
}
