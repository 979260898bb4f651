// The main unit's side of a software update from a display (command 33): writes the markers
// the update scripts read, removes the display package once it is fetched, and waits for the
// unit's own package to finish downloading before it hands over to the update.
#pragma once

#include "unittimer.h"

#include <QObject>
#include <QString>
#include <functional>

// Lives in the main thread with the system setup; its timers are timers of that loop.
class UpdateTransferWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr int TransferPollMs = 1000;
    static constexpr int TransferSettleMs = 60000;
    static constexpr int UpdateInfoDelayMs = 1000;
    static constexpr int UpdateLedPattern = 124;

    explicit UpdateTransferWatch(QObject* parent = nullptr);

    // Step 1: the display asks for the update to run ("update_now").
    void markUpdateNow();
    // Step 2 with the package selector: above 1 the display package has been fetched and is
    // removed from the web folder; odd, the unit's own package is on its way.
    void packageFetched(int selector);

    // Package selector of the update found on the USB stick: above 1 a display package is
    // included, odd a main-unit package.
    void setSelector(int selector) { m_selector = selector; }
    int getSelector() const { return m_selector; }
    int getTransferCounter() const { return transferCounter; }
    bool getStartUpdate() const { return startUpdate; }

    // The front LEDs belong to the board layer; the application hands in the setter.
    void setLedPatternHandler(std::function<void(int)> handler) { m_ledPatternHandler = std::move(handler); }
    // Whether a named process runs; by default asks "pidof" through the command runner.
    void setProcessCheck(std::function<bool(const QString&)> check) { m_processCheck = std::move(check); }
    bool checkForAppProcess(const QString& name) const;

public slots:
    // One step of waiting for the download; its timer calls it again.
    void checkIfTransferFinished();

signals:
    // Command 33 with (step, selector) to the displays.
    void sigSendUpdateStep(int step, int selector);
    // A second after the package is complete: time to read the update information.
    void sigUpdateInfoDue();

private:
    int transferCounter = 0;
    bool startUpdate = false;
    int m_selector = 0;
    UnitTimer transferTimer;
    UnitTimer updateInfoTimer;
    std::function<void(int)> m_ledPatternHandler;
    std::function<bool(const QString&)> m_processCheck;
};
