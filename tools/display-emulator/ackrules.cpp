/*
 * Decides which received sentences or groups a display must acknowledge, and builds the
 * acknowledgement. fullType gives each sentence a key, with configuration commands keyed by type
 * plus command number. ackFor checks each member's key against the fixed list and joins the keys
 * for the group. ackSentence then turns that result into an IDM sentence.
 */
#include "ackrules.h"

#include "msgcommands.h"
#include "msgicm.h"
#include "msgidm.h"

QString AckRules::fullType(const NmeaMessage& sentence)
{
    // An ICM with command 5 gives "ICM5", and an IDM with command 11 gives "IDM11".
    if (const auto* icm = dynamic_cast<const MsgICM*>(&sentence))
        return sentence.messageType() + QString::number(icm->commandID);
    if (const auto* idm = dynamic_cast<const MsgIDM*>(&sentence))
        return sentence.messageType() + QString::number(idm->commandID);
    return sentence.messageType();
}

QString AckRules::groupFullType(const QList<const NmeaMessage*>& sentences)
{
    QString out;
    // Keys are joined without a separator: an ICM 5 followed by an ALRS gives "ICM5ALRS".
    for (const NmeaMessage* s : sentences)
        out += fullType(*s);
    return out;
}

const QStringList& AckRules::ackRequiredTypes()
{
    static const QStringList types = {
        QStringLiteral("ICM5"),  QStringLiteral("ICM6"),  QStringLiteral("ICM7"),  QStringLiteral("ICM8"),
        QStringLiteral("ICM9"),  QStringLiteral("ICM10"), QStringLiteral("ICM11"), QStringLiteral("ICM12"),
        QStringLiteral("ICM13"), QStringLiteral("ICM14"), QStringLiteral("ICM15"), QStringLiteral("ICM16"),
        QStringLiteral("ICM18"), QStringLiteral("ICM21"), QStringLiteral("ICM24"), QStringLiteral("ICM25"),
        QStringLiteral("ICM27"), QStringLiteral("ICM28"), QStringLiteral("IDM11"), QStringLiteral("ICM33"),
        QStringLiteral("ICM39"), QStringLiteral("ALRS"),  QStringLiteral("DDC"),
    };
    return types;
}

bool AckRules::needsAck(const QString& fullType)
{
    // Exact match only, so a joined group key never matches; ackFor therefore tests each member
    // alone.
    return ackRequiredTypes().contains(fullType);
}

bool AckRules::isForDisplay(const QString& source, const QString& destination, const QString& displaySfi,
                            const QString& unitSfi)
{
    // A non-empty destination decides alone: a datagram from the unit addressed to another display
    // is not for this one.
    if (!destination.isEmpty())
        return destination == displaySfi;
    return source == unitSfi;
}

AckRules::Ack AckRules::ackFor(const QList<const NmeaMessage*>& sentences)
{
    Ack ack;
    if (sentences.isEmpty())
        return ack;
    ack.group = sentences.size() > 1;
    for (const NmeaMessage* s : sentences)
        ack.needed = ack.needed || needsAck(fullType(*s));
    ack.fullType = groupFullType(sentences);
    return ack;
}

MsgIDM* AckRules::ackSentence(const Ack& ack)
{
    return new MsgIDM(MsgAck, {ack.group ? QStringLiteral("1") : QStringLiteral("0"), ack.fullType});
}
