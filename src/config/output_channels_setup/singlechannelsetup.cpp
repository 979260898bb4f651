/*
 * Keeps one output channel's sentence set in memory and in its file. The constructor calls
 * readSetup. readSetup tries the channel's file, then the older name for LAN, and otherwise writes
 * the factory set. readList accepts a file only after validated has placed every type once, in
 * order. The getters turn the entries into position-aligned lists, and setMsgsEnabled changes
 * flags and then rewrites the whole file.
 */
#include "singlechannelsetup.h"

#include "default_channels_config.h"
#include "logger.h"
#include "serializationcontroller.h"

#include <QLoggingCategory>

// Used only for the validation warning in readList; the fallback to defaults is reported through
// Logger instead.
Q_LOGGING_CATEGORY(lcChannel, "config.singlechannelsetup")

namespace {
// Holds the live channel files, which are read at start and rewritten on every change;
// savedDirectory below holds the suffixed copies.
QString setupDirectory()
{
    return QLatin1String(SerializationController::SetupDirectory);
}

QString savedDirectory()
{
    return QLatin1String(SerializationController::SavedConfigsDirectory);
}
} // namespace

// The baud rate is held only in memory and is not part of what writeSetup saves.
SingleChannelSetup::SingleChannelSetup(const QString& channelName, int baudRate)
    : channelBaudRate(baudRate), channelname(channelName)
{
    readSetup();
}

// For example, "LAN" gives "LAN_channel_setup".
QString SingleChannelSetup::fileNameFor(const QString& channelName)
{
    return channelName + QStringLiteral("_channel_setup");
}

// The three column getters walk the same list in the same order, so index i of each refers to the
// same entry.
QStringList SingleChannelSetup::getMsgsTypes() const
{
    QStringList out;
    for (const Sing_Ch_Sing_Msg_S& entry : channelMsgs)
        out.append(entry.getMsgType());
    return out;
}

QList<bool> SingleChannelSetup::getMsgsEnabled() const
{
    QList<bool> out;
    for (const Sing_Ch_Sing_Msg_S& entry : channelMsgs)
        out.append(entry.getEnabled());
    return out;
}

QList<bool> SingleChannelSetup::getMsgsAllowed() const
{
    QList<bool> out;
    for (const Sing_Ch_Sing_Msg_S& entry : channelMsgs)
        out.append(entry.getAllowed());
    return out;
}

// Keeps only entries with allowed set; getAvailableMsgsEnabled filters the same way, so the two
// lists stay paired by position.
QStringList SingleChannelSetup::getAvailableMsgsTypes() const
{
    QStringList out;
    for (const Sing_Ch_Sing_Msg_S& entry : channelMsgs) {
        if (entry.getAllowed())
            out.append(entry.getMsgType());
    }
    return out;
}

QList<bool> SingleChannelSetup::getAvailableMsgsEnabled() const
{
    QList<bool> out;
    for (const Sing_Ch_Sing_Msg_S& entry : channelMsgs) {
        if (entry.getAllowed())
            out.append(entry.getEnabled());
    }
    return out;
}

// Returns the flag of the first exact match; an empty or unknown name gives false.
bool SingleChannelSetup::isEnabled(const QString& type) const
{
    for (const Sing_Ch_Sing_Msg_S& entry : channelMsgs) {
        if (entry.getMsgType() == type)
            return entry.getEnabled();
    }
    return false;
}

bool SingleChannelSetup::isAllowed(const QString& type) const
{
    for (const Sing_Ch_Sing_Msg_S& entry : channelMsgs) {
        if (entry.getMsgType() == type)
            return entry.getAllowed();
    }
    return false;
}

// Each pair scans the whole set, so a name repeated in types ends with its last flag. For example,
// types A, B, A with flags true, false, false leave A false. The file is written even when no name
// matched.
void SingleChannelSetup::setMsgsEnabled(const QStringList& types, const QList<bool>& flags)
{
    const qsizetype count = std::min(types.size(), flags.size());
    for (qsizetype i = 0; i < count; ++i) {
        for (Sing_Ch_Sing_Msg_S& entry : channelMsgs) {
            if (entry.getMsgType() == types[i])
                entry.setEnabled(flags[i]);
        }
    }
    writeSetup();
}

// Goes through the list form, so a single change is still one write.
void SingleChannelSetup::setMsgsEnabled(const QString& type, bool flag)
{
    setMsgsEnabled(QStringList{type}, QList<bool>{flag});
}

// Rebuilds the set as one entry per type index from 0 to TypeCount-1, takes both flags from the
// default table for this channel's index, then writes it.
void SingleChannelSetup::getDefaults()
{
    const int channel = Default_Channels_config::channelIndex(channelname);
    channelMsgs.clear();
    for (int type = 0; type < Default_Channels_config::TypeCount; ++type)
        channelMsgs.append(Sing_Ch_Sing_Msg_S(Default_Channels_config::typeList[type],
                                              Default_Channels_config::defaultEnabled(type, channel),
                                              Default_Channels_config::defaultAllowed(type, channel)));
    writeSetup();
}

// Needs exactly TypeCount entries, each naming a known type once; with that length and no
// duplicates, every type is present. With three types, a file listing B, A, C comes back as A, B,
// C. A list of A, A, C, or a list of two entries, gives an empty result.
QList<Sing_Ch_Sing_Msg_S> SingleChannelSetup::validated(const QList<Sing_Ch_Sing_Msg_S>& list)
{
    const int count = Default_Channels_config::TypeCount;
    if (list.size() != count)
        return {};
    QList<Sing_Ch_Sing_Msg_S> ordered(count);
    QList<bool> seen(count, false);
    for (const Sing_Ch_Sing_Msg_S& entry : list) {
        const int type = Default_Channels_config::typeIndex(entry.getMsgType());
        if (type < 0 || seen[type])
            return {};
        seen[type] = true;
        ordered[type] = entry;
    }
    return ordered;
}

// On any failure channelMsgs is left as it was, so the caller chooses the fallback.
bool SingleChannelSetup::readList(const QString& fileName, const QString& directory)
{
    QList<Sing_Ch_Sing_Msg_S> list;
    if (!SerializationController::Deserialize(list, fileName, directory, true))
        return false;
    const QList<Sing_Ch_Sing_Msg_S> ordered = validated(list);
    if (ordered.isEmpty()) {
        qCWarning(lcChannel).noquote() << fileName << "does not list the"
                                       << Default_Channels_config::TypeCount << "sentence types once each";
        return false;
    }
    channelMsgs = ordered;
    return true;
}

bool SingleChannelSetup::readSetup()
{
    if (readList(fileNameFor(channelname), setupDirectory()))
        return true;
    // A set found under the older name is written at once under the present name.
    if (channelname == QLatin1String("LAN") && readList(QLatin1String(OldLanFileName), setupDirectory())) {
        writeSetup();
        return true;
    }
    Logger::instance()->append(QStringLiteral("Default sentence set for channel ") + channelname,
                               LOG_WARNING);
    // getDefaults writes to the present file name, so an unusable file there is overwritten now.
    getDefaults();
    return false;
}

bool SingleChannelSetup::writeSetup() const
{
    return SerializationController::Serialize(channelMsgs, fileNameFor(channelname), setupDirectory(), true);
}

// With suffix "_1", the LAN set goes to "LAN_channel_setup_1" in the saved directory; the live
// file is not touched.
bool SingleChannelSetup::saveToFile(const QString& suffix) const
{
    return SerializationController::Serialize(channelMsgs, fileNameFor(channelname) + suffix,
                                              savedDirectory(), true);
}

// A loaded set replaces only the one in memory; it reaches the live file at the next writeSetup.
bool SingleChannelSetup::loadFromFile(const QString& suffix)
{
    return readList(fileNameFor(channelname) + suffix, savedDirectory());
}
