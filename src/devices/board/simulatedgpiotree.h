// The kernel's side of the sysfs GPIO tree under a sandbox root: writing a line number to
// "export" makes the line's "pio<port><pin>" directory appear with its "value", "direction"
// and "edge" files, named as the SAMA5D3 kernel names them (85 -> "pioC21"); "unexport"
// removes it again. Runs a watcher thread of its own.
#pragma once

#include <QString>
#include <thread>

class SimulatedGpioTree
{
public:
    explicit SimulatedGpioTree(const QString& root);
    ~SimulatedGpioTree();
    SimulatedGpioTree(const SimulatedGpioTree&) = delete;
    SimulatedGpioTree& operator=(const SimulatedGpioTree&) = delete;

    // "C21" for 85: ports A to E with 32 lines each; "" for a number the board does not have.
    static QString lineName(int number);
    // The host folder "/sys/class/gpio" under the root.
    QString gpioFolder() const { return m_folder; }
    bool isWatching() const { return m_notifyFd >= 0; }

private:
    void watch();
    void handleWrite(const QString& file);
    void exportLine(int number);
    void unexportLine(int number);

    QString m_folder;
    int m_notifyFd = -1;
    int m_wakeFd = -1;
    std::thread m_thread;
};
