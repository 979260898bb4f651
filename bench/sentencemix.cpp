#include "sentencemix.h"

#include "nmeamessage.h"

namespace sentencemix {

namespace {

// Measurements drift a little from second to second so that the number fields do not
// all have the same length and digits.
QString sensorData(int second, int half)
{
    const int step = second * 2 + half;
    const double fwdWater = 5.2 + 0.1 * (step % 5);
    const double aftWater = fwdWater - 0.1;
    const double fwdGround = fwdWater + 0.2 - 0.1 * (step % 3);
    return QStringLiteral("PTRVDAT,4,%1,9,%2,9,+12.5,%3,-20,980,%4,9,%5,8,%6,%7")
        .arg(QString::asprintf("%+.1f", fwdWater), QString::asprintf("%+.1f", aftWater),
             QString::number(10 + step % 4), QString::asprintf("%+.1f", fwdGround),
             QString::asprintf("%+.1f", fwdGround - 0.1), QString::asprintf("%.1f", 23.4 + 0.1 * step),
             QString::asprintf("%.1f", 23.6 + 0.1 * step));
}

QString utc(int second)
{
    return QStringLiteral("1235%1.00").arg(10 + second, 2, 10, QLatin1Char('0'));
}

QString heading(int second)
{
    return QString::asprintf("%.1f", 123.4 + 0.3 * second);
}

} // namespace

QString frame(const QString& body)
{
    return NmeaMessage::addCrcToMsgBuffer(body);
}

QString sensorDataLine()
{
    return frame(sensorData(0, 0));
}

QString gpsPositionLine()
{
    return frame(QStringLiteral("GPRMC,123510.00,A,5407.1234,N,01023.4567,E,5.3,123.4,120324,2.1,E,A,V"));
}

QString badChecksumLine()
{
    QString line = frame(sensorData(1, 1));
    // One flipped bit in the checksum, as line noise leaves it.
    const qsizetype star = line.indexOf(QLatin1Char('*'));
    line[star + 2] = QChar(line[star + 2].unicode() ^ 0x01);
    return line;
}

QString tooLongLine()
{
    // A position line that lost its end, so the next one runs into it.
    return QStringLiteral("$GPRMC,123511.00,A,5407.1240,N,01023.4581,E,5.3,123.4,") +
           frame(QStringLiteral("GPGGA,123511.00,5407.1240,N,01023.4581,E,1,09,0.9,12.3,M,41.2,M,,"));
}

QString noStartCharacterLine()
{
    // The reader started in the middle of a heading sentence.
    return frame(QStringLiteral("HEHDT,123.4,T")).mid(4);
}

QStringList cycle()
{
    QStringList out;
    for (int second = 0; second < 4; ++second) {
        const QString time = utc(second);
        const QString hdg = heading(second);
        out << frame(sensorData(second, 0));
        out << frame(QStringLiteral("HEHDT,%1,T").arg(hdg));
        out << frame(QStringLiteral("HEROT,%1,A").arg(QString::asprintf("%.1f", -2.5 + second)));
        out << frame(QStringLiteral("GPRMC,%1,A,5407.12%2,N,01023.45%3,E,5.3,%4,120324,2.1,E,A,V")
                         .arg(time, QString::number(34 + second), QString::number(67 + 2 * second), hdg));
        out << frame(QStringLiteral("GPGGA,%1,5407.12%2,N,01023.45%3,E,1,09,0.9,12.3,M,41.2,M,,")
                         .arg(time, QString::number(34 + second), QString::number(67 + 2 * second)));
        out << frame(sensorData(second, 1));
        out << frame(QStringLiteral("GPVTG,%1,T,%2,M,5.3,N,9.8,K,A").arg(hdg, heading(second - 11)));
        out << frame(QStringLiteral("GPZDA,%1,12,03,2024,00,00").arg(time));
        if (second % 2 == 0) {
            // An older log and an echo sounder, every other second.
            out << frame(QStringLiteral("VWVBW,5.21,-0.10,A,5.30,-0.12,A,-0.15,A,-0.18,A"));
            out << frame(QStringLiteral("VWVHW,%1,T,%2,M,5.21,N,9.65,K").arg(hdg, heading(second - 11)));
            out << frame(QStringLiteral("VWVLW,1234.56,N,12.34,N,1250.10,N,12.80,N"));
            out << frame(QStringLiteral("SDDPT,23.45,0.50,100.00"));
            out << frame(QStringLiteral("YXMTW,12.5,C"));
        }
    }
    // A display's request and diagnostics answer, and one damaged line of each kind.
    out << frame(QStringLiteral("PTRVICM,0,15,1,4800,1,1,0,1"));
    out << frame(QStringLiteral("PTRVIDM,0,2,12.1,24.0,5.0,OK"));
    out << badChecksumLine();
    out << tooLongLine();
    out << noStartCharacterLine();
    return out;
}

QStringList lines(int count)
{
    const QStringList one = cycle();
    QStringList out;
    out.reserve(count);
    while (out.size() < count)
        out.append(one.at(out.size() % one.size()));
    return out;
}

} // namespace sentencemix
