/*
 * Puts the per-channel sentence sets and the separate baud, alert sentence and decimals stores
 * behind one interface, keyed by channel name or by index in channelList. Index i of
 * outputChannels is always channel i of channelList, so name lookups, the received flags and the
 * channel-setup command share indices. getChannelSetupParameters builds the command from the
 * stores, and setChannel applies one only after every value is checked. Every serial baud change
 * made here passes through reportBaudChanges, which keeps the channel records in step and emits
 * sigChannelBaudChanged.
 */
#include "outpu_channels_setup.h"

#include "default_channels_config.h"
#include "logger.h"
#include "msgcommands.h"
#include "msgicm.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOutputChannels, "config.outpu_channels_setup")

namespace {
// Channel indices 0 and 1 are the serial channels; only they have a baud rate of their own.
constexpr int SerialChannels = 2;
// Channel index, baud rate, alert sentence type index and two-decimals flag come before the
// type/flag pairs of the channel-setup command.
constexpr int LeadingValues = 4;

bool isSerial(int channelIndex)
{
    return channelIndex >= 0 && channelIndex < SerialChannels;
}

// Text for the refusal log; "?" is returned only for a value outside the enum.
const char* resultText(Outpu_Channels_Setup::SetChannelResult result)
{
    switch (result) {
    case Outpu_Channels_Setup::CHANNEL_APPLIED:
        return "applied";
    case Outpu_Channels_Setup::CHANNEL_TOO_SHORT:
        return "too few values";
    case Outpu_Channels_Setup::CHANNEL_ODD_PAIRS:
        return "sentence type without its flag";
    case Outpu_Channels_Setup::CHANNEL_MISSING_VALUE:
        return "empty value";
    case Outpu_Channels_Setup::CHANNEL_BAD_CHANNEL:
        return "unknown channel";
    case Outpu_Channels_Setup::CHANNEL_BAD_ALARM_TYPE:
        return "unknown alert sentence type";
    case Outpu_Channels_Setup::CHANNEL_BAD_SENTENCE_TYPE:
        return "unknown sentence type";
    case Outpu_Channels_Setup::CHANNEL_BAD_BAUD:
        return "unsupported baud rate";
    }
    return "?";
}
} // namespace

Outpu_Channels_Setup::Outpu_Channels_Setup(QObject* parent)
    : QObject(parent), chSetupReceivedFlag(Default_Channels_config::ChannelCount, false)
{
    for (const QString& name : Default_Channels_config::channelList)
        outputChannels.append(SingleChannelSetup(name, NMEA_Bauds_Setup::DefaultBaud));
    for (int i = 0; i < SerialChannels; ++i)
        outputChannels[i].setChannelBaudRate(getChannelBaudRate(Default_Channels_config::channelList[i]));
}

SingleChannelSetup* Outpu_Channels_Setup::channel(const QString& name)
{
    const int index = Default_Channels_config::channelIndex(name);
    // The index is valid because outputChannels is built in channelList order. The result is null
    // for any name outside the list, "UDPM" included.
    return index < 0 ? nullptr : &outputChannels[index];
}

const SingleChannelSetup* Outpu_Channels_Setup::getChannel(const QString& name) const
{
    const int index = Default_Channels_config::channelIndex(name);
    return index < 0 ? nullptr : &outputChannels[index];
}

bool Outpu_Channels_Setup::isEnabled(const QString& type, const QString& channelName) const
{
    const SingleChannelSetup* setup = getChannel(channelName);
    return setup && setup->isEnabled(type);
}

bool Outpu_Channels_Setup::isEnabledByAny(const QString& type) const
{
    // True as soon as one of the three channels sends the type.
    for (const QString& name : Default_Channels_config::channelList) {
        if (isEnabled(type, name))
            return true;
    }
    return false;
}

void Outpu_Channels_Setup::setEnabled(const QString& channelName, const QString& type, bool flag)
{
    if (SingleChannelSetup* setup = channel(channelName))
        setup->setMsgsEnabled(type, flag);
}

int Outpu_Channels_Setup::getChannelBaudRate(const QString& channelName) const
{
    return nmeaBauds.getChannelBaudRate(channelName);
}

void Outpu_Channels_Setup::reportBaudChanges(int nmea1Before, int nmea2Before)
{
    // Each serial record is refreshed even when its rate is unchanged; only a change is logged and
    // signalled. Example: before 4800/4800 and after 38400/4800 gives one log line and one signal,
    // for Nmea_1.
    const int before[SerialChannels] = {nmea1Before, nmea2Before};
    const int after[SerialChannels] = {nmeaBauds.getNmea1Baud().getChannelBaud(),
                                       nmeaBauds.getNmea2Baud().getChannelBaud()};
    for (int i = 0; i < SerialChannels; ++i) {
        outputChannels[i].setChannelBaudRate(after[i]);
        if (after[i] != before[i]) {
            const QString& name = Default_Channels_config::channelList[i];
            Logger::instance()->append(
                name + QStringLiteral(" baud rate set to ") + QString::number(after[i]), LOG_INFO);
            emit sigChannelBaudChanged(name, after[i]);
        }
    }
}

bool Outpu_Channels_Setup::setChannelBaudRate(const QString& channelName, int baud)
{
    // The rates are captured before the store changes so the report can compare them. Through
    // "LAN" the store accepts the rate but changes no entry, so no signal follows.
    const int nmea1 = nmeaBauds.getNmea1Baud().getChannelBaud();
    const int nmea2 = nmeaBauds.getNmea2Baud().getChannelBaud();
    if (!nmeaBauds.setChannelBaudRate(channelName, baud))
        return false;
    reportBaudChanges(nmea1, nmea2);
    return true;
}

bool Outpu_Channels_Setup::getChannelUseTwoDecimals(const QString& channelName) const
{
    return nmeaDecimals.getChannelDecimals(channelName);
}

void Outpu_Channels_Setup::setChannelUseTwoDecimals(const QString& channelName, bool flag)
{
    nmeaDecimals.setChannelDecimals(channelName, flag);
}

int Outpu_Channels_Setup::getChannelNumberOfDecimals(const QString& channelName) const
{
    return getChannelUseTwoDecimals(channelName) ? 2 : 1;
}

QString Outpu_Channels_Setup::getChannelAlarmMsgType(const QString& channelName) const
{
    return nmeaAlrTypes.getChannelAlarmMsgType(channelName);
}

bool Outpu_Channels_Setup::setChannelAlarmMsgType(const QString& channelName, const QString& type)
{
    return nmeaAlrTypes.setChannelAlarmMsgType(channelName, type);
}

bool Outpu_Channels_Setup::isAlarmOutputEnabled(const QString& channelName) const
{
    return getChannelAlarmMsgType(channelName) == QLatin1String("ON");
}

QStringList Outpu_Channels_Setup::getAvailableMsgsTypes(const QString& channelName) const
{
    const SingleChannelSetup* setup = getChannel(channelName);
    return setup ? setup->getAvailableMsgsTypes() : QStringList();
}

QList<bool> Outpu_Channels_Setup::getAvailableMsgsEnabled(const QString& channelName) const
{
    const SingleChannelSetup* setup = getChannel(channelName);
    return setup ? setup->getAvailableMsgsEnabled() : QList<bool>();
}

QList<int> Outpu_Channels_Setup::getAvailableMsgsEnabled(int index) const
{
    QList<int> out;
    // An index outside 0..2 gives an empty list.
    if (index < 0 || index >= Default_Channels_config::ChannelCount)
        return out;
    for (bool enabled : outputChannels[index].getAvailableMsgsEnabled())
        out.append(enabled ? 1 : 0);
    return out;
}

QList<int> Outpu_Channels_Setup::getChannelSetupParameters(const QString& channelName) const
{
    const int index = Default_Channels_config::channelIndex(channelName);
    if (index < 0)
        return {};
    const SingleChannelSetup& setup = outputChannels[index];
    // Example: Nmea_1 at 38400 with alert sentences on and one decimal starts 0, 38400, 0, 0. For
    // LAN the rate slot carries Nmea_2's rate, since the baud lookup answers with it.
    QList<int> parameters = {index, getChannelBaudRate(channelName),
                             Default_Channels_config::alarmMsgIndex(getChannelAlarmMsgType(channelName)),
                             getChannelUseTwoDecimals(channelName) ? 1 : 0};
    const QStringList types = setup.getAvailableMsgsTypes();
    const QList<bool> enabled = setup.getAvailableMsgsEnabled();
    // Assumes the channel's type list and flag list have the same length, one flag per type.
    for (qsizetype i = 0; i < types.size(); ++i) {
        parameters.append(Default_Channels_config::typeIndex(types[i]));
        parameters.append(enabled[i] ? 1 : 0);
    }
    return parameters;
}

MsgICM* Outpu_Channels_Setup::getChannelSetupMessage(const QString& channelName) const
{
    if (Default_Channels_config::channelIndex(channelName) < 0)
        return nullptr;
    return new MsgICM(OCFsetupCommand, getChannelSetupParameters(channelName));
}

Outpu_Channels_Setup::SetChannelResult Outpu_Channels_Setup::setChannel(const QList<int>& parameters)
{
    // Every refusal is logged with its reason and returns before anything is changed.
    const auto refuse = [&](SetChannelResult result) {
        Logger::instance()->append(QStringLiteral("Channel setup command refused: ") +
                                       QLatin1String(resultText(result)),
                                   LOG_WARNING);
        return result;
    };

    if (parameters.size() < LeadingValues)
        return refuse(CHANNEL_TOO_SHORT);
    // Checked over the whole list, so an empty field anywhere refuses the command.
    if (parameters.contains(NMEA_NA_INT))
        return refuse(CHANNEL_MISSING_VALUE);
    const int channelIndex = parameters[0];
    if (channelIndex < 0 || channelIndex >= Default_Channels_config::ChannelCount)
        return refuse(CHANNEL_BAD_CHANNEL);
    const int baud = parameters[1];
    // LAN has no port of its own, so its rate value is neither checked here nor applied later; it
    // must still not be an empty field.
    if (isSerial(channelIndex) && !NMEA_Bauds_Setup::isSupportedBaud(baud))
        return refuse(CHANNEL_BAD_BAUD);
    const int alarmIndex = parameters[2];
    if (alarmIndex < 0 || alarmIndex >= Default_Channels_config::alarmMsgList.size())
        return refuse(CHANNEL_BAD_ALARM_TYPE);
    const qsizetype pairValues = parameters.size() - LeadingValues;
    if (pairValues % 2 != 0)
        return refuse(CHANNEL_ODD_PAIRS);
    SingleChannelSetup& setup = outputChannels[channelIndex];
    // Example: with a channel offering five switchable types, at least 4 + 10 values are needed;
    // extra pairs are allowed.
    if (pairValues / 2 < setup.getAvailableMsgsTypes().size())
        return refuse(CHANNEL_TOO_SHORT);

    QStringList types;
    QList<bool> flags;
    // A bad type index found in this loop still refuses the whole command, because nothing changes
    // until after the loop.
    for (qsizetype i = LeadingValues; i < parameters.size(); i += 2) {
        const int typeIndex = parameters[i];
        if (typeIndex < 0 || typeIndex >= Default_Channels_config::TypeCount)
            return refuse(CHANNEL_BAD_SENTENCE_TYPE);
        const QString& type = Default_Channels_config::typeList[typeIndex];
        // A type that displays may not switch stays as the unit has it (DPT is always sent).
        if (!setup.isAllowed(type)) {
            qCDebug(lcOutputChannels) << "passed over" << type << "on" << setup.getChannelName();
            continue;
        }
        types.append(type);
        // Any nonzero flag counts as enabled.
        flags.append(parameters[i + 1] != 0);
    }

    const QString& name = Default_Channels_config::channelList[channelIndex];
    // The received mark is set right after the flags. The setters below each write their own
    // store, and the baud change may emit sigChannelBaudChanged.
    setup.setMsgsEnabled(types, flags);
    setSetupReceivedFlag(name, true);
    if (isSerial(channelIndex))
        setChannelBaudRate(name, baud);
    // The alert index was already checked against alarmMsgList, so this setter accepts it. For
    // LAN, the decimals call changes no entry of the two-channel store.
    setChannelAlarmMsgType(name, Default_Channels_config::alarmMsgList[alarmIndex]);
    setChannelUseTwoDecimals(name, parameters[3] != 0);
    return CHANNEL_APPLIED;
}

bool Outpu_Channels_Setup::getSetupReceivedFlag() const
{
    // True only when none of the three flags is false; they all start false at construction.
    return !chSetupReceivedFlag.contains(false);
}

bool Outpu_Channels_Setup::getSetupReceivedFlag(const QString& channelName) const
{
    const int index = Default_Channels_config::channelIndex(channelName);
    return index >= 0 && chSetupReceivedFlag[index];
}

void Outpu_Channels_Setup::setSetupReceivedFlag(const QString& channelName, bool flag)
{
    const int index = Default_Channels_config::channelIndex(channelName);
    // Unknown names are ignored.
    if (index >= 0)
        chSetupReceivedFlag[index] = flag;
}

void Outpu_Channels_Setup::getDefaults()
{
    for (SingleChannelSetup& setup : outputChannels)
        setup.getDefaults();
    // The rates are captured before the reset so that a channel moving back to 4800 is signalled;
    // the decimals store is left as it is.
    const int nmea1 = nmeaBauds.getNmea1Baud().getChannelBaud();
    const int nmea2 = nmeaBauds.getNmea2Baud().getChannelBaud();
    nmeaBauds.getDefaults();
    reportBaudChanges(nmea1, nmea2);
    nmeaAlrTypes.getDefaults();
}

bool Outpu_Channels_Setup::saveToFile(const QString& suffix) const
{
    bool ok = true;
    for (const SingleChannelSetup& setup : outputChannels)
        ok = setup.saveToFile(suffix) && ok;
    ok = nmeaBauds.saveToFile(suffix) && ok;
    ok = nmeaAlrTypes.saveToFile(suffix) && ok;
    ok = nmeaDecimals.saveToFile(suffix) && ok;
    return ok;
}

bool Outpu_Channels_Setup::loadFromFile(const QString& suffix)
{
    // Loads go into copies, and the members are replaced only after every load has succeeded. The
    // received flags are not touched.
    QList<SingleChannelSetup> channels = outputChannels;
    NMEA_Bauds_Setup bauds = nmeaBauds;
    NMEA_Alar_Message_Types alarmTypes = nmeaAlrTypes;
    NMEA_Decimals_Setup decimals = nmeaDecimals;
    for (SingleChannelSetup& setup : channels) {
        if (!setup.loadFromFile(suffix))
            return false;
    }
    if (!bauds.loadFromFile(suffix) || !alarmTypes.loadFromFile(suffix) || !decimals.loadFromFile(suffix))
        return false;
    // The old rates are read from the members before they are replaced, so reportBaudChanges can
    // signal each port whose loaded rate differs.
    const int nmea1 = nmeaBauds.getNmea1Baud().getChannelBaud();
    const int nmea2 = nmeaBauds.getNmea2Baud().getChannelBaud();
    outputChannels = channels;
    nmeaBauds = bauds;
    nmeaAlrTypes = alarmTypes;
    nmeaDecimals = decimals;
    reportBaudChanges(nmea1, nmea2);
    return true;
}
