#include "udpmulticastconfig.h"

#include "systemconfiguration.h"

bool UdpMulticastConfig::init()
{
    sourceTalker = SystemConfiguration::getSourceTalker();
    localSfi = SystemConfiguration::getLocalID();
    return true;
}
