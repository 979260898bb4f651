// Which settings a reset level touches. Displays send 0, 1 or 2 with the reset command; 7 is
// what a missing or unreadable file gives at start-up.
#pragma once

// Stateless; any thread.
class ResetLevel
{
public:
    static constexpr int OPERATING = 0;    // operating settings only
    static constexpr int INSTALLATION = 1; // adds the vessel maximum speed and the installation calibration
    static constexpr int IDENTITY = 2;     // adds identities, the network address, aux table, trip and total
    static constexpr int FIRST_START = 7;  // everything of IDENTITY except the network address

    // Only the four levels above exist; anything else is refused by the defaults routines.
    static bool isKnown(int level);
    static bool resetsInstallation(int level);
    static bool resetsIdentity(int level);
    // The aux table, trip and total, output channels and sensor up-time go with the identities.
    static bool resetsTables(int level);
    // The address follows the interface at first start, so only an explicit reset sets it.
    static bool resetsAddress(int level);
};
