// What goes out on the output channels "Nmea_1", "Nmea_2" and "LAN": the sentence set of
// each, the serial baud rates, the alert sentence switch and the two-decimals setting, with
// the channel-setup command (ICM 15) that displays read and change them by.
#pragma once

#include "nmea_alar_message_types.h"
#include "nmea_bauds_setup.h"
#include "nmea_decimals_setup.h"
#include "singlechannelsetup.h"

#include <QList>
#include <QObject>
#include <QString>

class MsgICM;

// Lives in the main thread (owned by the system setup); the output cycle asks it there.
class Outpu_Channels_Setup : public QObject
{
    Q_OBJECT

public:
    // Reads every file of the channels; missing or unusable ones are replaced by defaults.
    explicit Outpu_Channels_Setup(QObject* parent = nullptr);

    // False for an unknown channel or a type not in the channel's set.
    bool isEnabled(const QString& type, const QString& channel) const;
    bool isEnabledByAny(const QString& type) const;
    // Sets one entry and writes the channel's file; an unknown channel changes nothing.
    void setEnabled(const QString& channel, const QString& type, bool flag);

    // "LAN" and unknown names answer with the values of "Nmea_2".
    int getChannelBaudRate(const QString& channel) const;
    // Only 4800, 38400 and 115200 are taken (false otherwise). When the stored rate of a
    // serial channel changes, sigChannelBaudChanged is emitted.
    bool setChannelBaudRate(const QString& channel, int baud);
    bool getChannelUseTwoDecimals(const QString& channel) const;
    void setChannelUseTwoDecimals(const QString& channel, bool flag);
    // Decimals of the speeds that output assembly writes on the channel: 2 with the
    // two-decimals setting, else 1.
    int getChannelNumberOfDecimals(const QString& channel) const;
    QString getChannelAlarmMsgType(const QString& channel) const;
    bool setChannelAlarmMsgType(const QString& channel, const QString& type);
    bool isAlarmOutputEnabled(const QString& channel) const;

    QStringList getAvailableMsgsTypes(const QString& channel) const;
    QList<bool> getAvailableMsgsEnabled(const QString& channel) const;
    // By channel index: 1 or 0 per type a display may switch.
    QList<int> getAvailableMsgsEnabled(int index) const;

    // The parameters of the channel-setup command: channel index, baud rate, alert sentence
    // type index, two decimals (1/0), then index and enabled (1/0) of each type a display
    // may switch, in vocabulary order. Empty for an unknown channel.
    QList<int> getChannelSetupParameters(const QString& channel) const;
    // The command itself (ICM 15), the caller's to delete; nullptr for an unknown channel.
    MsgICM* getChannelSetupMessage(const QString& channel) const;

    // Why a received channel-setup command was not applied.
    enum SetChannelResult
    {
        CHANNEL_APPLIED,
        CHANNEL_TOO_SHORT,         // fewer than the four leading values and a pair per switchable type
        CHANNEL_ODD_PAIRS,         // a type index without its flag
        CHANNEL_MISSING_VALUE,     // an empty field
        CHANNEL_BAD_CHANNEL,       // channel index outside the channel list
        CHANNEL_BAD_ALARM_TYPE,    // alert sentence type index outside its list
        CHANNEL_BAD_SENTENCE_TYPE, // a sentence type index outside the type list
        CHANNEL_BAD_BAUD           // a serial channel rate that no port runs at
    };
    // Applies a received channel-setup command only when every value is usable; a refused
    // command changes nothing. Pairs naming a type that displays may not switch on that
    // channel are passed over. Steps: the flags (written), the channel's received mark, the
    // baud rate, the alert sentence type and the decimals (each written).
    SetChannelResult setChannel(const QList<int>& parameters);

    // True only when all three channels have received their setup from a display.
    bool getSetupReceivedFlag() const;
    bool getSetupReceivedFlag(const QString& channel) const;
    void setSetupReceivedFlag(const QString& channel, bool flag);

    // Factory sentence sets, 4800 baud and alert sentences on, all written; the decimals keep
    // their values.
    void getDefaults();

    // Named copies of every channel file in the saved configurations; a load is taken
    // whole or not at all.
    bool saveToFile(const QString& suffix) const;
    bool loadFromFile(const QString& suffix);

    const SingleChannelSetup* getChannel(const QString& channel) const;

signals:
    // A serial channel's port must be reopened at the new rate.
    void sigChannelBaudChanged(QString outputChannelName, int baudRate);

private:
    SingleChannelSetup* channel(const QString& name);
    // Emits for every serial channel whose rate differs from before.
    void reportBaudChanges(int nmea1Before, int nmea2Before);

    QList<SingleChannelSetup> outputChannels;
    NMEA_Bauds_Setup nmeaBauds;
    NMEA_Alar_Message_Types nmeaAlrTypes;
    NMEA_Decimals_Setup nmeaDecimals;
    QList<bool> chSetupReceivedFlag;
};
