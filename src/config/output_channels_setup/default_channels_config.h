// The fixed vocabularies of the output channels (channels, configurable sentence types,
// alert sentence switch) and the factory table of which type is offered and sent where.
// Positions in these lists are the indices that the channel-setup command carries.
#pragma once

#include <QString>
#include <QStringList>

// Constant data; any thread.
class Default_Channels_config
{
public:
    static const QStringList channelList;  // "Nmea_1", "Nmea_2", "LAN"
    static const QStringList typeList;     // the 14 configurable sentence types
    static const QStringList alarmMsgList; // "ON", "OFF"

    // Index in the list, -1 when the name is not in it (names are compared exactly).
    static int channelIndex(const QString& channel);
    static int typeIndex(const QString& type);
    static int alarmMsgIndex(const QString& text);

    // Factory table: "allowed" = a display may switch the type on that channel; "enabled" =
    // the type is sent. False for an index outside the vocabularies.
    static bool defaultAllowed(int typeIndex, int channelIndex);
    static bool defaultEnabled(int typeIndex, int channelIndex);

    static constexpr int ChannelCount = 3;
    static constexpr int TypeCount = 14;
};
