// The service engineer's USB stick: on every insertion the unit's setup and calibration
// tables are copied to the stick, and a setup offered on the stick is taken into folders
// beside the live ones, to be merged at the next start (the process restarts for it).
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class Logger;

// Lives in the main thread; its slot runs from the logger's once-a-second stick check.
class USB_setup_manipulation : public QObject
{
    Q_OBJECT
public:
    // The serial number a unit has until one is set; such a unit takes the imported one.
    static constexpr quint32 SerialNumberNeverSet = 99999;
    static constexpr qint64 MaxImportFileBytes = 1024 * 1024;

    explicit USB_setup_manipulation(QObject* parent = nullptr);

    // The unit's serial number names its folder on the stick and decides whether an import
    // may replace it; 99999 until handed in.
    void setSerialNumberSource(std::function<quint32()> source) { m_serialNumber = std::move(source); }
    // What restartApp does; by default the program is started again detached with "-qws"
    // and this process leaves its event loop with 0.
    void setRestartHandler(std::function<void()> handler) { m_restart = std::move(handler); }
    void connectToLogger(Logger* logger);

    // Board paths of the stick's folders.
    static QString exportFolder(quint32 serialNumber);
    static QString uploadSetupFolder();
    static QString uploadConfigurationFolder();

    bool copyToStick();
    bool checkWhetherToCopyFromStick() const;
    bool checkWhetherToCopyConfigFromStick() const;
    // Take the stick's setup (checked against the unit's files first) or tables into
    // "new_setup_files" / "new_configuration_files", without their markers; a failed copy
    // leaves no folder behind.
    bool copyFromStick();
    bool copyConfigFromStick();
    void restartApp();

public slots:
    void slotDeviceDetected();

private:
    quint32 serialNumber() const;

    std::function<quint32()> m_serialNumber;
    std::function<void()> m_restart;
};
