/*
 * Holds a datagram's lines in order and owns them: the destructor deletes every line, and append()
 * drops null lines. The text form joins each line's own text, and the byte form puts the creator's
 * header in front and encodes as Latin-1.
 */
#include "udpmulticastgroupmsg.h"

#include "nmeamessage.h"
#include "udpmulticastcreator.h"

#include <QSet>

UdpMulticastGroupMsg::~UdpMulticastGroupMsg()
{
    qDeleteAll(msgsList);
}

void UdpMulticastGroupMsg::append(UdpMulticastSingleMsg* line)
{
    if (line)
        msgsList.append(line);
}

QList<NmeaMessage*> UdpMulticastGroupMsg::getNmeaMessages() const
{
    QList<NmeaMessage*> messages;
    messages.reserve(msgsList.size());
    for (const UdpMulticastSingleMsg* line : msgsList) {
        // A sentence placed on two lines appears twice in the result.
        if (line->getNmeaMessage())
            messages.append(line->getNmeaMessage());
    }
    return messages;
}

void UdpMulticastGroupMsg::deleteNmeaMessages()
{
    // A sender may have put one sentence on two lines; it must still be deleted once.
    QSet<NmeaMessage*> deleted;
    for (UdpMulticastSingleMsg* line : msgsList) {
        NmeaMessage* message = line->getNmeaMessage();
        // The pointer is cleared before the delete, so no line is left pointing at freed memory.
        line->setNmeaMessage(nullptr);
        if (message && !deleted.contains(message)) {
            deleted.insert(message);
            delete message;
        }
    }
}

QString UdpMulticastGroupMsg::getBuffer() const
{
    QString text;
    // An estimate of 128 characters a line, only to spare reallocations.
    text.reserve(msgsList.size() * 128);
    for (const UdpMulticastSingleMsg* line : msgsList)
        line->appendBuffer(text);
    return text;
}

QByteArray UdpMulticastGroupMsg::getCompletMsgArray() const
{
    return UdpMulticastCreator::getMulticastPrefixHeader() + getBuffer().toLatin1();
}
