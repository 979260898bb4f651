/*
 * Runs the main unit's update steps: the request marker, removal of the fetched display package,
 * and the wait for the unit's own package. startUpdate switches checkIfTransferFinished between
 * polling for wget and the completion phase, which writes the availability marker and starts the
 * timer behind sigUpdateInfoDue.
 */
#include "updatetransferwatch.h"

#include "pathresolver.h"
#include "systemsetup.h"

UpdateTransferWatch::UpdateTransferWatch(QObject* parent)
    : QObject(parent), transferTimer(this), updateInfoTimer(this)
{
    // Single-shot so each step decides whether to re-arm and with which interval.
    transferTimer.setSingleShot(true);
    connect(&transferTimer, &UnitTimer::timeout, this, &UpdateTransferWatch::checkIfTransferFinished);
    updateInfoTimer.setSingleShot(true);
    updateInfoTimer.setInterval(UpdateInfoDelayMs);
    connect(&updateInfoTimer, &UnitTimer::timeout, this, &UpdateTransferWatch::sigUpdateInfoDue);
}

void UpdateTransferWatch::markUpdateNow()
{
    SystemSetup::rewriteWholeFile(QStringLiteral("yes"), QStringLiteral("/opt/version_info/update_now"));
}

void UpdateTransferWatch::packageFetched(int selector)
{
    m_selector = selector;
    if (selector > 1)
        SystemSetup::sendCommandToSystem(QStringLiteral("rm"),
                                         {PathResolver::resolve(QStringLiteral("/var/www/PK_R005"))});
    // Odd selector: startUpdate is set first, so the call below goes straight to the completion
    // branch instead of polling.
    if (selector % 2 != 0) {
        startUpdate = true;
        checkIfTransferFinished();
    }
}

// Alternates between two states: waiting for the download (polled every second while "wget"
// runs, then a minute for the package to settle) and the package complete.
void UpdateTransferWatch::checkIfTransferFinished()
{
    if (startUpdate) {
        if (m_ledPatternHandler)
            m_ledPatternHandler(UpdateLedPattern);
        SystemSetup::rewriteWholeFile(QStringLiteral("yess"),
                                      QStringLiteral("/opt/version_info/update_available"));
        updateInfoTimer.start();
        startUpdate = false;
        return;
    }
    // Once wget is gone, step 2 is reported, and the completion branch runs on the timer's next
    // call, TransferSettleMs (60 s) later.
    if (!checkForAppProcess(QStringLiteral("wget"))) {
        emit sigSendUpdateStep(2, m_selector);
        startUpdate = true;
        transferTimer.start(TransferSettleMs);
        return;
    }
    ++transferCounter;
    transferTimer.start(TransferPollMs);
}

bool UpdateTransferWatch::checkForAppProcess(const QString& name) const
{
    if (m_processCheck)
        return m_processCheck(name);
    return SystemSetup::sendCommandToSystem(QStringLiteral("pidof"), {name}) == 0;
}
