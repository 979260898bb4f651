// What the transport learns of the unit from whoever wires it. The transport does not read
// the setup: the program hands in the group in force, the unit's own identifier and whether
// it is in standby, each asked when it matters (the setup may change them at any time).
#pragma once

#include <QString>
#include <functional>

struct Net450Link
{
    // The unit's own SFI ("VD0101"): the source of every line sent, the destination of
    // what is for the unit. Empty when not given.
    std::function<QString()> localSfi;
    // The name of the transmission group in force ("NAVD"); an unknown name is logged and
    // gives "NAVD", and so does a link without it.
    std::function<QString()> groupName;
    // While true the transport lets through only the standby exchange; false when not given.
    std::function<bool()> inStandby;
};
