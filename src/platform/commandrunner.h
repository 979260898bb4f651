// Shell actions of the unit ("reboot", the network restart, gzip, rm, pidof). On the board
// they run; under a sandbox root they are appended to root + "/commands.log" instead, and
// file arguments must lie inside the root.
#pragma once

#include <QString>
#include <QStringList>

class CommandRunner
{
public:
    // Runs and waits; returns the exit code (-1 when it could not run). Under a sandbox root
    // records the command and returns 0.
    static int run(const QString& program, const QStringList& arguments);
    // Starts without waiting; false when it could not start (or was refused).
    static bool startDetached(const QString& program, const QStringList& arguments);
    // The file commands are recorded in under a sandbox root.
    static QString logPath();
};
