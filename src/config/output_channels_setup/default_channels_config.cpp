/*
 * Answers which sentence types each output channel may offer and which it sends by default. The
 * channel and type lists turn names into indices, and those indices look up the fixed
 * DefaultTable. An unknown name gives -1, which inRange rejects, so the lookups answer false
 * rather than reading outside the table.
 */
#include "default_channels_config.h"

namespace {
// One row per typeList entry; columns Nmea_1, Nmea_2, LAN. DPT, DPC, CUR and VBWX are sent
// everywhere without being offered: a display must not be able to silence them.
struct DefaultRow
{
    // Indexed in channelList order: allowed says whether a display may offer the type on that
    // channel; enabled says whether it is sent by default.
    bool allowed[Default_Channels_config::ChannelCount];
    bool enabled[Default_Channels_config::ChannelCount];
};

// Row order must follow typeList: DPT is row 4 because typeList[4] is "DPT". DLR, DLI, DLM and
// DATR are allowed only on LAN, and of these only DATR is on by default.
constexpr DefaultRow DefaultTable[Default_Channels_config::TypeCount] = {
    {{true, true, true}, {true, true, true}},       // VBW
    {{true, true, true}, {true, true, true}},       // VLW
    {{true, true, true}, {true, true, true}},       // MTW
    {{true, true, true}, {true, true, true}},       // VHW
    {{false, false, false}, {true, true, true}},    // DPT
    {{false, false, false}, {true, true, true}},    // DPC
    {{false, false, false}, {false, false, false}}, // ROT
    {{false, false, false}, {false, false, false}}, // HDT
    {{false, false, true}, {false, false, false}},  // DLR
    {{false, false, true}, {false, false, false}},  // DLI
    {{false, false, true}, {false, false, false}},  // DLM
    {{false, false, true}, {false, false, true}},   // DATR
    {{false, false, false}, {true, true, true}},    // CUR
    {{false, false, false}, {true, true, true}},    // VBWX
};

// Checks both indices, so a -1 from an unknown name never indexes the table.
bool inRange(int typeIndex, int channelIndex)
{
    return typeIndex >= 0 && typeIndex < Default_Channels_config::TypeCount && channelIndex >= 0 &&
           channelIndex < Default_Channels_config::ChannelCount;
}
} // namespace

// The order sets the column index: Nmea_1 is 0, Nmea_2 is 1, LAN is 2.
const QStringList Default_Channels_config::channelList = {QStringLiteral("Nmea_1"), QStringLiteral("Nmea_2"),
                                                          QStringLiteral("LAN")};

const QStringList Default_Channels_config::typeList = {
    QStringLiteral("VBW"), QStringLiteral("VLW"), QStringLiteral("MTW"), QStringLiteral("VHW"),
    QStringLiteral("DPT"), QStringLiteral("DPC"), QStringLiteral("ROT"), QStringLiteral("HDT"),
    QStringLiteral("DLR"), QStringLiteral("DLI"), QStringLiteral("DLM"), QStringLiteral("DATR"),
    QStringLiteral("CUR"), QStringLiteral("VBWX")};

const QStringList Default_Channels_config::alarmMsgList = {QStringLiteral("ON"), QStringLiteral("OFF")};

// Exact, case-sensitive match; -1 for a name that is not in the list.
int Default_Channels_config::channelIndex(const QString& channel)
{
    return static_cast<int>(channelList.indexOf(channel));
}

int Default_Channels_config::typeIndex(const QString& type)
{
    return static_cast<int>(typeList.indexOf(type));
}

// ON gives 0, OFF gives 1, any other text -1.
int Default_Channels_config::alarmMsgIndex(const QString& text)
{
    return static_cast<int>(alarmMsgList.indexOf(text));
}

bool Default_Channels_config::defaultAllowed(int typeIndex, int channelIndex)
{
    // Example: DLR is type 8 and LAN is channel 2, so this returns true while defaultEnabled
    // returns false.
    return inRange(typeIndex, channelIndex) && DefaultTable[typeIndex].allowed[channelIndex];
}

bool Default_Channels_config::defaultEnabled(int typeIndex, int channelIndex)
{
    // VBWX on Nmea_2, indices 13 and 1, is enabled though not allowed, so it is sent without being
    // offered.
    return inRange(typeIndex, channelIndex) && DefaultTable[typeIndex].enabled[channelIndex];
}
