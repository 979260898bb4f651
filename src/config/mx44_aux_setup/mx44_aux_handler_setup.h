// Owner of the speed-pulse settings ("mx44_aux_handler_setup"): which speed the pulse output
// follows and how many pulses make a nautical mile.
#pragma once

#include "mx44_aux_handler_setup_s.h"
#include "setupowner.h"

// Lives in the main thread with the aux handler that owns it.
class MX44_Aux_Handler_Setup : public SetupOwner<MX44_Aux_Handler_Setup_S>
{
public:
    static constexpr const char* FileName = "mx44_aux_handler_setup";
    // Receivers of the pulses take a few hundred per mile; the bound keeps pulses per hour
    // (pulses per mile times knots) far inside an int.
    static constexpr int MaxPulsesPerMile = 10000;

    // Reads the file (defaults at first start).
    MX44_Aux_Handler_Setup();

    bool getSpeedPulseOutputSTW() const { return m_record.getSpeedPulseOutputSTW(); }
    int getPulsesPerMile() const { return m_record.getPulsesPerMile(); }

    // Store and write at once; pulses per mile are 1 to 10000. False when refused (record
    // unchanged, logged) or not saved.
    bool setSpeedPulseOutputSTW(bool value);
    bool setPulsesPerMile(int value);

    bool getDefaults();
    // What a reset of that level does to this record: the reset command leaves it alone;
    // 7 (first start) applies the defaults.
    bool resetToDefault(int level);

protected:
    void applyReadFailureDefaults() override;
};
