// Owner of the trip and total distance through water ("total_trip_setup"); the periodic
// thread stores both every ten seconds.
#pragma once

#include "setupowner.h"
#include "triptotal_setup_s.h"

// Lives in the main thread as a member of the system setup.
class TripTotal_Setup : public SetupOwner<TripTotal_Setup_s>
{
public:
    static constexpr const char* FileName = "total_trip_setup";

    // Reads the file (both distances 0 at first start).
    TripTotal_Setup();

    float getTotal() const { return m_record.getTotalDistance(); }
    float getTrip() const { return m_record.getTripDistance(); }

    // Distances are finite numbers not below zero; false when refused (record unchanged,
    // logged) or not saved. Each call writes.
    bool setTotal(float total);
    bool setTrip(float trip);
    // Both together; sets the received flag.
    bool setTotalTrip(float total, float trip);

    bool getDefaults();
    // What a reset of that level does to this record: levels 2 and 7 set both to 0.
    bool resetToDefault(int level);

protected:
    void applyReadFailureDefaults() override;
};
