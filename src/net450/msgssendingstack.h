// Sentences and sentence groups sent by the unit that wait for the displays'
// acknowledgement; the facade re-sends them from here until they are acknowledged or expire.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class NmeaMessage;

// Lives in the main thread, as a member of the delivery facade. Owns every sentence in it.
class msgsSendingStack
{
public:
    msgsSendingStack() = default;
    msgsSendingStack(const msgsSendingStack&) = delete;
    msgsSendingStack& operator=(const msgsSendingStack&) = delete;
    ~msgsSendingStack();

    // "ICM" and "IDM" sentences are told apart by their command: "ICM25", "IDM11"; every
    // other sentence by its type alone ("ALRS").
    static QString getFullType(const NmeaMessage* message);
    // The members' full types, concatenated in order.
    static QString getListFullType(const QList<NmeaMessage*>& messages);
    static QStringList getListFullTypes(const QList<NmeaMessage*>& messages);

    // Takes the sentence. One entry per full type: a stacked sentence of the same full type
    // is deleted and the new one takes its place.
    void addSingleTostack(NmeaMessage* message);
    // Takes the sentences; one entry per group full type, as for single sentences.
    void addGroupTostack(const QList<NmeaMessage*>& messages);

    // Deletes the stacked sentence of that full type; false when there is none.
    bool removeSingle(const QString& fullType);
    // The stacked group with that group full type (the last one if several); -1 when none.
    int indexOfGroup(const QString& groupFullType) const;
    // Deletes every stacked group for which the test holds.
    void removeGroupsIf(const std::function<bool(const QList<NmeaMessage*>&)>& test);
    void clear();

    const QList<NmeaMessage*>& getSingleMsgList() const { return singleMsgList; }
    const QList<QList<NmeaMessage*>>& getGroupMsgList() const { return groupMsgList; }

private:
    static void deleteAll(const QList<NmeaMessage*>& messages, const QList<NmeaMessage*>& keep = {});

    QList<NmeaMessage*> singleMsgList;
    QList<QList<NmeaMessage*>> groupMsgList;
};
