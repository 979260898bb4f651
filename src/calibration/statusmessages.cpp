/*
 * Holds three fixed text tables, for the calibration grade, its reason and the suggestion, and
 * looks a text up by index. An index outside a table gives "NA" instead of failing. The tables
 * have six, six and three entries, so the grader's indices must fit each table on its own.
 */
#include "statusmessages.h"

namespace {
QString textAt(const QStringList& list, int index)
{
    // Covers both negative indices and ones past the end: suggestion(3) finds only indices 0 to 2
    // and gives "NA".
    if (index < 0 || index >= list.size())
        return QStringLiteral("NA");
    return list.at(index);
}
} // namespace

// The displays show these texts as they are, spelling included.
const QStringList StatusMessages::statusList = {
    QStringLiteral("No calibration in place"), QStringLiteral("Very poor!"), QStringLiteral("Poor!"),
    QStringLiteral("Can be improved."),        QStringLiteral("Good."),      QStringLiteral("Excelent!"),
};

const QStringList StatusMessages::statusReasonList = {
    QStringLiteral("No calibration data available."),
    QStringLiteral("Some of calibration points are still not set."),
    QStringLiteral("Too many manually calibrated points."),
    QStringLiteral("Some calibration points are still manually calibrated."),
    QStringLiteral("All points are either Sea Test obtained or autometically calculated."),
    QStringLiteral("All points have automatically calculated values."),
};

// Only three suggestions, so a status or reason index of 3 to 5 used here falls outside the table
// and gives "NA".
const QStringList StatusMessages::suggestinList = {
    QStringLiteral("Performing manual calibration for all speed zones and Sea Test calibration for at least "
                   "speed zones 2 and 4 highly recommended."),
    QStringLiteral("Performing Sea Teat calibration for remaining manuali calibrated points recommended."),
    QStringLiteral("No action needed. All calibration points will be replaced by automatically calculated "
                   "values when sufficient number of samles is aquired."),
};

QString StatusMessages::status(int index)
{
    return textAt(statusList, index);
}

QString StatusMessages::statusReason(int index)
{
    return textAt(statusReasonList, index);
}

QString StatusMessages::suggestion(int index)
{
    return textAt(suggestinList, index);
}
