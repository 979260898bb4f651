#include "udpmulticastconfig.h"

#include "udpmulticastcreator.h"

bool UdpMulticastConfig::init()
{
    localSfi = UdpMulticastCreator::getSourceSFI();
    sourceTalker = localSfi.left(2);
    return true;
}
