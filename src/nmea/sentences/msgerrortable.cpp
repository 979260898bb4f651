/*
 * Decodes and writes ERRORTABLE, whose thirty fields the generic table cannot map. Both list
 * members are marked None, and afterDecode and encodeFields handle them by position through the
 * two helpers below. decodeUnsigned adds one field to a list, and appendUnsigned writes one entry
 * back with its leading comma.
 */
#include "msgerrortable.h"

#include "nmeaparser.h"

namespace {
const NmeaField FIELDS[] = {
    // Both lists are decoded and written by the class.
    NMEA_FIELD(MsgERRORTABLE, errorIDs, None, None),
    NMEA_FIELD(MsgERRORTABLE, errorCounts, None, None),
};
const CountRule RULES[] = {{2 * MsgERRORTABLE::tableSize, 0, false}};
const NmeaSample SAMPLES[] = {
    {"nine_counters_six_unused_slots",
     "$PTRVERRORTABLE,70,71,72,73,74,75,76,77,78,,,,,,,0,0,0,0,3,0,5,0,8,,,,,,*37\r\n", 1, true,
     "errorIDs=[70,71,72,73,74,75,76,77,78,null,null,null,null,null,null];"
     "errorCounts=[0,0,0,0,3,0,5,0,8,null,null,null,null,null,null]"},
};

void appendUnsigned(QString& out, unsigned int value)
{
    out.append(QLatin1Char(','));
    if (value != NMEA_NA_UINT)
        NmeaParser::appendULong(out, value, 0);
}

// Refuses text that does not parse, and any real value at or above NMEA_NA_UINT, so a stored value
// is never mistaken for the not-available marker. The NMEA_NA_ULONG result becomes NMEA_NA_UINT,
// and that is how the sample's empty slots come out null.
bool decodeUnsigned(QStringView text, QList<unsigned int>& into)
{
    bool ok = false;
    const unsigned long value = NmeaParser::StringToULong(text, &ok);
    if (!ok || (value != NMEA_NA_ULONG && value >= NMEA_NA_UINT))
        return false;
    into.append(value == NMEA_NA_ULONG ? NMEA_NA_UINT : static_cast<unsigned int>(value));
    return true;
}
} // namespace

const NmeaLayout MsgERRORTABLE::Layout = {"MsgERRORTABLE", "ERRORTABLE", AddressStyle::Proprietary, nullptr,
                                          FIELDS, std::size(FIELDS), RULES, std::size(RULES), SAMPLES,
                                          std::size(SAMPLES), false};

MsgERRORTABLE::MsgERRORTABLE(const QList<unsigned int>& errorIDs_, const QList<unsigned int>& errorCounts_)
    : errorIDs(errorIDs_), errorCounts(errorCounts_)
{
}

bool MsgERRORTABLE::afterDecode(NmeaFields fields)
{
    // Fields 0 to 14 fill errorIDs and fields 15 to 29 fill errorCounts, appending to whatever the
    // lists already hold. The first field that fails stops decoding.
    for (int i = 0; i < tableSize; ++i)
        if (!decodeUnsigned(fields[i], errorIDs))
            return fail();
    for (int i = tableSize; i < 2 * tableSize; ++i)
        if (!decodeUnsigned(fields[i], errorCounts))
            return fail();
    return true;
}

// One count per identifier, so that a display can pair them by position; a missing
// count is an empty field.
void MsgERRORTABLE::encodeFields(QString& out)
{
    for (unsigned int id : errorIDs)
        appendUnsigned(out, id);
    // Writes exactly one count per identifier. Counts beyond errorIDs.size() are dropped and
    // missing ones become empty fields; for example, IDs [70,71] with counts [5] gives ,70,71,5, .
    for (qsizetype i = 0; i < errorIDs.size(); ++i)
        appendUnsigned(out, i < errorCounts.size() ? errorCounts[i] : NMEA_NA_UINT);
}
