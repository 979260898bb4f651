/*
 * Stores the sentences of one IDM 2 group by sentence number as they arrive, and tracks when every
 * slot has been filled.
 */
#include "testdatamsgsset.h"

TestDataMsgsSet::TestDataMsgsSet(int groupIdentifier, int count)
    : nmeaList(count), totalCount(count), messageGroupIdentifier(groupIdentifier), receivedFlags(count, false)
{}

bool TestDataMsgsSet::add(int number, const MsgIDM& message)
{
    if (number < 1 || number > totalCount)
        return false;
    nmeaList[number - 1] = message;
    receivedFlags[number - 1] = true;
    constexpr int NamePosition = 3;
    if (number == 1 && message.msgParameters.size() > NamePosition)
        testName = message.msgParameters[NamePosition];
    // Rechecked on each add. An add only ever sets flags, so a complete set never becomes
    // incomplete again.
    isComplete = !receivedFlags.contains(false);
    return true;
}
