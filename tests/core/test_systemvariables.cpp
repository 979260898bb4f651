// The store of current values: time-out wiring, GPS speed choice, distances and their wraps,
// source switching and the averaging-period rules.
#include "coresetupfixture.h"
#include "msggga.h"
#include "nmeafield.h"
#include "rows.h"
#include "systemvariables.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The three lists cover 23 floats, 4 strings and 6 sentence values, 33 in all.
class SystemVariablesTest : public CoreSetupFixture
{
protected:
    QList<varFloat*> floats(SystemVariables& v)
    {
        return {v.trackDegreesTrue_GPS,
                v.averageSignalQuality,
                v.speedToWater_RV1,
                v.rateOfTurn,
                v.headingTrue_Gyro,
                v.headingTrue_SatLog,
                v.headingTrue_MagCompass,
                v.headingTrue_Gyro_THS,
                v.headingTrue_SatLog_THS,
                v.headingTrue_MagCompass_THS,
                v.headingMagnetic_Gyro,
                v.headingMagnetic_SatLog,
                v.headingMagnetic_MagCompass,
                v.longSpeedToGround_GPS_VTG,
                v.tranSpeedToGround_GPS_VTG,
                v.resSpeedToGround_GPS_VTG,
                v.resSpeedToGround_GPS_VTG_avg,
                v.longSpeedToGround_GPS_VBW,
                v.tranSpeedToGround_GPS_VBW,
                v.resSpeedToGround_GPS_VBW,
                v.longSpeedToGround_GPS_RMC,
                v.tranSpeedToGround_GPS_RMC,
                v.resSpeedToGround_GPS_RMC};
    }
    QList<varString*> strings(SystemVariables& v)
    {
        return {v.utcTime_ZDG, v.utcTime_ZDA, v.utcTime_GGA, v.utcTime_RMC};
    }
    QList<varNmeaMsg*> sentences(SystemVariables& v)
    {
        return {v.msgGGA, v.msgGLL, v.msgDPT, v.msgDPT_SD, v.msgDAT4, v.msgDAT5};
    }
    // Stand-ins for data models: only their identity is looked at here.
    int models[4] = {};
    // The pointers are built from int addresses, so they may only be compared, never dereferenced.
    RV2DataModel* model(int i) { return reinterpret_cast<RV2DataModel*>(&models[i]); }
};

} // namespace

TEST_F(SystemVariablesTest, EveryValueTimesOutOnTheTenthTickButDistancesNever)
{
    SystemVariables vars(setup.get());
    const MsgGGA gga;
    for (varFloat* f : floats(vars))
        f->setValue(1.0f, now());
    for (varString* s : strings(vars))
        s->setValue(QStringLiteral("120000"), now());
    for (varNmeaMsg* m : sentences(vars))
        m->setNmeaMessage(&gga, now());
    // Guards against the lists no longer covering all 33 values.
    ASSERT_EQ(floats(vars).size() + strings(vars).size() + sentences(vars).size(), 33);

    // Nine ticks keep every value valid, and the tenth invalidates every listed value. Twenty more
    // ticks leave the distance totals valid.
    for (int tick = 0; tick < 9; ++tick)
        vars.slotTimeCounter();
    for (varFloat* f : floats(vars))
        EXPECT_TRUE(f->getValidity());
    vars.slotTimeCounter();
    for (varFloat* f : floats(vars))
        EXPECT_FALSE(f->getValidity());
    for (varString* s : strings(vars))
        EXPECT_FALSE(s->getValidity());
    for (varNmeaMsg* m : sentences(vars))
        EXPECT_FALSE(m->getValidity());
    for (int tick = 0; tick < 20; ++tick)
        vars.slotTimeCounter();
    EXPECT_TRUE(vars.totalCumulativeWaterDistance->getValidity());
    EXPECT_TRUE(vars.groundDistanceSinceReset->getValidity());
}

TEST_F(SystemVariablesTest, GpsSpeedIsTheFirstValidOfVtgVbwRmc)
{
    SystemVariables vars(setup.get());
    // With nothing set, all three return the marker.
    EXPECT_EQ(vars.getSOG_R_GPS(), NMEA_NA_FLOAT);
    EXPECT_EQ(vars.getSOG_L_GPS(), NMEA_NA_FLOAT);
    EXPECT_EQ(vars.getSOG_T_GPS(), NMEA_NA_FLOAT);
    // Each direction is chosen separately in the order VTG, VBW, RMC. Longitudinal falls back to
    // RMC's 2.9 because neither VTG nor VBW has it, and transverse comes from VBW's 0.2.
    vars.resSpeedToGround_GPS_RMC->setValue(3.0f, now());
    vars.longSpeedToGround_GPS_RMC->setValue(2.9f, now());
    EXPECT_FLOAT_EQ(vars.getSOG_R_GPS(), 3.0f);
    vars.resSpeedToGround_GPS_VBW->setValue(2.0f, now());
    EXPECT_FLOAT_EQ(vars.getSOG_R_GPS(), 2.0f);
    vars.resSpeedToGround_GPS_VTG->setValue(1.0f, now());
    vars.tranSpeedToGround_GPS_VBW->setValue(0.2f, now());
    EXPECT_FLOAT_EQ(vars.getSOG_R_GPS(), 1.0f);
    EXPECT_FLOAT_EQ(vars.getSOG_L_GPS(), 2.9f);
    EXPECT_FLOAT_EQ(vars.getSOG_T_GPS(), 0.2f);
    // Invalidating VTG hands the resultant back to VBW's 2.0.
    vars.resSpeedToGround_GPS_VTG->setValidity(false);
    EXPECT_FLOAT_EQ(vars.getSOG_R_GPS(), 2.0f);
}

TEST_F(SystemVariablesTest, DistancesStartFromTheStoredTripAndTotal)
{
    // Water total and RV1 total start at 1234.5 and both water trips at 12.25. The ground total
    // starts from the trip value 12.25, and the ground trip starts at 0.
    ASSERT_TRUE(setup->getTripTotalSetup().setTotalTrip(1234.5f, 12.25f));
    SystemVariables vars(setup.get());
    EXPECT_DOUBLE_EQ(vars.totalCumulativeWaterDistance->getValue(), 1234.5);
    EXPECT_DOUBLE_EQ(vars.waterDistanceSinceReset->getValue(), 12.25);
    EXPECT_DOUBLE_EQ(vars.totalCumulativeGroundDistance->getValue(), 12.25);
    EXPECT_DOUBLE_EQ(vars.groundDistanceSinceReset->getValue(), 0.0);
    EXPECT_DOUBLE_EQ(vars.totalCumulativeWaterDistanceRV1->getValue(), 1234.5);
    EXPECT_DOUBLE_EQ(vars.waterDistanceSinceResetRV1->getValue(), 12.25);

    // Adds 0.5 to water and 0.25 to ground, and stamps the trip with the time passed in, not the
    // clock.
    vars.addTraveledDistances(0.5f, 0.25f, now() + 500);
    EXPECT_DOUBLE_EQ(vars.totalCumulativeWaterDistance->getValue(), 1235.0);
    EXPECT_DOUBLE_EQ(vars.waterDistanceSinceReset->getValue(), 12.75);
    EXPECT_DOUBLE_EQ(vars.totalCumulativeGroundDistance->getValue(), 12.5);
    EXPECT_DOUBLE_EQ(vars.groundDistanceSinceReset->getValue(), 0.25);
    EXPECT_EQ(vars.waterDistanceSinceReset->getTimeStamp(), now() + 500);
    // The marker and NaN add nothing to either distance.
    vars.addTraveledDistances(NMEA_NA_FLOAT, std::numeric_limits<float>::quiet_NaN(), now());
    EXPECT_DOUBLE_EQ(vars.totalCumulativeWaterDistance->getValue(), 1235.0);
    EXPECT_DOUBLE_EQ(vars.groundDistanceSinceReset->getValue(), 0.25);
}

TEST_F(SystemVariablesTest, TripWrapsAtItsSinglePrecisionLimitWhileTheTotalRunsOn)
{
    ASSERT_TRUE(setup->getTripTotalSetup().setTotalTrip(999998.0f, 99999.75f));
    SystemVariables vars(setup.get());
    vars.addTraveledDistances(0.125f, 0.0f, now()); // 99999.875, just below 99999.8984375
    EXPECT_DOUBLE_EQ(vars.waterDistanceSinceReset->getValue(), 99999.875);
    // 99999.875 + 0.125 is 100000, past the limit, so the trip restarts at 0 while the total runs
    // on to 999998.25.
    vars.addTraveledDistances(0.125f, 0.0f, now()); // past the limit
    EXPECT_DOUBLE_EQ(vars.waterDistanceSinceReset->getValue(), 0.0);
    EXPECT_DOUBLE_EQ(vars.totalCumulativeWaterDistance->getValue(), 999998.25);
    // 999998.25 + 0.75 reaching 999999.0 sets the total to 0, while the trip simply grows to 0.75.
    vars.addTraveledDistances(0.75f, 0.0f, now()); // total reaches 999999.0
    EXPECT_DOUBLE_EQ(vars.totalCumulativeWaterDistance->getValue(), 0.0);
    EXPECT_DOUBLE_EQ(vars.waterDistanceSinceReset->getValue(), 0.75);
}

TEST_F(SystemVariablesTest, SourceSwitchingFollowsTheSimulatorAndTheDat5Choice)
{
    SystemVariables vars(setup.get());
    // Without simulator models the call returns false and leaves simulation off.
    EXPECT_FALSE(vars.changeRV2Source(1)); // no simulator models yet: nothing changes
    EXPECT_FALSE(vars.bIsSimulation);

    // Both current pointers start at the first sensor model.
    vars.setDataModels(model(0), model(1));
    vars.setSimulatorDataModels(model(2), model(3));
    EXPECT_EQ(vars.currentRV2data, model(0));
    EXPECT_EQ(vars.currentRV2stwData, model(0));

    // This moves only the STW pointer, to the second model.
    vars.changeSourceDat(true);
    EXPECT_EQ(vars.currentRV2stwData, model(1));
    EXPECT_EQ(vars.currentRV2data, model(0));

    // Source 2 points both at the second simulator model and sets simulation. Source 7 is refused
    // and changes nothing. Source 1 points at the first simulator model.
    EXPECT_TRUE(vars.changeRV2Source(2));
    EXPECT_TRUE(vars.bIsSimulation);
    EXPECT_EQ(vars.currentRV2data, model(3));
    EXPECT_EQ(vars.currentRV2stwData, model(3));
    vars.changeSourceDat(false); // a simulator keeps answering
    EXPECT_EQ(vars.currentRV2stwData, model(3));
    EXPECT_FALSE(vars.changeRV2Source(7));
    EXPECT_EQ(vars.currentRV2data, model(3));

    EXPECT_TRUE(vars.changeRV2Source(1));
    EXPECT_EQ(vars.currentRV2data, model(2));

    // Back on source 0, useDat5 decides where STW points: the second model when on, the first when
    // off.
    setup->getSimulationParameters().setUseDat5(true);
    EXPECT_TRUE(vars.changeRV2Source(0));
    EXPECT_FALSE(vars.bIsSimulation);
    EXPECT_EQ(vars.currentRV2data, model(0));
    EXPECT_EQ(vars.currentRV2stwData, model(1));
    setup->getSimulationParameters().setUseDat5(false);
    vars.changeRV2Source(0);
    EXPECT_EQ(vars.currentRV2stwData, model(0));
}

namespace {

// name labels the test instance; tonnage goes into the setup and seconds is the expected averaging
// period.
struct TonnageRow
{
    const char* name;
    float tonnage;
    int seconds;
};

class RecommendedAveraging : public CoreSetupFixture, public ::testing::WithParamInterface<TonnageRow>
{
};

} // namespace

// Building the variables stores the recommendation as the setup's averaging time.
TEST_P(RecommendedAveraging, FollowsTheTonnageAndIsStored)
{
    ASSERT_TRUE(setup->getRv2Setup().setTonnage(GetParam().tonnage));
    SystemVariables vars(setup.get());
    EXPECT_EQ(vars.getRecomendedAveragingLenght(), GetParam().seconds);
    EXPECT_EQ(setup->getRv2Setup().getAveragingTime(), GetParam().seconds);
}

// Up to 1000 gives 10 s, above 1000 up to 50000 gives 25 s, and above 50000 gives 40 s.
INSTANTIATE_TEST_SUITE_P(Tonnage, RecommendedAveraging,
                         ::testing::Values(TonnageRow{"SmallBoat", 0.0f, 10},
                                           TonnageRow{"AtOneThousand", 1000.0f, 10},
                                           TonnageRow{"JustAboveOneThousand", 1000.5f, 25},
                                           TonnageRow{"AtFiftyThousand", 50000.0f, 25},
                                           TonnageRow{"LargeShip", 50001.0f, 40}),
                         rowName<TonnageRow>);

TEST_F(SystemVariablesTest, NegativeAveragingPeriodMeansTheRecommendation)
{
    ASSERT_TRUE(setup->getRv2Setup().setTonnage(20000.0f));
    SystemVariables vars(setup.get());
    // An explicit 15 s is taken as is. A negative period falls back to the recommendation, 25 s
    // for 20000, and stores it in the setup.
    vars.slotSetAveragingPeriodS(15);
    EXPECT_EQ(vars.getAveragingPeriod(), 15);
    vars.slotSetAveragingPeriodS(-1);
    EXPECT_EQ(vars.getAveragingPeriod(), 25);
    EXPECT_EQ(setup->getRv2Setup().getAveragingTime(), 25);
}

TEST_F(SystemVariablesTest, OutputConfigurationChangeIsSignalled)
{
    SystemVariables vars(setup.get());
    QSignalSpy spy(&vars, &SystemVariables::sigOutputConfigurationChanged);
    // The signal carries the name it was given.
    vars.EmitSiOutputConfigurationChanged(QStringLiteral("Nmea_1"));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("Nmea_1"));
}
