// Runs a capture through the real main handler on a simulated board with the clock driven:
// timed lines into the sensor line, the two NMEA channels and the network, and a transcript of
// everything the unit writes, each with its time.
//
// A capture (.log) holds a header of "# key: value" lines, then one input a line:
//   <ms> sensor <text>                 a line from the sensor (CR LF added)
//   <ms> nmea1|nmea2 <text>            a line arriving on an NMEA channel
//   <ms> display <SFI> <dest|-> <text> a sentence in a datagram from a display (tag block made
//                                      here, with the source's own line counter)
//   <ms> datagram <text>               a raw datagram (escapes \0 \r \n \\ \xHH)
//   <ms> gpio <pin> <0|1>              an aux input line ("A21") changes level; the run waits
//                                      until the unit has seen the edge
//   <ms> end                           the clock runs on to this time, then the run ends
// A sentence without "*hh" gets its checksum here. <ms> counts from the unit's start.
// Header keys that change the run (others are notes):
//   # sensor-off: yes                 the setup's output mode is "SAT LOG" (no sensor power)
//   # every-sentence: yes             every sentence type on every channel, serial at 38400
//   # log: yes                        the service log's lines join the transcript ("log")
//   # display-acks: <SFI>             that display acknowledges every sentence of the unit that
//                                     needs it the moment it arrives, as a paired display does
//                                     and sends its heartbeat every 5 s, paired with the MAC
//                                     address 00:1E:C0:00:01:02 (neither is in the transcript)
//   # derived: yes                    after each sensor DAT line the transcript gets a line
//                                     "<ms> derived name=value ..." with the values the sensor
//                                     path derived from it (SensorDataSnapshot; "-": not valid)
//   # calibration: manual identity    three zones of the speed calibration use manual points
//                                     equal to the defaults (the water current needs that)
//
// The transcript (.chk) has one line per output: "<ms> <channel> <text>", channel "sensor",
// "nmea1", "nmea2", "dbgu", "lan" or "log"; serial output is cut after each line feed, and bytes that
// end no line are shown when the unit stops writing.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace captures {

struct CaptureResult
{
    bool ok = false;
    QString error;
    QStringList transcript;
};

CaptureResult runCapture(const QString& logPath);

// Escapes control bytes and the backslash, so a transcript line stays one line.
QString escape(const QByteArray& bytes);
QByteArray unescape(const QString& text);

} // namespace captures
