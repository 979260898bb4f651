// How the speed-pulse output works, as stored in "mx44_aux_handler_setup". The property names
// are the file's keys.
#pragma once

#include "setuprecord.h"

#include <QObject>
#include <QString>

// A value object; used on the thread of its owner (the main thread).
class MX44_Aux_Handler_Setup_S : public SetupRecord
{
    Q_OBJECT
    Q_PROPERTY(bool speedPulseOutputSTW READ getSpeedPulseOutputSTW WRITE setSpeedPulseOutputSTW)
    Q_PROPERTY(int pulsesPerMile READ getPulsesPerMile WRITE setPulsesPerMile)

public:
    MX44_Aux_Handler_Setup_S() = default;

    bool getSpeedPulseOutputSTW() const { return speedPulseOutputSTW; }
    void setSpeedPulseOutputSTW(bool value) { speedPulseOutputSTW = value; }
    int getPulsesPerMile() const { return pulsesPerMile; }
    void setPulsesPerMile(int value) { pulsesPerMile = value; }

private:
    // The defaults: pulses follow STW, 200 per nautical mile.
    bool speedPulseOutputSTW = true;
    int pulsesPerMile = 200;
};
