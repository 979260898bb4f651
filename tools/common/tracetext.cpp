/*
 * Turns traffic into readable trace text and keeps descriptor 0 occupied at start-up.
 */
#include "tracetext.h"

#include <QDateTime>
#include <fcntl.h>
#include <unistd.h>

namespace TraceText {

QString render(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Space through tilde pass as they are. Other bytes become two lower-case hex digits: a
        // tab gives <0x09>.
        if (byte >= 0x20 && byte < 0x7F)
            out.append(QLatin1Char(c));
        else
            out.append(QStringLiteral("<0x%1>").arg(byte, 2, 16, QLatin1Char('0')));
    }
    return out;
}

QString timeStamp(qint64 msSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch).toString(QStringLiteral("HH:mm:ss.zzz"));
}

void reserveStandardInput()
{
    // F_GETFD fails only when descriptor 0 is closed. open then takes the lowest free descriptor,
    // which is 0.
    if (::fcntl(STDIN_FILENO, F_GETFD) == -1)
        ::open("/dev/null", O_RDONLY);
}

} // namespace TraceText
