/*
 * Keeps parallel lists. Each paired display has its SFI, its MAC, its seconds of silence and a row
 * of acknowledgement flags with one column per ack-required type; each type has an overall flag
 * and a send time. Every method that adds or removes a display or type updates all the lists at
 * the same index, so one position means the same display or type everywhere. resetMsgAcked()
 * clears a type's column when the type is sent. ackMsg() sets one cell and raises the overall flag
 * once the whole column is true.
 */
#include "msgsackedstatus.h"

#include "clock.h"

void MsgsAckedStatus::addAckRequiredType(const QString& type)
{
    if (ackRequiredMsgTypes.contains(type))
        return;
    ackRequiredMsgTypes.append(type);
    // A new type starts out acknowledged by everybody, so nothing waits on it before
    // resetMsgAcked(); each existing row gets a column for it.
    msgAckedStatus.append(true);
    msgUnackedTime.append(0);
    for (QList<bool>& row : msgAckedData)
        row.append(true);
}

bool MsgsAckedStatus::addPairedDevice(const QString& sfi, const QString& mac)
{
    if (pairedDevices.contains(sfi))
        return true;
    if (pairedDevices.size() >= MaxPairedDevices) {
        // Finds the display silent longest among those past SilentForReplacement. The comparison
        // is strict, so on a tie the earlier display wins: counters 5, 12, 12 pick index 1.
        int silentLongest = -1;
        for (int device = 0; device < pairedDevices.size(); ++device) {
            const int silence = pairedDevDisconnectCounter.at(device);
            if (silence > SilentForReplacement &&
                (silentLongest < 0 || silence > pairedDevDisconnectCounter.at(silentLongest)))
                silentLongest = device;
        }
        if (silentLongest < 0)
            return false;
        removePairedDevice(pairedDevices.at(silentLongest));
    }
    pairedDevices.append(sfi);
    pairedMACaddresses.append(mac);
    pairedDevDisconnectCounter.append(0);
    // The new row is all true, so a display paired after a send is not waited on for that send.
    msgAckedData.append(QList<bool>(ackRequiredMsgTypes.size(), true));
    return true;
}

void MsgsAckedStatus::removePairedDevice(const QString& sfi)
{
    const int device = pairedDevices.indexOf(sfi);
    if (device < 0)
        return;
    pairedDevices.removeAt(device);
    pairedMACaddresses.removeAt(device);
    pairedDevDisconnectCounter.removeAt(device);
    msgAckedData.removeAt(device);
}

void MsgsAckedStatus::removeAllPairedDevices()
{
    pairedDevices.clear();
    pairedMACaddresses.clear();
    pairedDevDisconnectCounter.clear();
    msgAckedData.clear();
}

void MsgsAckedStatus::increaseDisconnectCounters(int n)
{
    for (int& counter : pairedDevDisconnectCounter)
        counter += n;
    // Walks backwards because removeAt() shifts the later indices.
    for (int device = pairedDevices.size() - 1; device >= 0; --device) {
        if (pairedDevDisconnectCounter.at(device) > DisconnectLimit)
            removePairedDevice(pairedDevices.at(device));
    }
}

void MsgsAckedStatus::resetDisconnectCounter(const QString& sfi)
{
    const int device = pairedDevices.indexOf(sfi);
    if (device >= 0)
        pairedDevDisconnectCounter[device] = 0;
}

bool MsgsAckedStatus::isPaired(const QString& sfi, const QString& mac) const
{
    const int device = pairedDevices.indexOf(sfi);
    return device >= 0 && pairedMACaddresses.at(device) == mac;
}

QString MsgsAckedStatus::getPairedMAC(const QString& sfi) const
{
    const int device = pairedDevices.indexOf(sfi);
    return device >= 0 ? pairedMACaddresses.at(device) : QString();
}

int MsgsAckedStatus::getDisconnectCounter(const QString& sfi) const
{
    const int device = pairedDevices.indexOf(sfi);
    return device >= 0 ? pairedDevDisconnectCounter.at(device) : -1;
}

void MsgsAckedStatus::resetMsgAcked(const QString& type)
{
    const int number = ackRequiredMsgTypes.indexOf(type);
    if (number < 0)
        return;
    msgAckedStatus[number] = false;
    // Records the send time that isExpired() measures from.
    msgUnackedTime[number] = static_cast<quint64>(Clock::nowMs());
    for (QList<bool>& row : msgAckedData)
        row[number] = false;
}

void MsgsAckedStatus::ackMsg(const QString& type, const QString& sfi)
{
    const int number = ackRequiredMsgTypes.indexOf(type);
    const int device = pairedDevices.indexOf(sfi);
    if (number < 0 || device < 0)
        return;
    msgAckedData[device][number] = true;
    // Any display still lacking this type leaves the overall flag false; with no rows at all, the
    // flag is set.
    for (const QList<bool>& row : msgAckedData) {
        if (!row.at(number))
            return;
    }
    msgAckedStatus[number] = true;
}

void MsgsAckedStatus::ackMsgList(const QStringList& types, const QString& sfi)
{
    for (const QString& type : types)
        ackMsg(type, sfi);
}

bool MsgsAckedStatus::getMessageAcked(const QString& type) const
{
    const int number = ackRequiredMsgTypes.indexOf(type);
    // A type that is not ack-required counts as acknowledged.
    return number < 0 || msgAckedStatus.at(number);
}

bool MsgsAckedStatus::getMessageAckedBy(const QString& type, const QString& sfi) const
{
    const int number = ackRequiredMsgTypes.indexOf(type);
    const int device = pairedDevices.indexOf(sfi);
    if (number < 0)
        return true;
    return device >= 0 && msgAckedData.at(device).at(number);
}

bool MsgsAckedStatus::isExpired(int number) const
{
    if (number < 0 || number >= msgUnackedTime.size())
        return false;
    const qint64 now = Clock::nowMs();
    const qint64 since = static_cast<qint64>(msgUnackedTime.at(number));
    // Strictly greater: sent at 1000 ms, the type is not expired at 6000 ms but is at 6001 ms.
    return now - since > static_cast<qint64>(expiryTime);
}
