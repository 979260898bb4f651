/*
 * Holds one line's tags and rebuilds its text: getTagBuffer joins the present parameters in group,
 * source, destination, counter order, appendBuffer wraps them in backslashes with a CRC8 checksum
 * after "*" and adds the sentence text when there is one, and getCompletMsgArray puts the
 * multicast header in front. Tags sit in unique_ptrs, so the setters replace and delete.
 */
#include "udpmulticastsinglemsg.h"

#include "crc8.h"
#include "nmeamessage.h"
#include "udpmulticastcreator.h"

UdpMulticastSingleMsg::UdpMulticastSingleMsg(NmeaMessage* message, UdpSourceTag* source, quint16 counter,
                                             UdpDestinationTag* destination, UdpGroupTag* group)
    : udpSourceTag(source), udpDestinationTag(destination), udpCounterTag(counter), udpGroupTag(group),
      nmeaMessage(message)
{}

// Deletes the owned tags; the sentence pointer is left alone.
UdpMulticastSingleMsg::~UdpMulticastSingleMsg() = default;

void UdpMulticastSingleMsg::setUdpSourceTag(UdpSourceTag* tag)
{
    udpSourceTag.reset(tag);
}

void UdpMulticastSingleMsg::setUdpDestinationTag(UdpDestinationTag* tag)
{
    udpDestinationTag.reset(tag);
}

void UdpMulticastSingleMsg::setUdpGroupTag(UdpGroupTag* tag)
{
    udpGroupTag.reset(tag);
}

QString UdpMulticastSingleMsg::getSourceSfi() const
{
    return udpSourceTag ? udpSourceTag->getTag() : QString();
}

QString UdpMulticastSingleMsg::getDestinationSfi() const
{
    return udpDestinationTag ? udpDestinationTag->getTag() : QString();
}

QString UdpMulticastSingleMsg::getTagBuffer() const
{
    QString tags;
    tags.reserve(40);
    const auto add = [&tags](const QString& parameter) {
        if (!tags.isEmpty())
            tags.append(QLatin1Char(','));
        tags.append(parameter);
    };
    if (udpGroupTag)
        add(udpGroupTag->getBuffer());
    if (udpSourceTag)
        add(udpSourceTag->getBuffer());
    if (udpDestinationTag)
        add(udpDestinationTag->getBuffer());
    // The counter is always written, even on a line that never had one set.
    add(udpCounterTag.getBuffer());
    return tags;
}

void UdpMulticastSingleMsg::appendBuffer(QString& out) const
{
    const QString tags = getTagBuffer();
    out.append(QLatin1Char('\\'));
    out.append(tags);
    out.append(QLatin1Char('*'));
    // The checksum covers the joined parameters only, not the backslashes or the "*".
    out.append(CRC8::calculateChecksum(tags));
    out.append(QLatin1Char('\\'));
    if (nmeaMessage)
        out.append(nmeaMessage->getMsgBuffer());
}

QString UdpMulticastSingleMsg::getBuffer() const
{
    QString line;
    line.reserve(128);
    appendBuffer(line);
    return line;
}

QByteArray UdpMulticastSingleMsg::getCompletMsgArray() const
{
    // toLatin1 turns any character outside Latin-1 into "?".
    return UdpMulticastCreator::getMulticastPrefixHeader() + getBuffer().toLatin1();
}
