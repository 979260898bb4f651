// How the emulators show what passed on a line or the network: time stamps and bytes with
// anything outside printable ASCII written as <0xhh>.
#pragma once

#include <QByteArray>
#include <QString>

namespace TraceText {
QString render(const QByteArray& bytes);
// "HH:mm:ss.zzz" in local time.
QString timeStamp(qint64 msSinceEpoch);
// Keeps descriptor 0 taken when the program was started with standard input closed, so that
// a terminal or socket opened later is never mistaken for the command input.
void reserveStandardInput();
} // namespace TraceText
