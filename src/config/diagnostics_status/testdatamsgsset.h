// The IDM 2 sentences of one test result as they arrive, gathered by message group
// identifier until every sentence of the group is there.
#pragma once

#include "msgidm.h"

#include <QList>
#include <QString>

// A value; used on the thread of the diagnostics status that holds it.
class TestDataMsgsSet
{
public:
    TestDataMsgsSet() = default;
    // totalCount must be 1 or more (the caller checks it against the group limit).
    TestDataMsgsSet(int groupIdentifier, int totalCount);

    // Stores the sentence under its number (1 to totalCount), replacing a repeated one;
    // false for a number outside the group.
    bool add(int number, const MsgIDM& message);

    QList<MsgIDM> nmeaList; // by sentence number - 1; default-constructed until received
    QString testName;       // from the first sentence, once received
    int totalCount = 0;
    int messageGroupIdentifier = -1;
    QList<bool> receivedFlags;
    bool isComplete = false;
};
