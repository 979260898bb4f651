/*
 * Owns queued NMEA messages, held singly or in groups and keyed by full type. The full type is the
 * message type, followed by the command ID for ICM and IDM messages; a group's key joins its
 * members' full types. Adding a message or group whose full type is already queued replaces the
 * queued one and deletes it. Removing, clearing and the destructor delete as well, so the messages
 * handed in are owned here.
 */
#include "msgssendingstack.h"

#include "msgicm.h"
#include "msgidm.h"
#include "nmeamessage.h"

msgsSendingStack::~msgsSendingStack()
{
    clear();
}

QString msgsSendingStack::getFullType(const NmeaMessage* message)
{
    if (!message)
        return QString();
    // For example, a MsgICM whose commandID is 7 gives its message type followed by "7".
    if (const auto* icm = dynamic_cast<const MsgICM*>(message))
        return message->messageType() + QString::number(icm->commandID);
    if (const auto* idm = dynamic_cast<const MsgIDM*>(message))
        return message->messageType() + QString::number(idm->commandID);
    return message->messageType();
}

QString msgsSendingStack::getListFullType(const QList<NmeaMessage*>& messages)
{
    // Joined with no separator.
    return getListFullTypes(messages).join(QString());
}

QStringList msgsSendingStack::getListFullTypes(const QList<NmeaMessage*>& messages)
{
    QStringList types;
    types.reserve(messages.size());
    for (const NmeaMessage* message : messages)
        types.append(getFullType(message));
    return types;
}

void msgsSendingStack::addSingleTostack(NmeaMessage* message)
{
    if (!message)
        return;
    const QString type = getFullType(message);
    for (NmeaMessage*& stacked : singleMsgList) {
        if (getFullType(stacked) == type) {
            // Re-adding the very same pointer must not delete it.
            if (stacked != message)
                delete stacked;
            stacked = message;
            return;
        }
    }
    singleMsgList.append(message);
}

void msgsSendingStack::addGroupTostack(const QList<NmeaMessage*>& messages)
{
    if (messages.isEmpty())
        return;
    const QString type = getListFullType(messages);
    for (QList<NmeaMessage*>& stacked : groupMsgList) {
        if (getListFullType(stacked) == type) {
            // Members that also appear in the new group are kept, so the new group is never left
            // holding deleted pointers.
            deleteAll(stacked, messages);
            stacked = messages;
            return;
        }
    }
    groupMsgList.append(messages);
}

bool msgsSendingStack::removeSingle(const QString& fullType)
{
    for (int i = 0; i < singleMsgList.size(); ++i) {
        if (getFullType(singleMsgList.at(i)) == fullType) {
            delete singleMsgList.takeAt(i);
            return true;
        }
    }
    return false;
}

int msgsSendingStack::indexOfGroup(const QString& groupFullType) const
{
    // Searches from the end, so the last matching group is the one returned.
    for (int i = groupMsgList.size() - 1; i >= 0; --i) {
        if (getListFullType(groupMsgList.at(i)) == groupFullType)
            return i;
    }
    return -1;
}

void msgsSendingStack::removeGroupsIf(const std::function<bool(const QList<NmeaMessage*>&)>& test)
{
    // Backwards, so takeAt() never shifts a group that has not been tested yet.
    for (int i = groupMsgList.size() - 1; i >= 0; --i) {
        if (test(groupMsgList.at(i)))
            deleteAll(groupMsgList.takeAt(i));
    }
}

void msgsSendingStack::clear()
{
    qDeleteAll(singleMsgList);
    singleMsgList.clear();
    for (const QList<NmeaMessage*>& group : groupMsgList)
        deleteAll(group);
    groupMsgList.clear();
}

void msgsSendingStack::deleteAll(const QList<NmeaMessage*>& messages, const QList<NmeaMessage*>& keep)
{
    // Deletes every member not found in keep; the lookup is linear for each message.
    for (NmeaMessage* message : messages) {
        if (!keep.contains(message))
            delete message;
    }
}
