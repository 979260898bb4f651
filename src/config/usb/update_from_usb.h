// Software packages on the service stick: the main unit's package is placed where the
// update script takes it, the displays' package where the web server serves it to them,
// and the displays are told that an update is available.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class Logger;

// Lives in the main thread; its slot runs from the logger's once-a-second stick check.
class Update_From_USB : public QObject
{
    Q_OBJECT
public:
    // Front LED patterns while the stick is read and when it is done.
    static constexpr int LedPatternReading = 60;
    static constexpr int LedPatternDone = 28;

    explicit Update_From_USB(QObject* parent = nullptr);

    void connectToLogger(Logger* logger);
    // The front LEDs belong to the board layer; the wiring hands in the setter.
    void setLedPatternHandler(std::function<void(int)> handler) { m_leds = std::move(handler); }

    // 1 the main unit's package, 2 the displays', 3 both, 0 none.
    int getUpdateFor() const { return updateFor; }
    void setUpdateFor(int value) { updateFor = value; }

    const QString mainNameFilter = QStringLiteral("PK_R004");
    const QString uiNameFilter = QStringLiteral("PK_R005*");
    const QString mainUpdateDestinationPath = QStringLiteral("/opt/version_info/update/PK_R004");
    const QString uiUpdateDestinationPath = QStringLiteral("/var/www/PK_R005");
    static constexpr const char* UpdateFolder = "/media/usb0/update";

public slots:
    void slotDeviceDetected();

signals:
    void sigUpdateAvailable();

private:
    // Copies the one file matching the filter to the destination; false when there is not
    // exactly one or the copy failed (then nothing is left at the destination).
    bool takePackage(const QString& folder, const QString& filter, const QString& destination);
    void setLeds(int pattern);

    int updateFor = 3;
    std::function<void(int)> m_leds;
};
