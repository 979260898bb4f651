// Who is paired with the unit, and which of the sentences that need an acknowledgement each
// paired display has acknowledged. The delivery facade keeps one of these.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Lives in the main thread, as a member of the delivery facade.
class MsgsAckedStatus
{
public:
    // After this long an unacknowledged sentence counts as acknowledged by everybody.
    static constexpr quint64 expiryTime = 5000;
    // Seconds of silence after which a paired display is dropped.
    static constexpr int DisconnectLimit = 60;
    // A hostile or faulty network must not grow the table without bound. When it is full a
    // new display takes the place of the one silent longest, if that one has been silent for
    // more than SilentForReplacement seconds; otherwise it is refused.
    static constexpr int MaxPairedDevices = 32;
    static constexpr int SilentForReplacement = 10;

    // Registers a full type that needs an acknowledgement; a type already known is ignored.
    void addAckRequiredType(const QString& type);
    bool isAckRequired(const QString& type) const { return ackRequiredMsgTypes.contains(type); }
    QStringList getAckRequiredTypes() const { return ackRequiredMsgTypes; }

    // Pairs a display. An SFI already paired keeps its first MAC address (the caller refuses
    // a different one). False when the SFI is new, the table is full and nobody in it has been
    // silent long enough to give way.
    bool addPairedDevice(const QString& sfi, const QString& mac);
    void removePairedDevice(const QString& sfi);
    void removeAllPairedDevices();
    // Adds n seconds of silence to every display and drops those silent for too long.
    void increaseDisconnectCounters(int n);
    void resetDisconnectCounter(const QString& sfi);
    bool isPaired(const QString& sfi, const QString& mac) const;
    bool isDevicePaired(const QString& sfi) const { return pairedDevices.contains(sfi); }
    QStringList getPairedDevices() const { return pairedDevices; }
    QString getPairedMAC(const QString& sfi) const;
    // -1 for a display that is not paired.
    int getDisconnectCounter(const QString& sfi) const;

    // A sentence of this type has just been sent: nobody has acknowledged it yet.
    void resetMsgAcked(const QString& type);
    // Unknown types and displays that are not paired are ignored.
    void ackMsg(const QString& type, const QString& sfi);
    void ackMsgList(const QStringList& types, const QString& sfi);
    // Acknowledged by every paired display; a type that needs no acknowledgement always is.
    bool getMessageAcked(const QString& type) const;
    bool getMessageAckedBy(const QString& type, const QString& sfi) const;
    // Position of the type among the ack-required types; -1 when it is not one.
    int getTypeNumber(const QString& type) const { return ackRequiredMsgTypes.indexOf(type); }
    // More than expiryTime has passed since the type was sent unacknowledged.
    bool isExpired(int number) const;

private:
    QStringList ackRequiredMsgTypes;
    QStringList pairedDevices;
    QStringList pairedMACaddresses;
    QList<int> pairedDevDisconnectCounter;
    QList<bool> msgAckedStatus;
    QList<quint64> msgUnackedTime;
    QList<QList<bool>> msgAckedData;
};
