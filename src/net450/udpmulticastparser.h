// Reads received text datagrams (the text after the "UdPbC" header) into tagged lines and
// their sentences; malformed datagrams and lines are counted through the process-wide
// error counter and come back marked, never dropped.
#pragma once

#include "udperrorcounter.h"
#include "udpmulticastgroupmsg.h"
#include "udpmulticastsinglemsg.h"

#include <QObject>
#include <QString>
#include <QStringView>

// Lives in the main thread, where the multicast socket reads; the parse functions keep no
// state of their own and report through getErrorCounter(), which must be created there first.
class UdpMulticastParser : public QObject
{
    Q_OBJECT
public:
    explicit UdpMulticastParser(QObject* parent = nullptr) : QObject(parent) {}

    // The process-wide reporter of error types 71, 72, 73 and 75 (no parent; lives until exit).
    static UdpErrorCounter* getErrorCounter();

    // A datagram text this long or longer cannot be reassembled by a receiver.
    static constexpr qsizetype MaxDatagramText = 1455;

    // A new group (the caller owns it and the sentences in it) with one line per "\r\n"-ended
    // line of the text; bValid is false when the text is too long, any line failed or text
    // is left over after the last complete line.
    static UdpMulticastGroupMsg* parseUdpAsciMsg(const QString& text);
    // Parses one line, ending "\r\n" included, into `line`; true when the tags are well
    // formed and the sentence decoded without error.
    static bool parseOneMsg(QStringView text, UdpMulticastSingleMsg* line);

    // Each reads one parameter out of the tag text (up to its "*", when it has one) into
    // `line`: 0 found and well formed, 1 absent (group and destination are optional),
    // negative on error: -1 missing (source, counter), -2 malformed.
    static int getGroupTag(QStringView tagText, UdpMulticastSingleMsg* line);
    static int getSourceTag(QStringView tagText, UdpMulticastSingleMsg* line);
    static int getMsgIndexTag(QStringView tagText, UdpMulticastSingleMsg* line);
    static int getDestinationTag(QStringView tagText, UdpMulticastSingleMsg* line);
};
