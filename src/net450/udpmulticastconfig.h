// The talker identifiers the multicast socket sends under; filled from the unit's identity.
#pragma once

#include <QString>

// Lives in the main thread, as a member of the multicast socket.
class UdpMulticastConfig
{
public:
    // Nothing can fail here; the identity itself is checked where the setup stores it.
    bool init();

    QString getSourceTalker() const { return sourceTalker; }
    QString getLocalSfi() const { return localSfi; }

private:
    QString sourceTalker;
    QString localSfi;
};
