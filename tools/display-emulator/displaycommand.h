// One line of the display emulator's command language, parsed and checked before anything
// acts on it, so that scripts are refused whole and typed mistakes never reach the network.
// `helpText()` is the language's reference.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A value type; used on the main thread.
struct DisplayCommand
{
    enum class Kind
    {
        Nothing, // an empty line or a comment
        Pair,
        Send,
        Icm,
        Idm,
        Group,
        Raw,
        Ack,
        Heartbeat,
        Wait,
        Expect,
        Status,
        Help,
        Quit,
    };

    // Limits that keep what a command builds inside one datagram the unit accepts (its
    // reassembly refuses 1455 characters and more) and keep a script's waits sane.
    static constexpr int MAX_SENTENCE = 1000;
    static constexpr int MAX_GROUP_TEXT = 1300;
    static constexpr int MAX_RAW_BYTES = 8192;
    static constexpr int MAX_PARAMETERS = 100;
    static constexpr int MAX_COMMAND_ID = 999;
    static constexpr int MAX_SECONDS = 86400;
    static constexpr qint64 DEFAULT_EXPECT_MS = 5000;

    Kind kind = Kind::Nothing;
    QString error;         // why the line was refused; empty when it is good
    QStringList sentences; // send, group: "$BODY" without checksum, as typed
    int commandId = 0;     // icm, idm
    QList<int> numbers;    // icm parameters (not available: NMEA_NA_INT)
    QStringList texts;     // idm parameters
    QByteArray bytes;      // raw
    bool on = false;       // ack
    int seconds = 0;       // heartbeat (0: off)
    qint64 ms = 0;         // wait; expect's time-out
    QString pattern;       // expect

    bool ok() const { return error.isEmpty(); }

    static DisplayCommand parse(const QString& line);
    static QString helpText();
};
