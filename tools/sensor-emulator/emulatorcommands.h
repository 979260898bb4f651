// The emulator's small command language, one command a line, shared by the command-line
// options, scripts and standard input. `helpText()` is its reference.
#pragma once

#include <QString>
#include <QStringList>

class SensorEmulator;

class EmulatorCommands
{
public:
    struct Result
    {
        bool ok = true;
        QString message; // the reason of a failure, or what "status" and "help" print
        bool quit = false;
    };

    explicit EmulatorCommands(SensorEmulator* emulator) : m_emulator(emulator) {}

    Result execute(const QString& line);
    // Checks a command without carrying it out (scripts are checked whole before they
    // run). Whether new values still fit in one sentence is only known when they are set.
    Result check(const QString& line) const;

    // Names `set` accepts; each is also a command-line option "--NAME VALUE".
    static QStringList valueNames();
    static QString helpText();

private:
    Result run(const QString& line, bool apply) const;
    Result runSet(const QStringList& words, bool apply) const;
    Result runFault(const QStringList& words, bool apply) const;

    SensorEmulator* m_emulator;
};
