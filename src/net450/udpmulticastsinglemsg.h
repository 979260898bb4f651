// One tagged line of a text datagram: the tag parameters (source, destination, counter,
// group) around one sentence, and the line's parse outcome when it was received.
#pragma once

#include "udpcountertag.h"
#include "udpdestinationtag.h"
#include "udpgrouptag.h"
#include "udpmsgstatus.h"
#include "udpsourcetag.h"

#include <QByteArray>
#include <QString>
#include <memory>

class NmeaMessage;

// Lives in the thread that builds or parses it (the main thread) and is handed on by
// pointer. Owns its tags; the sentence is not owned: whoever creates or receives the line
// disposes of it (see UdpMulticastGroupMsg::deleteNmeaMessages).
class UdpMulticastSingleMsg
{
public:
    UdpMulticastSingleMsg() = default;
    // Takes ownership of the tags (destination and group may be null), not of the sentence.
    UdpMulticastSingleMsg(NmeaMessage* message, UdpSourceTag* source, quint16 counter,
                          UdpDestinationTag* destination = nullptr, UdpGroupTag* group = nullptr);
    ~UdpMulticastSingleMsg();
    UdpMulticastSingleMsg(const UdpMulticastSingleMsg&) = delete;
    UdpMulticastSingleMsg& operator=(const UdpMulticastSingleMsg&) = delete;

    // Null on a received line whose tags did not parse that far.
    UdpSourceTag* getUdpSourceTag() const { return udpSourceTag.get(); }
    UdpDestinationTag* getUdpDestinationTag() const { return udpDestinationTag.get(); }
    const UdpCounterTag& getUdpCounterTag() const { return udpCounterTag; }
    UdpGroupTag* getUdpGroupTag() const { return udpGroupTag.get(); }
    // The setters take ownership and delete the tag held before.
    void setUdpSourceTag(UdpSourceTag* tag);
    void setUdpDestinationTag(UdpDestinationTag* tag);
    void setUdpCounterTag(const UdpCounterTag& tag) { udpCounterTag = tag; }
    void setUdpGroupTag(UdpGroupTag* tag);

    // The SFIs as text; empty when the line has no such tag.
    QString getSourceSfi() const;
    QString getDestinationSfi() const;

    NmeaMessage* getNmeaMessage() const { return nmeaMessage; }
    void setNmeaMessage(NmeaMessage* message) { nmeaMessage = message; }

    UdpMsgStatus getMsgStatus() const { return msgStatus; }
    void setMsgStatus(UdpMsgStatus status) { msgStatus = status; }

    // Tag parameters as written: group, source, destination, counter, the absent ones left out.
    QString getTagBuffer() const;
    // "\" tag parameters "*" tag checksum "\" sentence text.
    QString getBuffer() const;
    void appendBuffer(QString& out) const;
    // The datagram of this one line: header and line.
    QByteArray getCompletMsgArray() const;

private:
    std::unique_ptr<UdpSourceTag> udpSourceTag;
    std::unique_ptr<UdpDestinationTag> udpDestinationTag;
    UdpCounterTag udpCounterTag;
    std::unique_ptr<UdpGroupTag> udpGroupTag;
    NmeaMessage* nmeaMessage = nullptr;
    UdpMsgStatus msgStatus = UDP_MSG_OK;
};
