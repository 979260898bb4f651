// Which sentences a display acknowledges and how: the full type of a sentence or a group,
// the types that need an acknowledgement, and the acknowledgement sentence itself.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class MsgIDM;
class NmeaMessage;

// Stateless; used on the main thread.
class AckRules
{
public:
    // What to acknowledge for one received datagram.
    struct Ack
    {
        bool needed = false;
        bool group = false; // more than one sentence: the concatenated full types
        QString fullType;
    };

    // Configuration sentences carry their command number in the type ("ICM5", "IDM11");
    // every other sentence is known by its type alone ("ALRS").
    static QString fullType(const NmeaMessage& sentence);
    static QString groupFullType(const QList<const NmeaMessage*>& sentences);
    static const QStringList& ackRequiredTypes();
    static bool needsAck(const QString& fullType);

    // A datagram is for this display when its first line is addressed to it, or is
    // unaddressed and comes from the unit (the unit sends its setup records that way).
    static bool isForDisplay(const QString& source, const QString& destination, const QString& displaySfi,
                             const QString& unitSfi);

    // One sentence: acknowledged alone when its type needs it. Several: acknowledged once,
    // as a group, when any member needs it.
    static Ack ackFor(const QList<const NmeaMessage*>& sentences);

    // IDM 0 with "1" for a group or "0" for a single sentence, then the full type.
    static MsgIDM* ackSentence(const Ack& ack);
};
