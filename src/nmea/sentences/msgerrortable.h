// ERRORTABLE: every error counter of the unit, identifiers first, then the counts.
// $PTRVERRORTABLE,70,71,72,73,74,75,76,77,78,,,,,,,0,0,0,0,3,0,5,0,8,,,,,,*37
//                 |                          |     |                  |
//                 |                          |     |                  counts of the unused slots
//                 |                          |     count of each identifier, in the same order
//                 |                          unused slots
//                 15 error identifiers
// Only written by the unit.
#pragma once

#include "nmeamessage.h"

class MsgERRORTABLE : public NmeaSentence<MsgERRORTABLE>
{
public:
    static constexpr unsigned long ERRORTABLEhash = nmeaTypeHash("ERRORTABLE");
    static constexpr int tableSize = 15;
    static const NmeaLayout Layout;

    MsgERRORTABLE() = default;
    MsgERRORTABLE(const QList<unsigned int>& errorIDs, const QList<unsigned int>& errorCounts);

    QList<unsigned int> errorIDs;
    QList<unsigned int> errorCounts;

protected:
    bool afterDecode(NmeaFields fields) override;
    void encodeFields(QString& out) override;
};
