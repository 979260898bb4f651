// What each output sentence carries: the values in their fields, missing values as empty
// fields with status "V", the output modes, and every standard sentence checked by pynmea2.
#include "coresetupfixture.h"
#include "gps_input.h"
#include "nmeamessage.h"
#include "outputsentences.h"
#include "sentences/msghbt.h"
#include "systemvariables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <memory>

namespace {

// bottomValid is set so the depth fields are filled, and both water-current values are given; the
// other ModelValues members keep their defaults.
ModelValues sample()
{
    ModelValues m;
    m.stwLong = 12.34f;
    m.stwTra = -0.21f;
    m.stwRes = 12.35f;
    m.stwTraAft = -0.35f;
    m.sogLong = 12.8f;
    m.sogTra = 0.4f;
    m.sogRes = 12.81f;
    m.sogTraAft = 0.15f;
    m.temperatureWithOffset = 14.6f;
    m.depthFwd = 42.37f;
    m.bottomValid = true;
    m.wcCourse = 212.5f;
    m.wcRes = 0.47f;
    return m;
}

class Output : public CoreSetupFixture
{
protected:
    Output() : values(setup.get()) {}

    // The sentence is built from the stored variables and the model values; decimals above 0
    // override its own precision before the text is read.
    QString text(const char* type, const ModelValues& m, int decimals = 0)
    {
        std::unique_ptr<NmeaMessage> s(
            OutputSentences::build(nmeaTypeHash(type), -1, values, m, values.outputContext()));
        if (decimals > 0)
            s->setNumber_of_decimals(decimals);
        return s->getMsgBuffer();
    }
    // The output mode is kept in the RV2 setup, and every sentence built afterwards reads it.
    void mode(const char* params) { setup->getRv2Setup().setOutputParams(QLatin1String(params)); }

    SystemVariables values;
};

TEST_F(Output, SpeedsAndStatusesInVbw)
{
    mode("SOG + STW");
    // Only the first 49 characters are compared, which stops before the checksum.
    EXPECT_EQ(text("VBW", sample(), 2).toStdString().substr(0, 49),
              "$VDVBW,12.34,-0.21,A,12.80,0.40,A,-0.35,A,0.15,A*");
    // With default ModelValues every value field is empty and each status is V.
    EXPECT_TRUE(text("VBW", ModelValues()).startsWith(QLatin1String("$VDVBW,,,V,,,V,,V,,V*")));
}

TEST_F(Output, SogOnlyTakesTheWaterSpeedFromTheOlderLog)
{
    // The factory text "SOG only" means the same as the setters' "SOG Only".
    values.speedToWater_RV1->setValue(9.5f, now());
    // In the factory mode the longitudinal water speed is the RV1 log's 9.5, the transverse and
    // aft water fields are empty with V, and 0.15 is written as 0.2 at one decimal.
    EXPECT_EQ(text("VBW", sample(), 1).toStdString().substr(0, 34), "$VDVBW,9.5,,A,12.8,0.4,A,,V,0.2,A*");
    // 9.5 kn times 1.852 is 17.594, written as 17.6.
    EXPECT_TRUE(text("VHW", sample(), 1).startsWith(QLatin1String("$VDVHW,,T,,M,9.5,N,17.6,K*")));
}

TEST_F(Output, SatLogSpeaksAsASatelliteLog)
{
    mode("SAT LOG");
    // Sat log mode changes the talker from VD to GP.
    EXPECT_TRUE(text("VBW", sample()).startsWith(QLatin1String("$GPVBW,")));
    EXPECT_TRUE(text("VLW", sample()).startsWith(QLatin1String("$GPVLW,")));
}

TEST_F(Output, MissingRateOfTurnIsMarkedInvalidNotZero)
{
    EXPECT_TRUE(text("ROT", sample()).startsWith(QLatin1String("$VDROT,,V*")));
    values.rateOfTurn->setValue(-12.5f, now());
    // Once a rate of turn is set, it is written with status A.
    EXPECT_TRUE(text("ROT", sample()).startsWith(QLatin1String("$VDROT,-12.5,A*")));
}

TEST_F(Output, DepthBelowTheTransducerOnlyWithBottom)
{
    setup->getRv2Setup().setDraft(1.5f);
    // The depth below the transducer is 42.37 minus the 1.5 m draft, 40.87, and the draft is
    // written as the offset.
    EXPECT_TRUE(text("DPT", sample()).startsWith(QLatin1String("$IIDPT,40.87,1.50,150.00*")));
    ModelValues lost = sample();
    lost.bottomValid = false;
    // Without a bottom the depth field is empty, while the offset and range stay.
    EXPECT_TRUE(text("DPT", lost).startsWith(QLatin1String("$IIDPT,,1.50,150.00*")));
}

TEST_F(Output, CurrentIsValidOnlyWithSpeedAndDirection)
{
    EXPECT_TRUE(
        text("CUR", sample(), 2).startsWith(QLatin1String("$VDCUR,A,1,1,42.4,212.5,T,0.47,3.0,,T,B*")))
        << text("CUR", sample(), 2).toStdString();
    ModelValues noDirection = sample();
    noDirection.wcCourse = NMEA_NA_FLOAT;
    // Removing only the direction turns the status to V.
    EXPECT_TRUE(text("CUR", noDirection).startsWith(QLatin1String("$VDCUR,V,")));
}

TEST_F(Output, UnknownTypeIsNotBuilt)
{
    std::unique_ptr<NmeaMessage> s(
        OutputSentences::build(nmeaTypeHash("DPC"), -1, values, sample(), values.outputContext()));
    // A type with no builder still yields a message, of type INFO, which the unique_ptr here owns
    // and deletes.
    EXPECT_EQ(s->messageType(), QStringLiteral("INFO"));
}

// Every standard sentence of the output, with values and with nothing, through pynmea2.
TEST_F(Output, StandardSentencesDecodeInAnIndependentParser)
{
    // The test is skipped, not failed, when pynmea2 cannot be imported.
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral("-c"), QStringLiteral("import pynmea2")}) != 0)
        GTEST_SKIP() << "python3-nmea2 is not installed (scripts/deps.sh installs it)";
    mode("SOG + STW");
    values.rateOfTurn->setValue(-3.4f, now());
    values.headingTrue_Gyro->setValue(123.4f, now());
    values.totalCumulativeWaterDistance->setValue(1234.567, now());
    values.waterDistanceSinceReset->setValue(12.345, now());
    const ModelValues m = sample();
    QJsonArray cases;
    // Each case gives the raw line, its expected field count and name/value pairs to check, where
    // a null value expects an empty field.
    auto add = [&](const QString& line, int fields, const QJsonArray& expect) {
        cases.append(QJsonObject{{"line", line}, {"fields", fields}, {"expect", expect}});
    };
    // VBW, VHW, VLW and CUR are checked at both one and two decimals.
    for (int decimals : {1, 2}) {
        add(text("VBW", m, decimals), 10,
            {QJsonArray{"lon_water_spd", 12.34}, QJsonArray{"trans_water_spd", -0.21},
             QJsonArray{"data_validity_water_spd", "A"}, QJsonArray{"lon_grnd_spd", 12.8},
             QJsonArray{"trans_grnd_spd", 0.4}, QJsonArray{"#6", -0.35}, QJsonArray{"#8", 0.15}});
        add(text("VHW", m, decimals), 8,
            {QJsonArray{"heading_true", 123.4}, QJsonArray{"water_speed_knots", 12.35},
             QJsonArray{"water_speed_km", 12.35 * 1.852}});
        add(text("VLW", m, decimals), 8,
            {QJsonArray{"trip_distance", 1234.567}, QJsonArray{"trip_distance_reset", 12.345},
             QJsonArray{"#4", QJsonValue()}});
        add(text("CUR", m, decimals), 11,
            {QJsonArray{"validity", "A"}, QJsonArray{"direction", 212.5}, QJsonArray{"speed", 0.47},
             QJsonArray{"heading", 123.4}});
    }
    add(text("MTW", m), 2, {QJsonArray{"temperature", 14.6}, QJsonArray{"units", "C"}});
    // No draft is set in this test, so the offset is 0.0 and the depth stays 42.37.
    add(text("DPT", m), 3,
        {QJsonArray{"depth", 42.37}, QJsonArray{"offset", 0.0}, QJsonArray{"range", 150.0}});
    add(text("HDT", m), 2, {QJsonArray{"heading", 123.4}, QJsonArray{"hdg_true", "T"}});
    add(text("ROT", m), 2, {QJsonArray{"rate_of_turn", -3.4}, QJsonArray{"status", "A"}});
    add(MsgHBT(60, QStringLiteral("A"), 7).getMsgBuffer(), 3,
        {QJsonArray{"period", 60.0}, QJsonArray{"sequence", 7.0}});
    const ModelValues none;
    // The rate of turn is cleared so that the empty ROT case has nothing to write.
    values.rateOfTurn->setValidity(false);
    for (const char* type : {"VBW", "VHW", "MTW", "DPT", "ROT", "CUR"}) {
        const int fields = QByteArray(type) == "VBW"   ? 10
                           : QByteArray(type) == "VHW" ? 8
                           : QByteArray(type) == "CUR" ? 11
                           : QByteArray(type) == "DPT" ? 3
                                                       : 2;
        // Empty cases only check the field counts, which must match those of the sentences with
        // values.
        add(text(type, none), fields, {});
    }
    add(text("ROT", none), 2, {QJsonArray{"rate_of_turn", QJsonValue()}, QJsonArray{"status", "V"}});

    QProcess python;
    // The cases go to the script on standard input as one JSON array; closing the write channel
    // ends that input.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(CONFORMANCE_SCRIPT)});
    ASSERT_TRUE(python.waitForStarted());
    python.write(QJsonDocument(cases).toJson());
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(30000));
    // Both output streams are attached to a failure so that the script's report appears in the
    // test log.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardOutput().toStdString()
                                    << python.readAllStandardError().toStdString();
}

} // namespace
