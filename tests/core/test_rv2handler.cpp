// The sensor data handler: qualities and LEDs, the identical-speed watchdog, the SOG source,
// the diagnostic records, the water-current modes, depth-mode switching and the sentences the
// unit builds for the sensor.
#include "coresetupfixture.h"
#include "depthtrendevaluator.h"
#include "errorcounter.h"
#include "gps_input.h"
#include "mx_44_adc_results.h"
#include "nmeafield.h"
#include "receivednmeahandler.h"
#include "rv2.h"
#include "rv2_handler.h"
#include "rv2datamodel.h"
#include "sensor_data_validator.h"
#include "sensorinfo.h"
#include "sentences/msgdat.h"
#include "sentences/msgicm.h"
#include "sentences/msgsnf.h"
#include "systemvariables.h"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>

namespace {

// Each test gets a fresh handler over its own system variables and GPS input, and a record of
// every LED pattern the handler reports. The fixture keeps its own sentence time, which moves only
// through feed.
class RV2HandlerTest : public CoreSetupFixture
{
protected:
    RV2HandlerTest() : vars(setup.get())
    {
        // The RV2 object is one shared instance holding pulse length and power level, so it is
        // reset on both sides of a test; the shallow-water test relies on starting from pulse
        // length 3.
        RV2::resetInstance();
        // Set before the data models are built. The dispatch test shows that in the "SAT LOG" mode
        // data sentences are dropped without being counted.
        setup->getRv2Setup().setOutputParams(QStringLiteral("SOG + STW"));
        // This fills vars.rv2data, which most tests read. It is handed the GPS input that the
        // lost-bottom test later fills with speeds.
        vars.createDataModels(&gps);
        handler = std::make_unique<RV2_Handler>(&vars, nullptr);
        handler->setErrorCounter(&errors);
        // Every reported pattern is appended in order, so a test can check both the current
        // pattern and the sequence of changes.
        handler->setLedPatternHandler([this](int p) { leds << p; });
    }
    ~RV2HandlerTest() override { RV2::resetInstance(); }

    // Builds a data-set-4 sentence with the four qualities in the order qfw, qaw, qfg, qag. Water
    // (10.3) and ground (10.5) speeds differ by default, so fed sentences never build up the
    // identical-speed count.
    static MsgDAT dat(int qfw, int qaw, int qfg, int qag, float depth = 60.0f, float water = 10.3f,
                      float ground = 10.5f)
    {
        return MsgDAT(4, water, qfw, 0.3f, qaw, 23.0f, 0, 0, 0, ground, qfg, 0.4f, qag, depth, depth);
    }
    // Water and ground speeds the same on both beams.
    static MsgDAT same(float speed, float groundOffset = 0.0f)
    {
        // With groundOffset 0 every such sentence adds to the identical-speed count. An offset of
        // 0.1 is enough to reset it, as the watchdog test shows.
        return MsgDAT(4, speed, 9, 0.5f, 9, 23.0f, 0, 0, 0, speed + groundOffset, 9, 0.5f, 9, 60.0f, 60.0f);
    }
    // The sentence stamp and the fixed clock advance together by 500 ms, so time-based checks in
    // the handler see the same time as the sentence. Sixty feeds therefore span 30 s.
    void feed(MsgDAT d)
    {
        t += 500;
        Clock::setFixedMs(static_cast<qint64>(t));
        handler->handleDatMsg(&d, t);
    }

    quint64 t = now();
    GPS_Input gps;
    SystemVariables vars;
    ErrorCounter errors;
    std::unique_ptr<RV2_Handler> handler;
    QList<int> leds;
};

} // namespace

TEST_F(RV2HandlerTest, QualitiesSetRawValiditiesCountBadSentencesAndChooseTheLeds)
{
    struct Row
    {
        const char* name;
        int qfw, qaw, qfg, qag;
        bool stwLong, stwTra, sogLong, sogTra;
        int led;
    };
    // Quality 3 on every beam gives pattern 92 and no error. A 2, a 0 or a missing quality on one
    // beam clears only that beam's raw validity, counts one bad-quality sentence and gives pattern
    // 60.
    const Row rows[] = {
        {"AllGood", 3, 3, 3, 3, true, true, true, true, 92},
        {"ForwardWaterTwo", 2, 3, 3, 3, false, true, true, true, 60},
        {"AftGroundZero", 9, 9, 9, 0, true, true, true, false, 60},
        {"QualityMissing", NMEA_NA_INT, 9, 9, 9, false, true, true, true, 60},
    };
    // This is the expected running total of the error counter. It grows only on rows expecting
    // pattern 60, so it ends at 3 after the four rows.
    uint bad = 0;
    for (const Row& row : rows) {
        feed(dat(row.qfw, row.qaw, row.qfg, row.qag));
        EXPECT_EQ(vars.rv2data->getStwLongRawValid(), row.stwLong) << row.name;
        EXPECT_EQ(vars.rv2data->getStwTraRawValid(), row.stwTra) << row.name;
        EXPECT_EQ(vars.rv2data->getSogLongRawValid(), row.sogLong) << row.name;
        EXPECT_EQ(vars.rv2data->getSogTraRawValid(), row.sogTra) << row.name;
        bad += row.led == 60 ? 1 : 0;
        EXPECT_EQ(errors.getErrorCountByID(ERR_TYPE_BAD_SIG_QUALITY), bad) << row.name;
        EXPECT_EQ(handler->ledPattern(), row.led) << row.name;
    }
}

TEST_F(RV2HandlerTest, LedsReturnToIdleTwoHundredMillisecondsAfterTheLastSentence)
{
    feed(dat(9, 9, 9, 9));
    // feed fixed the clock at the sentence time. At 199 ms after it the pattern still holds, and
    // at exactly 200 ms it drops to 28.
    Clock::advanceMs(199);
    EXPECT_EQ(handler->ledPattern(), 92);
    Clock::advanceMs(1);
    EXPECT_EQ(handler->ledPattern(), 28);
    // Only two reports arrive, so the pattern is not reported again while it stays the same.
    EXPECT_EQ(leds, (QList<int>{92, 28}));
}

TEST_F(RV2HandlerTest, SixtyIdenticalSpeedSentencesAskForOneReload)
{
    QSignalSpy reload(handler.get(), &RV2_Handler::sigReloadSensorRV2);
    // Fifty-nine identical sentences only count. The sixtieth differs by 0.1 in ground speed,
    // which resets the count to 0 without a reload. Sixty identical sentences then ask for exactly
    // one reload and restart the count.
    for (int n = 0; n < 59; ++n)
        feed(same(10.0f));
    EXPECT_EQ(handler->identicalSpeedCount(), 59);
    feed(same(10.0f, 0.1f));
    EXPECT_EQ(reload.count(), 0);
    EXPECT_EQ(handler->identicalSpeedCount(), 0);
    for (int n = 0; n < 60; ++n)
        feed(same(10.0f));
    EXPECT_EQ(reload.count(), 1);
    EXPECT_EQ(handler->identicalSpeedCount(), 0);
}

TEST_F(RV2HandlerTest, IdenticalSpeedsNeverReloadWhileSimulating)
{
    // With simulation on, even 130 identical sentences (more than twice 60) ask for no reload.
    setup->getSimulationParameters().setSimulationModeOn(true);
    QSignalSpy reload(handler.get(), &RV2_Handler::sigReloadSensorRV2);
    for (int n = 0; n < 130; ++n)
        feed(same(10.0f));
    EXPECT_EQ(reload.count(), 0);
}

TEST_F(RV2HandlerTest, LostBottomTakesSogFromGpsAndWithoutGpsKeepsTheFlag)
{
    // Twelve good sentences leave the SOG with the sensor. Three sentences with ground qualities 0
    // and no depth then make the uncalibrated sensor SOG invalid.
    for (int n = 0; n < 12; ++n)
        feed(dat(9, 9, 9, 9));
    EXPECT_FALSE(vars.bSOG_fromGPS);
    for (int n = 0; n < 3; ++n)
        feed(dat(9, 9, 0, 0, NMEA_NA_FLOAT));
    EXPECT_FALSE(vars.rv2data->sogResBoatNoCallib.getValidity());
    // While no GPS speed is valid, the handler leaves the flag as it finds it, whether true or
    // false.
    vars.bSOG_fromGPS = true;
    feed(dat(9, 9, 0, 0, NMEA_NA_FLOAT));
    EXPECT_TRUE(vars.bSOG_fromGPS) << "no GPS: the flag stays";
    vars.bSOG_fromGPS = false;
    feed(dat(9, 9, 0, 0, NMEA_NA_FLOAT));
    EXPECT_FALSE(vars.bSOG_fromGPS);

    // The GPS speeds are set both in the system variables and in the GPS input the models were
    // built with. After that the flag turns true and the calibrated SOG takes the GPS value 9.0.
    vars.resSpeedToGround_GPS_VTG->setValue(9.0f, t);
    gps.speedKnotsFromVTG.setValue(9.0f, t);
    gps.speedLongKnots.setValue(9.0f, t);
    gps.speedTransKnots.setValue(0.2f, t);
    feed(dat(9, 9, 0, 0, NMEA_NA_FLOAT));
    EXPECT_TRUE(vars.bSOG_fromGPS);
    EXPECT_FLOAT_EQ(vars.rv2data->sogResBoatCallibrated.getValue(), 9.0f);
}

TEST_F(RV2HandlerTest, DiagnosticRecordPerDat4OrCombinedWithTheNextDat5)
{
    QList<QList<int>> sent;
    // The slot owns each emitted message and deletes it when it returns. ASSERT_NE inside the
    // lambda only leaves the lambda, not the test.
    QObject::connect(handler.get(), &RV2_Handler::sigSendSingleOnUdpOutput, [&sent](NmeaMessage* m) {
        std::unique_ptr<NmeaMessage> owned(m);
        auto* icm = dynamic_cast<MsgICM*>(m);
        ASSERT_NE(icm, nullptr);
        EXPECT_EQ(icm->commandID, 32);
        sent << icm->msgParameters;
    });
    feed(dat(9, 8, 7, 6, 61.25f));
    ASSERT_EQ(sent.size(), 1);
    // Speeds, depths and the 0.3, 0.4 and 23.0 values are scaled by 100 (10.3 becomes 1030, 61.25
    // becomes 6125, 0.3 becomes 30). The qualities 9, 8, 7, 6 pass through unchanged.
    EXPECT_EQ(sent.at(0), (QList<int>{1030, 30, 1050, 40, 9, 8, 7, 6, 6125, 6125, 3, 2300}));

    setup->getSimulationParameters().setUseDat5(true);
    feed(dat(9, 8, 7, 6, 61.25f));
    EXPECT_EQ(sent.size(), 1) << "DAT4 only stores its part";
    MsgDAT d5(5, 11.0f, 5, 1.0f, 4, 23.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // The DAT5 arrives 250 ms after the held DAT4. Its water speed 11.0 (1100), its 1.0 (100) and
    // its qualities 5 and 4 replace the water entries, while the ground, depth and remaining
    // entries come from the DAT4.
    handler->handleDatMsg(&d5, t + 250);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(1), (QList<int>{1100, 100, 1050, 40, 5, 4, 7, 6, 6125, 6125, 3, 2300}));
}

TEST_F(RV2HandlerTest, WaterCurrentModes)
{
    setup->getCalibration().setInstalationAngle(0.0001f);
    struct Row
    {
        const char* name;
        CurrentCalculationEnum mode;
        bool sogFromGps;
        bool gps;
        bool current;
        bool wcFromGps;
    };
    // USE_SOG gives a current only while SOG comes from the sensor. USE_GPS needs valid GPS
    // longitudinal and transverse speeds and marks the current as from GPS. AUTO_CALC follows
    // bSOG_fromGPS even when the GPS speeds are invalid.
    const Row rows[] = {
        {"SensorSogGivesTheCurrent", USE_SOG, false, false, true, false},
        {"SogFromGpsGivesNoneInSogMode", USE_SOG, true, true, false, false},
        {"GpsModeWithGps", USE_GPS, false, true, true, true},
        {"GpsModeWithoutGps", USE_GPS, false, false, false, false},
        {"AutoFollowsTheSogSource", AUTO_CALC, true, false, true, true},
    };
    // Four good sentences first, so that the sensor speeds every row works from are valid.
    for (int n = 0; n < 4; ++n)
        feed(dat(9, 9, 9, 9));
    for (const Row& row : rows) {
        setup->getRv2Setup().setCurrentCorrection(row.mode);
        // Each row sets or clears both GPS speeds itself, so nothing carries over from the
        // previous row.
        for (varFloat* v : {vars.longSpeedToGround_GPS_VTG, vars.tranSpeedToGround_GPS_VTG})
            row.gps ? v->setValue(10.0f, t) : v->setValidity(false);
        vars.bSOG_fromGPS = row.sogFromGps;
        handler->calculateCurrentRv2Data();
        EXPECT_EQ(vars.rv2data->wcRes.getValidity(), row.current) << row.name;
        EXPECT_EQ(vars.bWC_fromGPS, row.wcFromGps) << row.name;
    }
}

TEST_F(RV2HandlerTest, ShallowWaterSwitchesThePingsAndAsksForAConfiguration)
{
    QSignalSpy config(handler.get(), &RV2_Handler::sigSendConfigToSensor);
    RV2* rv2 = RV2::getInstance();
    ASSERT_EQ(rv2->nWaterTrackPulseLength, 3);
    // Fifty-nine shallow (20 m) sentences send nothing. The sixtieth, after 30 s of sentence time,
    // switches to LOW, sets pulse length 1 and power level 3, and asks for one configuration.
    for (int n = 0; n < 59; ++n)
        feed(dat(9, 9, 9, 9, 20.0f));
    EXPECT_EQ(config.count(), 0);
    feed(dat(9, 9, 9, 9, 20.0f));
    EXPECT_EQ(config.count(), 1);
    EXPECT_EQ(handler->depthModeEvaluator().getMode(), QStringLiteral("LOW"));
    EXPECT_EQ(rv2->nWaterTrackPulseLength, 1) << "shallow ping 2 has index 1";
    EXPECT_EQ(rv2->nWaterTrackPowerLevel, 3);
    // Five deep sentences are enough to switch back to HIGH and pulse length 3. That makes two
    // switches and two configurations.
    for (int n = 0; n < 5; ++n)
        feed(dat(9, 9, 9, 9, 60.0f));
    EXPECT_EQ(config.count(), 2);
    EXPECT_EQ(handler->depthModeEvaluator().getMode(), QStringLiteral("HIGH"));
    EXPECT_EQ(rv2->nWaterTrackPulseLength, 3);
    EXPECT_EQ(handler->depthModeSwitchCount(), 2);
}

TEST_F(RV2HandlerTest, SwitchToAPulseLengthAlreadyInForceIsCountedButSendsNothing)
{
    // With shallow ping length 8, the switch after 60 shallow sentences is still counted once. No
    // configuration is sent, because the pulse length in force does not change.
    setup->getRv2Setup().setShalowWaterPingLenght(8);
    QSignalSpy config(handler.get(), &RV2_Handler::sigSendConfigToSensor);
    for (int n = 0; n < 60; ++n)
        feed(dat(9, 9, 9, 9, 20.0f));
    EXPECT_EQ(handler->depthModeSwitchCount(), 1);
    EXPECT_EQ(config.count(), 0);
}

TEST_F(RV2HandlerTest, SetupChangeOfASettingTheSensorCarriesReconfiguresOnce)
{
    QSignalSpy config(handler.get(), &RV2_Handler::sigSendConfigToSensor);
    // Only a real change of a sensor setting asks for a configuration. The second call after the
    // sampling-distance change finds nothing new and sends nothing.
    handler->slotSensorSetupChanged();
    EXPECT_EQ(config.count(), 0) << "nothing changed";
    setup->getRv2Setup().setSamplingDistance(5);
    handler->slotSensorSetupChanged();
    handler->slotSensorSetupChanged();
    EXPECT_EQ(config.count(), 1);
    // A deep-water ping length of 4 becomes pulse-length index 2.
    setup->getRv2Setup().setDeepWaterPingLenght(4);
    handler->slotSensorSetupChanged();
    EXPECT_EQ(config.count(), 2);
    EXPECT_EQ(RV2::getInstance()->nWaterTrackPulseLength, 2);
    // The third argument appears as the third field, and the last argument is written with two
    // digits (5 becomes "05").
    std::unique_ptr<MsgCFG> cfg(RV2_Handler::createCFGmsg(4, QStringLiteral("1110"), 3, 5));
    EXPECT_EQ(cfg->getMsgBuffer(), QStringLiteral("$PTRVCFG,4,2,3,2,05,1110*41\r\n"));
}

TEST_F(RV2HandlerTest, SentencesForTheSensor)
{
    std::unique_ptr<MsgCFG> cfg(RV2_Handler::createCFGmsg(4, QStringLiteral("1110"), 1, 0));
    EXPECT_EQ(cfg->getMsgBuffer(), QStringLiteral("$PTRVCFG,4,2,1,3,00,1110*47\r\n"));
    // On gives onOff 3 and off gives 2, and 5.0 is written as "+05.0". Only the prefix is
    // compared, so the checksum is not checked here.
    std::unique_ptr<MsgTST> on(RV2_Handler::createTESTmsg(4, 5.0f, true, QStringLiteral("1010")));
    EXPECT_EQ(on->onOff, 3);
    EXPECT_TRUE(on->getMsgBuffer().startsWith(QStringLiteral("$PTRVTST,4,3,+05.0,00,1010*")));
    std::unique_ptr<MsgTST> off(RV2_Handler::createTESTmsg(4, 0.0f, false, QStringLiteral("1000")));
    EXPECT_EQ(off->onOff, 2);
    // Turning (10, 0) by a quarter turn gives (0, 10), i.e. counterclockwise. The tolerance
    // absorbs float rounding of pi/2.
    const QPointF turned = RV2_Handler::rotate(10.0f, 0.0f, std::numbers::pi_v<float> / 2.0f);
    EXPECT_NEAR(turned.x(), 0.0, 1e-5);
    EXPECT_NEAR(turned.y(), 10.0, 1e-5);
}

TEST_F(RV2HandlerTest, OtherDataSetsAndFaultySentencesAreIgnored)
{
    // A data-set-2 sentence and a null pointer both leave the calibrated STW invalid and the LED
    // pattern at 28.
    MsgDAT d2(2, 10.0f, 9, 0.0f, 9, 23.0f, 0, 0, 0, 10.0f, 9, 0.0f, 9, 60.0f, 60.0f);
    handler->handleDatMsg(&d2, t);
    handler->handleDatMsg(nullptr, t);
    EXPECT_FALSE(vars.rv2data->stwResBoatCallibrated.getValidity());
    EXPECT_EQ(handler->ledPattern(), 28);
}

TEST_F(RV2HandlerTest, DispatchHandsDataSentencesOnCountsThemAndKeepsACopy)
{
    // The dispatcher is wired to the same variables and handler as the fixture.
    // sendOutputWithoutDAT is set first so the test can see a DAT clear it.
    ReceivedNmeaHandler dispatch(setup.get());
    dispatch.setSensorDataPath(&vars, handler.get());
    QSignalSpy synch(&dispatch, &ReceivedNmeaHandler::sigSynchConfirmed);
    const int count = setup->getSensorTimer().getMsgCount();
    vars.sendOutputWithoutDAT = true;
    dispatch.handleReceived(new MsgDAT(dat(9, 9, 9, 9)));
    EXPECT_EQ(setup->getSensorTimer().getMsgCount(), count + 1);
    EXPECT_FALSE(vars.sendOutputWithoutDAT);
    EXPECT_TRUE(vars.msgDAT4->getValidity());
    EXPECT_TRUE(vars.rv2data->sogResBoatCallibrated.getValidity());
    ASSERT_EQ(synch.count(), 1);
    // The sync confirmation carries false as its first argument.
    EXPECT_FALSE(synch.at(0).at(0).toBool());

    struct Row
    {
        const char* name;
        const char* mode;
        bool simulation;
        int source;
    };
    // In each row the message count stays at count + 1, so the sentence is dropped before it is
    // counted. Settings persist from row to row; each row sets mode, simulation and source itself.
    const Row dropped[] = {
        {"SatLogHasNoSensor", "SAT LOG", false, 0},
        {"UnitSimulationAnswersInstead", "SOG + STW", true, 1},
        {"GpsSimulationAnswersInstead", "SOG + STW", true, 2},
    };
    for (const Row& row : dropped) {
        setup->getRv2Setup().setOutputParams(QLatin1String(row.mode));
        setup->getSimulationParameters().setSimulationModeOn(row.simulation);
        setup->getSimulationParameters().setSimulationSource(row.source);
        dispatch.handleReceived(new MsgDAT(dat(9, 9, 9, 9)));
        EXPECT_EQ(setup->getSensorTimer().getMsgCount(), count + 1) << row.name;
    }
}

TEST(SensorState, PlausibilityChecksSetTheFlagOnlyOnFailure)
{
    struct Row
    {
        const char* name;
        float value, limit, average;
        bool speedOk, depthOk;
    };
    // 33 against limit 22 passes, since 1.5 × 22 = 33, while 33.1 fails. Speed 10 fails against
    // average 6.9 and is accepted when there is no average yet. Depth 200 against limit 150 is
    // under 225, and its distance from the average is not held against it.
    const Row rows[] = {
        {"WithinOneAndAHalfLimits", 33.0f, 22.0f, 32.0f, true, true},
        {"BeyondOneAndAHalfLimits", 33.1f, 22.0f, 33.0f, false, false},
        {"SpeedFarFromItsAverage", 10.0f, 22.0f, 6.9f, false, true},
        {"NoAverageYet", 10.0f, 22.0f, NMEA_NA_FLOAT, true, true},
        {"DepthStepsAreAlwaysAccepted", 200.0f, 150.0f, 10.0f, false, true},
    };
    for (const Row& row : rows) {
        // The flag is shared and stays set once set, so it is cleared before each check.
        sensor_data_validator::resetInvalidValuesPresent();
        EXPECT_EQ(sensor_data_validator::validateSpeedData(row.value, row.limit, row.average), row.speedOk)
            << row.name;
        EXPECT_EQ(sensor_data_validator::getInvalidValuesPresent(), !row.speedOk) << row.name;
        sensor_data_validator::resetInvalidValuesPresent();
        EXPECT_EQ(sensor_data_validator::validateDepthData(row.value, row.limit, row.average), row.depthOk)
            << row.name;
    }
    // Cleared at the end so a set flag does not reach later tests.
    sensor_data_validator::resetInvalidValuesPresent();
}

TEST(SensorState, AdcResultsAndSentenceCounts)
{
    // Indices 0 to 7 are readable. Index 8 reads false and index -1 reads 0.0.
    MX_44_ADC_Results& adc = *MX_44_ADC_Results::getInstance();
    adc.takeMeasurements({true, false, true, false, true, false, true, false}, {1, 2, 3, 4, 5, 6, 7, 8.5f});
    EXPECT_TRUE(adc.getADC_Res(0));
    EXPECT_FLOAT_EQ(adc.getADC_Meas(7), 8.5f);
    EXPECT_FALSE(adc.getADC_Res(8));
    EXPECT_FLOAT_EQ(adc.getADC_Meas(-1), 0.0f);
    // Reading the count resets it, so this first read clears any count left before the test.
    adc.getOK_sensor_NMEA_count();
    adc.increment_OK_sensor_NMEA_count();
    adc.increment_OK_sensor_NMEA_count();
    EXPECT_EQ(adc.getOK_sensor_NMEA_count(), 2u);
    EXPECT_EQ(adc.getOK_sensor_NMEA_count(), 0u) << "reading resets";
}

TEST(SensorState, InformationPagesFillTheSensorIdentity)
{
    SensorInfo info;
    MsgSNF page1(4, QStringLiteral("1-2345"), QStringLiteral("B1"), 2.13f, 0.0f, 0.0f, 1.5f, 0.25f,
                 QStringLiteral("1000"));
    // Page type 1 carries the identity; the float 2.13 reads back as the text "2.13". Page 2 then
    // sets offsets and curves without touching the serial number.
    page1.sentenceType = 1;
    info.setFromSNF(&page1);
    EXPECT_EQ(info.getSerialNumber(), QStringLiteral("1-2345"));
    EXPECT_EQ(info.getFirmwereRev(), QStringLiteral("2.13"));
    EXPECT_EQ(info.getFrequencyNr(), QStringLiteral("1000"));
    MsgSNF page2(2);
    page2.offsetX = 12;
    page2.curveZ = -3;
    info.setFromSNF(&page2);
    EXPECT_EQ(info.getOffsetX(), 12);
    EXPECT_EQ(info.getCurveZ(), -3);
    EXPECT_EQ(info.getSerialNumber(), QStringLiteral("1-2345")) << "page 2 leaves the identity";
}
