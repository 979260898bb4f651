// The speed calibration data on a temporary root: its files at first start and after,
// the zones and default points, the grading, the angles and commands 21 and 24.
#include "msgcommands.h"
#include "msgicm.h"
#include "rows.h"
#include "sandboxroot.h"
#include "speedcalibrationdata.h"
#include "statusmessages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <memory>
#include <random>
#include <sys/stat.h>

namespace {

// The three JSON files under the sandbox root; `root.path` and `root.read` resolve them inside the
// temporary directory.
const QString PointsFile = QStringLiteral("/opt/configuration_files/Speed_calibration_config");
const QString UsedFile = QStringLiteral("/opt/configuration_files/used_calibration_points");
const QString AnglesFile = QStringLiteral("/opt/configuration_files/Recommended_angles_config");

// Exact text of the sources file with every zone on set 0, the default points; it is compared byte
// for byte, so spacing matters.
const QByteArray FactoryUsed = "[ { \"calibrationPointSet\" : 0 }, { \"calibrationPointSet\" : 0 }, "
                               "{ \"calibrationPointSet\" : 0 }, { \"calibrationPointSet\" : 0 }, "
                               "{ \"calibrationPointSet\" : 0 } ]";

// Returns 0 when `stat` fails. A file written again by replacing it gets a new inode, so an
// unchanged inode shows the file was left alone.
ino_t inodeOf(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

QJsonArray jsonArray(const QByteArray& text)
{
    // Text that is not a JSON array gives an empty array, so a size check fails instead of
    // crashing.
    return QJsonDocument::fromJson(text).array();
}

MsgICM pointCommand(const QList<int>& parameters)
{
    // Command 21 carries one point: zone, set, real speed, STW, SOG (all three in hundredths of a
    // knot), angle in hundredths of a radian, then two flags.
    return MsgICM(CalibrationPointCommand, parameters);
}

MsgICM sourcesCommand(const QList<int>& parameters)
{
    // Command 24 carries the source set of each of the five zones.
    return MsgICM(CurrentCalibrationpoints, parameters);
}

class SpeedCalibrationDataTest : public ::testing::Test
{
protected:
    std::unique_ptr<SpeedCalibrationData> make()
    {
        // Both callbacks read the fixture at call time. A change to `maxSpeed` alone affects
        // `getZoneNumber` at once, but the points only move after `slotMaxVesselSpeedChanged`.
        return std::make_unique<SpeedCalibrationData>(
            SpeedCalibrationData::Environment{[this] { return maxSpeed; }, [this] { return outputParams; }});
    }

    // A sensor reading 10 % low: real speed r measured as 0.9 r, in every zone of `set`.
    static void calibrateAll(SpeedCalibrationData& data, int set)
    {
        // Zone 2 gets 10 kn real, 9 STW, 9.5 SOG and a 0.02 rad angle, with both flags true.
        // `ASSERT_TRUE` here returns only from this helper.
        const float reals[] = {2.0f, 6.0f, 10.0f, 15.0f, 20.0f};
        for (int zone = 0; zone < 5; ++zone)
            ASSERT_TRUE(data.setCalibrationPointFromValues(zone, set, reals[zone], 0.9f * reals[zone],
                                                           0.95f * reals[zone], 0.01f * zone, true, true));
    }

    // A fresh temporary root for each test, so the first `make` always finds no files.
    SandboxRoot root;
    // A 22 kn maximum gives zones 4.4 kn wide and default points at their middles: 2.2, 6.6, 11.0,
    // 15.4, 19.8.
    float maxSpeed = 22.0f;
    QString outputParams = QStringLiteral("SOG + STW");
};

TEST_F(SpeedCalibrationDataTest, FirstStartWritesTheFactoryValuesAndASecondStartWritesNothing)
{
    auto first = make();
    EXPECT_EQ(root.read(UsedFile), FactoryUsed);
    const QJsonArray points = jsonArray(root.read(PointsFile));
    // 15 points: the manual set first, then the sea-test and automatic sets, five zones each. The
    // manual zone 2 starts at 12 kn; the other two sets start at 10 there.
    ASSERT_EQ(points.size(), 15);
    const double manual[] = {2.5, 5.5, 12, 15, 20};
    const double seaAuto[] = {2.5, 5.5, 10, 15, 20};
    for (int i = 0; i < 15; ++i) {
        const QJsonObject p = points.at(i).toObject();
        const double speed = i < 5 ? manual[i % 5] : seaAuto[i % 5];
        EXPECT_EQ(p.value(QStringLiteral("calibrationPointNumber")).toInt(), i % 5);
        EXPECT_EQ(p.value(QStringLiteral("realSpeed")).toDouble(), speed) << i;
        EXPECT_EQ(p.value(QStringLiteral("measuredSTW")).toDouble(), speed) << i;
        EXPECT_EQ(p.value(QStringLiteral("measuredSOG")).toDouble(), speed) << i;
        EXPECT_FALSE(p.value(QStringLiteral("isSet")).toBool()) << i;
        EXPECT_TRUE(p.value(QStringLiteral("sogValid")).toBool()) << i;
        EXPECT_FALSE(p.contains(QStringLiteral("objectName")));
    }
    const QJsonArray angles = jsonArray(root.read(AnglesFile));
    ASSERT_EQ(angles.size(), 5);
    for (const QJsonValue& a : angles)
        EXPECT_FALSE(a.toObject().value(QStringLiteral("m_pointValid")).toBool());

    // The text and the three inodes are kept so the second start can be shown to replace nothing.
    const QByteArray pointsText = root.read(PointsFile);
    const ino_t inodes[] = {inodeOf(root.path(PointsFile)), inodeOf(root.path(UsedFile)),
                            inodeOf(root.path(AnglesFile))};
    first.reset();
    auto second = make();
    EXPECT_EQ(root.read(PointsFile), pointsText);
    EXPECT_EQ(root.read(UsedFile), FactoryUsed);
    EXPECT_EQ(inodeOf(root.path(PointsFile)), inodes[0]) << "rewritten";
    EXPECT_EQ(inodeOf(root.path(UsedFile)), inodes[1]) << "rewritten";
    EXPECT_EQ(inodeOf(root.path(AnglesFile)), inodes[2]) << "rewritten";
    EXPECT_FALSE(second->getCalibrationDataReceived());
    EXPECT_EQ(second->getPointAcceptedStatus(), 0);
}

TEST_F(SpeedCalibrationDataTest, WithEveryZoneOnDefaultsCalibratedSpeedIsMeasuredSpeed)
{
    auto data = make();
    for (float m = 0.0f; m <= 40.0f; m += 0.25f) {
        // With every zone on the default points, every mapping is the identity.
        EXPECT_NEAR(data->getCalbratedStw(m), m, 1e-4f) << m;
        EXPECT_NEAR(data->getCalibratedSog(m), m, 1e-4f) << m;
        EXPECT_NEAR(data->getMeasuredStw(m), m, 1e-4f) << m;
    }
    const float expected[] = {2.2f, 6.6f, 11.0f, 15.4f, 19.8f};
    for (int zone = 0; zone < 5; ++zone) {
        const SpeedCalibrationPoint p =
            data->getCalibrationPoint(zone, SpeedCalibrationData::CurrentlyUsedSet);
        EXPECT_FLOAT_EQ(p.getRealSpeed(), expected[zone]);
        EXPECT_FLOAT_EQ(p.getMeasuredSTW(), expected[zone]);
        EXPECT_TRUE(p.getIsSet());
    }
    EXPECT_EQ(data->getCalibrationStatus(), QStringLiteral("No calibration in place"));
    EXPECT_FALSE(data->allowWaterCurrentCalculation());
}

TEST_F(SpeedCalibrationDataTest, CalibratedZonesInterpolateExtrapolateAndMoveTheDefaultsAroundThem)
{
    auto data = make();
    calibrateAll(*data, SpeedCalibrationData::MANUAL_POINTS);
    // Only zone 2 uses its manual point (10 kn measured as 9).
    ASSERT_TRUE(data->setCurrentlyUsedPoints(sourcesCommand({0, 0, 1, 0, 0})));
    EXPECT_FLOAT_EQ(data->getCalbratedStw(9.0f), 10.0f);
    // The default zones follow the line through the origin and that point.
    EXPECT_NEAR(data->getCalbratedStw(4.5f), 5.0f, 1e-4f);
    EXPECT_NEAR(data->getCalbratedStw(18.0f), 20.0f, 1e-4f);
    EXPECT_NEAR(data->getCalibrationPoint(0, 0).getMeasuredSTW(), 2.2f * 0.9f, 1e-5f);

    // Every zone on its manual point. 27 is 9 beyond 18 on the last segment's slope of 10/9,
    // giving 20 + 10 = 30. SOG is 0.95 r, so 19 measured is 20 real and 20 real is 19 measured.
    ASSERT_TRUE(data->setCurrentlyUsedPoints(sourcesCommand({1, 1, 1, 1, 1})));
    // Between 9 (10 kn) and 13.5 (15 kn).
    EXPECT_NEAR(data->getCalbratedStw(11.25f), 12.5f, 1e-4f);
    // Above the last point: extrapolated, not clamped.
    EXPECT_NEAR(data->getCalbratedStw(27.0f), 30.0f, 1e-4f);
    EXPECT_NEAR(data->getCalibratedSog(19.0f), 20.0f, 1e-4f);
    EXPECT_NEAR(data->getMeasuredSog(20.0f), 19.0f, 1e-4f);
    EXPECT_TRUE(data->allowWaterCurrentCalculation());
}

TEST_F(SpeedCalibrationDataTest, AMaximumSpeedOf30MovesTheDefaultsAndDiscardsEveryCalibration)
{
    auto data = make();
    calibrateAll(*data, SpeedCalibrationData::MANUAL_POINTS);
    calibrateAll(*data, SpeedCalibrationData::SEA_TEST_POINTS);
    calibrateAll(*data, SpeedCalibrationData::AUTO_POINTS);
    // Zones drawn from all three sets, so the reset below must clear each of them.
    ASSERT_TRUE(data->setCurrentlyUsedPoints(sourcesCommand({1, 2, 3, 2, 1})));
    QSignalSpy sendAll(data.get(), &SpeedCalibrationData::sigSendAllCalibData);

    maxSpeed = 30.0f;
    // At 30 kn the zones are 6 kn wide, with middles at 3, 9, 15, 21 and 27.
    data->slotMaxVesselSpeedChanged();

    EXPECT_EQ(sendAll.count(), 1);
    const float expected[] = {3.0f, 9.0f, 15.0f, 21.0f, 27.0f};
    for (int zone = 0; zone < 5; ++zone) {
        EXPECT_EQ(data->getCurrentlyUsedPoint(zone), SpeedCalibrationData::DEFAULT_POINTS);
        const SpeedCalibrationPoint d = data->getCalibrationPoint(zone, SpeedCalibrationData::DEFAULT_POINTS);
        EXPECT_EQ(d.getRealSpeed(), expected[zone]);
        EXPECT_EQ(d.getMeasuredSTW(), expected[zone]);
        EXPECT_EQ(d.getMeasuredSOG(), expected[zone]);
        // Sets 1 to 3 are reset to the new default speeds, unset and with a zero angle, and the
        // full data is sent once.
        for (int set = 1; set < 4; ++set) {
            const SpeedCalibrationPoint p = data->getCalibrationPoint(zone, set);
            EXPECT_FALSE(p.getIsSet()) << zone << " " << set;
            EXPECT_EQ(p.getRealSpeed(), expected[zone]) << zone << " " << set;
            EXPECT_EQ(p.getMeasuredSTW(), expected[zone]) << zone << " " << set;
            EXPECT_EQ(p.getMountingErrorRad(), 0.0f) << zone << " " << set;
        }
    }
    // 13.7 maps to itself, since every zone is back on its default.
    EXPECT_NEAR(data->getCalbratedStw(13.7f), 13.7f, 1e-5f);
    EXPECT_EQ(data->getCalibrationStatus(), QStringLiteral("No calibration in place"));

    // Both files hold the cleared state: the next start reads it back.
    EXPECT_EQ(root.read(UsedFile), FactoryUsed);
    data.reset();
    auto again = make();
    for (int zone = 0; zone < 5; ++zone) {
        EXPECT_EQ(again->getCalibrationPoint(zone, SpeedCalibrationData::SEA_TEST_POINTS).getRealSpeed(),
                  expected[zone]);
        EXPECT_FALSE(again->getCalibrationPoint(zone, SpeedCalibrationData::AUTO_POINTS).getIsSet());
    }
}

struct GradeRow
{
    const char* name;
    QList<int> sources;
    int status;
    int reason;
    int suggestion;
};

class StatusGrading : public SpeedCalibrationDataTest, public ::testing::WithParamInterface<GradeRow>
{
};

TEST_P(StatusGrading, FollowsTheNumberOfSeaTestZones)
{
    const GradeRow& row = GetParam();
    auto data = make();
    ASSERT_TRUE(data->setCurrentlyUsedPoints(sourcesCommand(row.sources)));
    // The status texts are compared character for character with the code's strings; the row
    // fields index into these three lists.
    const QStringList status = {"No calibration in place", "Very poor!", "Poor!",
                                "Can be improved.",        "Good.",      "Excelent!"};
    const QStringList reason = {
        "No calibration data available.", "Some of calibration points are still not set.",
        "Too many manually calibrated points.", "Some calibration points are still manually calibrated."};
    const QStringList suggestion = {
        "Performing manual calibration for all speed zones and Sea Test calibration for at least speed zones "
        "2 "
        "and 4 highly recommended.",
        "Performing Sea Teat calibration for remaining manuali calibrated points recommended.",
        "No action needed. All calibration points will be replaced by automatically calculated values when "
        "sufficient number of samles is aquired."};
    EXPECT_EQ(data->getCalibrationStatus(), status.at(row.status));
    EXPECT_EQ(data->getStatusReason(), reason.at(row.reason));
    EXPECT_EQ(data->getCalibrationSuggestion(), suggestion.at(row.suggestion));
}

// The grade follows the number of zones on sea-test points (source 2). None gives status 0 even
// when manual and automatic points are used; one gives "Poor!"; two give "Good."; three or five
// give "Excelent!".
INSTANTIATE_TEST_SUITE_P(Table, StatusGrading,
                         ::testing::Values(GradeRow{"all_defaults", {0, 0, 0, 0, 0}, 0, 0, 0},
                                           GradeRow{"manual_and_automatic_only", {1, 1, 3, 3, 1}, 0, 0, 0},
                                           GradeRow{"one_sea_test_others_default", {0, 0, 2, 0, 0}, 2, 2, 0},
                                           GradeRow{"two_sea_tests", {1, 2, 0, 2, 1}, 4, 3, 1},
                                           GradeRow{"three_sea_tests", {2, 2, 2, 0, 0}, 5, 3, 2},
                                           GradeRow{"five_sea_tests", {2, 2, 2, 2, 2}, 5, 3, 2}),
                         rowName<GradeRow>);

TEST_F(SpeedCalibrationDataTest, StatusTextsOutsideTheListsAreNA)
{
    // An index outside a list gives "NA"; reason index 5 exists even though no row above reaches
    // it.
    EXPECT_EQ(StatusMessages::status(6), QStringLiteral("NA"));
    EXPECT_EQ(StatusMessages::statusReason(-1), QStringLiteral("NA"));
    EXPECT_EQ(StatusMessages::suggestion(3), QStringLiteral("NA"));
    EXPECT_EQ(StatusMessages::statusReason(5),
              QStringLiteral("All points have automatically calculated values."));
}

TEST_F(SpeedCalibrationDataTest, Command21StoresThePointAndIsBuiltBackTheSame)
{
    auto data = make();
    QSignalSpy accepted(data.get(), &SpeedCalibrationData::sigPointAcceptedStatusChanged);
    // Zone 2, set 1 (manual): 1050 → 10.5 kn real, 980 → 9.8 STW, 1000 → 10.0 SOG, -5 → -0.05 rad,
    // then both flags set.
    const QList<int> parameters{2, 1, 1050, 980, 1000, -5, 1, 1};
    ASSERT_TRUE(data->setCalibrationPointFromMsg(pointCommand(parameters)));

    const SpeedCalibrationPoint p = data->getCalibrationPoint(2, SpeedCalibrationData::MANUAL_POINTS);
    EXPECT_FLOAT_EQ(p.getRealSpeed(), 10.5f);
    EXPECT_FLOAT_EQ(p.getMeasuredSTW(), 9.8f);
    EXPECT_FLOAT_EQ(p.getMeasuredSOG(), 10.0f);
    EXPECT_FLOAT_EQ(p.getMountingErrorRad(), -0.05f);
    EXPECT_TRUE(p.getIsSet());
    EXPECT_TRUE(data->getCalibrationDataReceived());
    EXPECT_EQ(data->getPointAcceptedStatus(), 1);
    EXPECT_EQ(accepted.count(), 1);
    // Storing the point does not choose it: the zone still uses its default.
    EXPECT_EQ(data->getCurrentlyUsedPoint(2), SpeedCalibrationData::DEFAULT_POINTS);
    // Index 2 of the points file is manual zone 2; the value is compared as the float 10.5 widened
    // to double.
    EXPECT_EQ(jsonArray(root.read(PointsFile)).at(2).toObject().value(QStringLiteral("realSpeed")).toDouble(),
              static_cast<double>(10.5f));

    const std::unique_ptr<MsgICM> back = data->getCalibrationPointMsg(2, SpeedCalibrationData::MANUAL_POINTS);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->commandID, static_cast<int>(CalibrationPointCommand));
    // Building the message back from the stored point gives exactly the parameters received.
    EXPECT_EQ(back->msgParameters, parameters);

    // Set -1 names the zone's source: the default point, sent as set 0.
    const std::unique_ptr<MsgICM> used =
        data->getCalibrationPointMsg(2, SpeedCalibrationData::CurrentlyUsedSet);
    ASSERT_TRUE(used);
    // The default point of zone 2 is 11.0 kn, sent as 1100 in each speed field with a zero angle.
    EXPECT_EQ(used->msgParameters, (QList<int>{2, 0, 1100, 1100, 1100, 0, 1, 1}));
    // Zone 5 or set 4 gives no message.
    EXPECT_FALSE(data->getCalibrationPointMsg(5, 1));
    EXPECT_FALSE(data->getCalibrationPointMsg(0, 4));
}

struct RefusedRow
{
    const char* name;
    int command;
    QList<int> parameters;
};

class RefusedCommands : public SpeedCalibrationDataTest, public ::testing::WithParamInterface<RefusedRow>
{
};

TEST_P(RefusedCommands, ChangeNothing)
{
    auto data = make();
    const QByteArray points = root.read(PointsFile);
    const QByteArray used = root.read(UsedFile);
    QSignalSpy accepted(data.get(), &SpeedCalibrationData::sigPointAcceptedStatusChanged);
    // Each row goes to both setters, so a command-21 row must also fail as command 24 and the
    // reverse.
    const MsgICM command(GetParam().command, GetParam().parameters);

    EXPECT_FALSE(data->setCalibrationPointFromMsg(command));
    EXPECT_FALSE(data->setCurrentlyUsedPoints(command));

    EXPECT_EQ(root.read(PointsFile), points);
    EXPECT_EQ(root.read(UsedFile), used);
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_FALSE(data->getCalibrationDataReceived());
    for (int zone = 0; zone < 5; ++zone) {
        EXPECT_EQ(data->getCurrentlyUsedPoint(zone), 0);
        EXPECT_FALSE(data->getCalibrationPoint(zone, 1).getIsSet());
    }
}

// A point needs exactly eight parameters, zone 0–4, set 1–3, a real speed from 0 to 10000
// hundredths and an angle of at most 314 hundredths of a radian either way. Sources need exactly
// five values from 0 to 3.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedCommands,
    ::testing::Values(RefusedRow{"point_with_seven_parameters", 21, {2, 1, 1050, 980, 1000, -5, 1}},
                      RefusedRow{"point_with_nine_parameters", 21, {2, 1, 1050, 980, 1000, -5, 1, 1, 0}},
                      RefusedRow{"point_for_zone_5", 21, {5, 1, 1050, 980, 1000, -5, 1, 1}},
                      RefusedRow{"point_for_set_4", 21, {2, 4, 1050, 980, 1000, -5, 1, 1}},
                      RefusedRow{"point_for_set_minus_1", 21, {2, -1, 1050, 980, 1000, -5, 1, 1}},
                      RefusedRow{"point_without_real_speed", 21, {2, 1, INT_MAX, 980, 1000, -5, 1, 1}},
                      RefusedRow{"point_without_is_set_flag", 21, {2, 1, 1050, 980, 1000, -5, INT_MAX, 1}},
                      RefusedRow{"point_with_negative_real_speed", 21, {2, 1, -100, 980, 1000, -5, 1, 1}},
                      RefusedRow{"point_faster_than_100_kn", 21, {2, 1, 10001, 980, 1000, -5, 1, 1}},
                      RefusedRow{
                          "point_with_angle_beyond_half_a_turn", 21, {2, 1, 1050, 980, 1000, 400, 1, 1}},
                      RefusedRow{"sources_with_four_zones", 24, {1, 1, 1, 1}},
                      RefusedRow{"sources_with_source_4", 24, {1, 1, 4, 1, 1}},
                      RefusedRow{"sources_with_negative_source", 24, {1, -1, 1, 1, 1}},
                      RefusedRow{"sources_with_a_missing_zone", 24, {1, 1, INT_MAX, 1, 1}},
                      RefusedRow{"another_command_number", 22, {1, 1, 1, 1, 1, 1, 1, 1}}),
    rowName<RefusedRow>);

TEST_F(SpeedCalibrationDataTest, Command24StoresTheSourcesAndIsBuiltBackTheSame)
{
    auto data = make();
    ASSERT_TRUE(data->setCurrentlyUsedPoints(sourcesCommand({1, 1, 2, 0, 3})));
    // `getSetPointNumber(1)` counts the zones on manual points: two here; one zone is on a
    // sea-test point.
    EXPECT_EQ(data->getSetPointNumber(1), 2);
    EXPECT_EQ(data->getSeaTestPointNumber(), 1);
    EXPECT_EQ(root.read(UsedFile),
              QByteArray("[ { \"calibrationPointSet\" : 1 }, { \"calibrationPointSet\" : 1 }, "
                         "{ \"calibrationPointSet\" : 2 }, { \"calibrationPointSet\" : 0 }, "
                         "{ \"calibrationPointSet\" : 3 } ]"));
    const std::unique_ptr<MsgICM> back = data->getCurrentlyUsedPoints();
    EXPECT_EQ(back->commandID, static_cast<int>(CurrentCalibrationpoints));
    EXPECT_EQ(back->msgParameters, (QList<int>{1, 1, 2, 0, 3}));
    EXPECT_EQ(back->getMsgBuffer().toStdString(), "$PTRVICM,0,24,1,1,2,0,3*6C\r\n");

    // Moving zone 3 to a sea-test point raises the count to two; zone 5 and set 4 are refused.
    EXPECT_TRUE(data->setCurrentlyUsedPoint(3, 2));
    EXPECT_EQ(data->getSeaTestPointNumber(), 2);
    EXPECT_FALSE(data->setCurrentlyUsedPoint(5, 1));
    EXPECT_FALSE(data->setCurrentlyUsedPoint(1, 4));
}

struct BrokenFilesRow
{
    const char* name;
    // `used` as nullptr likewise keeps the file, and `removeUsed` deletes the sources file.
    const char* points; // nullptr: the calibrated unit's file stays
    const char* used;
    bool removeUsed;
};

class BrokenFiles : public SpeedCalibrationDataTest, public ::testing::WithParamInterface<BrokenFilesRow>
{
};

TEST_P(BrokenFiles, GiveTheFactoryValuesWritten)
{
    // A calibrated unit's files, then one of them spoilt.
    {
        auto calibrated = make();
        calibrateAll(*calibrated, SpeedCalibrationData::MANUAL_POINTS);
        ASSERT_TRUE(calibrated->setCurrentlyUsedPoints(sourcesCommand({1, 1, 1, 1, 1})));
    }
    if (GetParam().points)
        root.write(PointsFile, GetParam().points);
    if (GetParam().used)
        root.write(UsedFile, GetParam().used);
    if (GetParam().removeUsed) {
        ASSERT_TRUE(QFile::remove(root.path(UsedFile)));
    }

    // One broken file resets both: the sources file goes back to factory text, the points file to
    // 15 factory points, manual zone 2 back to an unset 12 kn, and 9 maps to 9.
    auto data = make();
    EXPECT_EQ(root.read(UsedFile), FactoryUsed);
    EXPECT_EQ(jsonArray(root.read(PointsFile)).size(), 15);
    EXPECT_FALSE(data->getCalibrationPoint(2, SpeedCalibrationData::MANUAL_POINTS).getIsSet());
    EXPECT_EQ(data->getCalibrationPoint(2, SpeedCalibrationData::MANUAL_POINTS).getRealSpeed(), 12.0f);
    EXPECT_NEAR(data->getCalbratedStw(9.0f), 9.0f, 1e-5f);
}

// The broken cases: 14 points instead of 15, truncated JSON, an object instead of an array, no
// sources file, four sources, a source of 7 and an empty sources file.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenFiles,
    ::testing::Values(BrokenFilesRow{"fourteen_points",
                                     "[ { \"realSpeed\" : 1 }, { \"realSpeed\" : 1 }, { \"realSpeed\" : 1 }, "
                                     "{ \"realSpeed\" : 1 }, { \"realSpeed\" : 1 }, { \"realSpeed\" : 1 }, "
                                     "{ \"realSpeed\" : 1 }, { \"realSpeed\" : 1 }, { \"realSpeed\" : 1 }, "
                                     "{ \"realSpeed\" : 1 }, { \"realSpeed\" : 1 }, { \"realSpeed\" : 1 }, "
                                     "{ \"realSpeed\" : 1 }, { \"realSpeed\" : 1 } ]",
                                     nullptr, false},
                      BrokenFilesRow{"points_truncated", "[ { \"calibrationPointNumber\" : 0, \"isSet\" : tr",
                                     nullptr, false},
                      BrokenFilesRow{"points_an_object", "{ \"realSpeed\" : 1 }", nullptr, false},
                      BrokenFilesRow{"no_sources_file", nullptr, nullptr, true},
                      BrokenFilesRow{"four_sources", nullptr,
                                     "[ { \"calibrationPointSet\" : 1 }, { \"calibrationPointSet\" : 1 }, "
                                     "{ \"calibrationPointSet\" : 1 }, { \"calibrationPointSet\" : 1 } ]",
                                     false},
                      BrokenFilesRow{"source_out_of_range", nullptr,
                                     "[ { \"calibrationPointSet\" : 1 }, { \"calibrationPointSet\" : 7 }, "
                                     "{ \"calibrationPointSet\" : 1 }, { \"calibrationPointSet\" : 1 }, "
                                     "{ \"calibrationPointSet\" : 1 } ]",
                                     false},
                      BrokenFilesRow{"empty_sources_file", nullptr, "", false}),
    rowName<BrokenFilesRow>);

TEST_F(SpeedCalibrationDataTest, ACalibrationIsReadBackAtTheNextStart)
{
    {
        auto first = make();
        calibrateAll(*first, SpeedCalibrationData::SEA_TEST_POINTS);
        ASSERT_TRUE(first->setCurrentlyUsedPoints(sourcesCommand({2, 2, 2, 2, 2})));
    }
    auto data = make();
    // All five zones on sea-test points, read back: 9 gives 10, zone 4 keeps its 4 × 0.01 rad
    // angle and the grade is the top one.
    EXPECT_EQ(data->getSeaTestPointNumber(), 5);
    EXPECT_NEAR(data->getCalbratedStw(9.0f), 10.0f, 1e-5f);
    EXPECT_FLOAT_EQ(data->getCalibrationPoint(4, 2).getMountingErrorRad(), 0.04f);
    EXPECT_EQ(data->getCalibrationStatus(), QStringLiteral("Excelent!"));
}

TEST_F(SpeedCalibrationDataTest, PointsOutsideTheZonesOrWithoutAValueAreRefused)
{
    auto data = make();
    const QByteArray points = root.read(PointsFile);
    // Every field besides the zone and real speed is valid, so each refusal comes from the zone,
    // the set or the real speed.
    const auto point = [](int zone, float real) {
        return SpeedCalibrationPoint(zone, real, 9.0f, 9.0f, 0.0f, true, true);
    };
    EXPECT_FALSE(data->setCalibrationPoint(point(5, 10.0f), 1));
    EXPECT_FALSE(data->setCalibrationPoint(point(-1, 10.0f), 1));
    EXPECT_FALSE(data->setCalibrationPoint(point(2, 10.0f), 4));
    EXPECT_FALSE(data->setCalibrationPoint(point(2, std::nanf("")), 1));
    EXPECT_FALSE(data->setCalibrationPoint(point(2, SpeedCalibrationData::NoValue), 1));
    // 150 kn is above the 100 kn limit and a 4 rad angle exceeds half a turn; the points file
    // stays as it was.
    EXPECT_FALSE(data->setCalibrationPointFromValues(2, 1, 150.0f, 9.0f, 9.0f, 0.0f, true, true));
    EXPECT_FALSE(data->setCalibrationPointFromValues(2, 1, 10.0f, 9.0f, 9.0f, 4.0f, true, true));
    EXPECT_EQ(root.read(PointsFile), points);
    EXPECT_FALSE(data->getCalibrationDataReceived());
    EXPECT_FALSE(data->getCalibrationPoint(2, 1).getIsSet());
}

TEST_F(SpeedCalibrationDataTest, ZonesAreFifthsOfTheMaximumSpeed)
{
    auto data = make();
    // At 22 kn each zone is 4.4 kn wide and a boundary belongs to the lower zone: 4.4 is zone 1,
    // 4.41 zone 2, 13.2 zone 3. Negative speeds give zone 1 and anything above 17.6 gives zone 5.
    const std::pair<float, int> rows[] = {{-3.0f, 1}, {0.0f, 1},  {4.4f, 1},  {4.41f, 2},
                                          {13.2f, 3}, {17.7f, 5}, {22.0f, 5}, {100.0f, 5}};
    for (const auto& [speed, zone] : rows)
        EXPECT_EQ(data->getZoneNumber(speed), zone) << speed;
    maxSpeed = 30.0f;
    // At 30 kn the width is 6, so 12.0 sits on a boundary and stays in zone 2.
    EXPECT_EQ(data->getZoneNumber(13.2f), 3);
    EXPECT_EQ(data->getZoneNumber(12.0f), 2);
    // A maximum speed that is not a positive number cuts the factory zones.
    maxSpeed = std::nanf("");
    // 4.41 is zone 2, as it is at 22 kn.
    EXPECT_EQ(data->getZoneNumber(4.41f), 2);
}

TEST_F(SpeedCalibrationDataTest, AnglesAreMeansOverTheSetPoints)
{
    auto data = make();
    EXPECT_EQ(data->getSeaTestAngleDeg(), SpeedCalibrationData::NoValue);
    EXPECT_EQ(data->getRecommendedAngleRad(), SpeedCalibrationData::NoValue);

    ASSERT_TRUE(data->setCalibrationPointFromValues(1, 2, 6.0f, 5.5f, 5.6f, 0.1f, true, true));
    ASSERT_TRUE(data->setCalibrationPointFromValues(3, 2, 15.0f, 14.0f, 14.2f, 0.3f, true, true));
    // Not set: does not count.
    ASSERT_TRUE(data->setCalibrationPointFromValues(4, 2, 20.0f, 19.0f, 19.2f, 1.0f, false, true));
    // The mean of the two set sea-test angles: (0.1 + 0.3) / 2 = 0.2 rad.
    EXPECT_NEAR(data->getSeaTestAngleRad(), 0.2f, 1e-6f);
    EXPECT_NEAR(data->getSeaTestAngleDeg(), 0.2f * 180.0f / M_PI, 1e-4f);
    EXPECT_NEAR(data->getRecommendedAngleRad(), 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(data->getMountingError(3, 2), 0.3f);

    // Once set 3 has a set point, the recommended angle is that set's mean, -0.05, in place of the
    // sea-test 0.2.
    ASSERT_TRUE(data->setCalibrationPointFromValues(2, 3, 10.0f, 9.0f, 9.1f, -0.05f, true, true));
    EXPECT_NEAR(data->getRecommendedAngleRad(), -0.05f, 1e-6f);
}

TEST_F(SpeedCalibrationDataTest, RecommendedAnglesStartFromTheSeaTestPoints)
{
    {
        auto calibrated = make();
        ASSERT_TRUE(calibrated->setCalibrationPointFromValues(1, 2, 6.0f, 5.5f, 5.6f, 0.1f, true, true));
    }
    // With no angles file, the next start builds the angles from the sea-test points. "SOG Only"
    // makes only the SOG angle valid: zone 1 gets SOG 0.1, and zone 0, which has no set point,
    // stays invalid.
    QFile::remove(root.path(AnglesFile));
    outputParams = QStringLiteral("SOG Only");
    auto data = make();
    const SinglePointRecommendedAngles_s zone1 = data->getRecommendedAngles().getPointWithNumber(1);
    EXPECT_TRUE(zone1.getPointValid());
    EXPECT_TRUE(zone1.getSOGangleValid());
    EXPECT_FALSE(zone1.getSTWangleValid());
    EXPECT_FLOAT_EQ(zone1.getSOGRecommendedAngle(), 0.1f);
    EXPECT_FALSE(data->getRecommendedAngles().getPointWithNumber(0).getPointValid());
    EXPECT_FLOAT_EQ(data->getRecommendedAngles().getRecommendedSOGAngle(), 0.1f);
    EXPECT_EQ(data->getRecommendedAngles().getRecommendedSTWAngle(), RecommendedAngles::NoValue);

    // Read from the file at the next start, and not filled again.
    const QByteArray written = root.read(AnglesFile);
    EXPECT_TRUE(written.contains("\"m_SOGecommendedAngle\" : 0.1"));
    outputParams = QStringLiteral("SOG + STW");
    data.reset();
    // A start with the file present reads it: the angles are not default and the file text is
    // unchanged, even with STW output now selected.
    auto again = make();
    EXPECT_FALSE(again->getRecommendedAngles().isDefault());
    EXPECT_EQ(root.read(AnglesFile), written);
}

// Random commands, many of them degenerate (equal, zero and unsorted values; one calibrated
// zone; no valid SOG), through the whole object: the curve in use stays finite everywhere.
TEST_F(SpeedCalibrationDataTest, RandomCommandsNeverGiveANonFiniteSpeed)
{
    auto data = make();
    // A fixed seed, so every run draws the same 150 commands.
    std::mt19937 random(81u);
    const int speeds[] = {0, 0, 100, 500, 500, 1000, 1000, 2000, 9999, -300};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(speeds)) - 1);
    std::uniform_int_distribution<int> zone(0, 4);
    std::uniform_int_distribution<int> set(0, 3);
    std::uniform_int_distribution<int> flag(0, 1);
    for (int n = 0; n < 150; ++n) {
        // The set cycles through 1, 2, 3 and the real speed is never negative, while measured
        // values may be 0 or -300. Refused commands are ignored and the finite check runs on
        // whatever was stored.
        data->setCalibrationPointFromMsg(
            pointCommand({zone(random), 1 + n % 3, std::abs(speeds[pick(random)]), speeds[pick(random)],
                          speeds[pick(random)], 0, flag(random), flag(random)}));
        // Every fifth round draws new sources, so default, manual, sea-test and automatic points
        // mix in the curve in use.
        if (n % 5 == 0)
            data->setCurrentlyUsedPoints(
                sourcesCommand({set(random), set(random), set(random), set(random), set(random)}));
        for (float m : {-5.0f, 0.0f, 0.001f, 1.0f, 5.0f, 10.0f, 20.0f, 99.99f, 1000.0f}) {
            ASSERT_TRUE(std::isfinite(data->getCalbratedStw(m))) << n << " " << m;
            ASSERT_TRUE(std::isfinite(data->getCalibratedSog(m))) << n << " " << m;
            ASSERT_TRUE(std::isfinite(data->getMeasuredStw(m))) << n << " " << m;
            ASSERT_TRUE(std::isfinite(data->getMeasuredSog(m))) << n << " " << m;
        }
    }
}

} // namespace
