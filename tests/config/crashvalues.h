// The two value sets of the crash test. They differ in every field and greatly in length,
// so a torn or truncated file can never pass for either of them.
#pragma once

#include "testrecords.h"

namespace CrashValues {
inline const QString FileName = QStringLiteral("crash_record");
inline const QString Directory = QStringLiteral("/setup_files/");

inline TestRecord first()
{
    return TestRecord(1, true, QString(600, QLatin1Char('A')), 0.1f);
}

inline TestRecord second()
{
    return TestRecord(2, false, QStringLiteral("B"), 22.0f);
}
} // namespace CrashValues
