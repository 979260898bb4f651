// The sentence set of one output channel: for every configurable type whether it is sent
// and whether a display may switch it, kept in channel name + "_channel_setup".
#pragma once

#include "sing_ch_sing_msg_s.h"

#include <QList>
#include <QString>

// Lives in the main thread, inside the output channel settings.
class SingleChannelSetup
{
public:
    // Reads the channel's file; without a usable one the factory set is written.
    explicit SingleChannelSetup(const QString& channelName, int baudRate = 4800);

    static QString fileNameFor(const QString& channelName);
    // What the network channel's file was called on older units.
    static constexpr const char* OldLanFileName = "UDPM_channel_setup";

    QString getChannelName() const { return channelname; }

    // The columns of the set, in set order (which is the type vocabulary's order).
    QStringList getMsgsTypes() const;
    QList<bool> getMsgsEnabled() const;
    QList<bool> getMsgsAllowed() const;
    // The same for the types a display may switch.
    QStringList getAvailableMsgsTypes() const;
    QList<bool> getAvailableMsgsEnabled() const;

    // The entry's flag; false for a type that is not in the set.
    bool isEnabled(const QString& type) const;
    bool isAllowed(const QString& type) const;

    // Each named type takes its flag whether a display may switch it or not; unknown types
    // are passed over. The file is written once afterwards. The lists pair by position; a
    // longer list's tail is ignored.
    void setMsgsEnabled(const QStringList& types, const QList<bool>& flags);
    void setMsgsEnabled(const QString& type, bool flag);

    int getChannelBaudRate() const { return channelBaudRate; }
    void setChannelBaudRate(int baud) { channelBaudRate = baud; }
    bool isAlarmOutputEnabled() const { return true; }

    // The factory set of this channel, written.
    void getDefaults();

    // The file is taken only when it lists every type of the vocabulary exactly once (an
    // older vocabulary has a different length); for the network channel the older file name
    // is tried next and, when taken, written under the present name. Otherwise the factory
    // set is written. True when a file was taken.
    bool readSetup();
    bool writeSetup() const;
    bool saveToFile(const QString& suffix) const;
    bool loadFromFile(const QString& suffix);

private:
    // The entries in vocabulary order, or empty when the list does not describe every type once.
    static QList<Sing_Ch_Sing_Msg_S> validated(const QList<Sing_Ch_Sing_Msg_S>& list);
    bool readList(const QString& fileName, const QString& directory);

    int channelBaudRate;
    QString channelname;
    QList<Sing_Ch_Sing_Msg_S> channelMsgs;
};
