// One text datagram: its tagged lines in order, and whether it was received intact.
#pragma once

#include "udpmulticastsinglemsg.h"

#include <QByteArray>
#include <QList>
#include <QString>

class NmeaMessage;

// Lives in the thread that builds or parses it (the main thread) and is handed on by
// pointer. Owns its lines; their sentences are the receiver's to keep or to delete with
// deleteNmeaMessages() before the group goes.
class UdpMulticastGroupMsg
{
public:
    UdpMulticastGroupMsg() = default;
    ~UdpMulticastGroupMsg();
    UdpMulticastGroupMsg(const UdpMulticastGroupMsg&) = delete;
    UdpMulticastGroupMsg& operator=(const UdpMulticastGroupMsg&) = delete;

    // Takes ownership of the line.
    void append(UdpMulticastSingleMsg* line);
    const QList<UdpMulticastSingleMsg*>& getMsgsList() const { return msgsList; }
    qsizetype size() const { return msgsList.size(); }

    bool isValid() const { return bValid; }
    void setValid(bool valid) { bValid = valid; }

    // The lines' sentences in line order, lines without one left out.
    QList<NmeaMessage*> getNmeaMessages() const;
    // Deletes every line's sentence and clears the lines' pointers to them.
    void deleteNmeaMessages();

    // All lines, one after the other.
    QString getBuffer() const;
    // The whole datagram: header and all lines.
    QByteArray getCompletMsgArray() const;

private:
    QList<UdpMulticastSingleMsg*> msgsList;
    bool bValid = true;
};
