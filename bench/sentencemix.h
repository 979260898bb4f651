// The lines a unit's inputs deliver in a few seconds of normal operation, for the parser
// benchmarks and the replay: sensor data, GPS, gyro, an older log, a display's commands and
// the odd damaged line, each framed with its checksum and CR LF as a serial line carries it.
#pragma once

#include <QString>
#include <QStringList>

namespace sentencemix {

// "$" + body + "*" + checksum + "\r\n".
QString frame(const QString& body);

// Four seconds of input, in arrival order.
QStringList cycle();

// `count` lines: the cycle repeated and cut.
QStringList lines(int count);

// One line of each kind the per-type benchmarks time.
QString sensorDataLine();
QString gpsPositionLine();
QString badChecksumLine();
QString tooLongLine();
QString noStartCharacterLine();

} // namespace sentencemix
