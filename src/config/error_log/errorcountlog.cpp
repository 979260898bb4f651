/*
 * Equality of two count logs, which the error counter uses to skip unchanged writes.
 */
#include "errorcountlog.h"

bool ErrorCountLog::operator==(const ErrorCountLog& other) const
{
    return SetupRecord::sameValues(*this, other);
}
