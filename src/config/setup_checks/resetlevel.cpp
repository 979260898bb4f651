/*
 * Answers which setting groups each of the four reset levels clears.
 */
#include "resetlevel.h"

bool ResetLevel::isKnown(int level)
{
    return level == OPERATING || level == INSTALLATION || level == IDENTITY || level == FIRST_START;
}

bool ResetLevel::resetsInstallation(int level)
{
    return level == INSTALLATION || level == IDENTITY || level == FIRST_START;
}

bool ResetLevel::resetsIdentity(int level)
{
    return level == IDENTITY || level == FIRST_START;
}

bool ResetLevel::resetsTables(int level)
{
    // Tables follow identities, so levels 2 and 7 reset them.
    return resetsIdentity(level);
}

bool ResetLevel::resetsAddress(int level)
{
    // Only level 2 resets the address; level 7 leaves it alone.
    return level == IDENTITY;
}
