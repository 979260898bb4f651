// Sensor up-time: the first start, the count driven through the slot, the 14-hour
// rollover, the write rule, a new sensor, and the record sent to displays.
#include "clock.h"
#include "nmeafield.h"
#include "rows.h"
#include "sandboxroot.h"
#include "sensoruptimer.h"
#include "systemconfiguration.h"

namespace {
// Drives the sensor up-timer through its message-count slot and its setters against a timer file
// in a sandbox root, then checks the counts, the up-time text and the file bytes. Each sentence
// counts as 0.56 s, so 90000 sentences roll over into 14 hours: the count keeps the remainder and
// the hours grow by 14 per rollover. The fixture resets the system configuration around every test
// and undoes any fixed clock. fileWith builds the exact byte layout the timer writes, so whole
// files can be compared.
const QString TimerFile = QStringLiteral("/opt/setup_files/sensor_timer");
const QByteArray Defaults = R"({ "hourCount" : 0, "msgCount" : 0, "serialNumber" : "150000" })";

// Spacing and key order must match the timer's own writes byte for byte, because files are
// compared with ==.
QByteArray fileWith(int hours, int count, const char* serial = "150000")
{
    return "{ \"hourCount\" : " + QByteArray::number(hours) +
           ", \"msgCount\" : " + QByteArray::number(count) + ", \"serialNumber\" : \"" + serial + "\" }";
}

class UpTime : public ::testing::Test
{
protected:
    void SetUp() override { SystemConfiguration::reset(); }
    void TearDown() override
    {
        // Runs even when a test stops on a failed assertion, so a fixed clock never outlives its
        // test.
        Clock::setFixedMs(-1);
        SystemConfiguration::reset();
    }

    SandboxRoot root;
};
} // namespace

TEST_F(UpTime, FirstStartWritesTheDefaultsAndASecondStartReadsThemUnchanged)
{
    {
        // With no file present, the first start writes the defaults at construction, before any
        // sentence arrives.
        SensorUpTimer first;
        EXPECT_EQ(root.read(TimerFile), Defaults);
        EXPECT_EQ(first.getUpTime(), QStringLiteral("0:00:00"));
    }
    SensorUpTimer second;
    EXPECT_EQ(root.read(TimerFile), Defaults);
    EXPECT_EQ(second.getSerialNumber(), QStringLiteral("150000"));
}

struct CountRow
{
    const char* name;
    int startHours;
    int startCount;
    QList<int> increments; // each one call of the slot
    int hours;
    int count;
    const char* upTime;
};

class Counting : public UpTime, public ::testing::WithParamInterface<CountRow>
{
};

TEST_P(Counting, SentencesBecomeHoursAndTime)
{
    // Worked row: 10 sentences plus 200000 in one call make 200010. Two rollovers of 90000 leave
    // 20010 and add 28 hours. 20010 × 0.56 s is 11205.6 s, which is shown truncated as 31:06:45.
    const CountRow& row = GetParam();
    root.write(TimerFile, fileWith(row.startHours, row.startCount));
    SensorUpTimer timer;
    for (int n : row.increments)
        timer.slotIncMsgCount(n);
    EXPECT_EQ(timer.getHourCount(), row.hours);
    EXPECT_EQ(timer.getMsgCount(), row.count);
    EXPECT_EQ(timer.getUpTime(), QLatin1String(row.upTime));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Counting,
    ::testing::Values(CountRow{"one_sentence_is_0_56_s", 0, 0, {1}, 0, 1, "0:00:00"},
                      CountRow{"two_sentences_make_a_second", 0, 0, {1, 1}, 0, 2, "0:00:01"},
                      CountRow{"45000_sentences_are_7_hours", 0, 44999, {1}, 0, 45000, "7:00:00"},
                      CountRow{"90000_sentences_add_14_hours", 0, 89999, {1}, 14, 0, "14:00:00"},
                      CountRow{"90000_in_one_call", 3, 0, {90000}, 17, 0, "17:00:00"},
                      CountRow{"several_rollovers_in_one_call", 0, 10, {200000}, 28, 20010, "31:06:45"},
                      CountRow{"minutes_and_seconds_two_digits", 1, 6500, {1}, 1, 6501, "2:00:40"},
                      CountRow{"zero_and_negative_counts_ignored", 0, 7, {0, -5}, 0, 7, "0:00:03"}),
    rowName<CountRow>);

TEST_F(UpTime, TheSlotIsTheTickAndTheDeltaCountsSinceItWasCleared)
{
    SensorUpTimer timer;
    // Called without an argument, the slot adds one. The delta counts what arrived since
    // slotClearDelta, while the total keeps growing.
    timer.slotIncMsgCount();
    timer.slotIncMsgCount();
    timer.slotIncMsgCount(3);
    EXPECT_EQ(timer.getDelta(), 5);
    timer.slotClearDelta();
    timer.slotIncMsgCount();
    EXPECT_EQ(timer.getDelta(), 1);
    EXPECT_EQ(timer.getMsgCount(), 6);
}

TEST_F(UpTime, CountsEndingOnAMultipleOf10000AreNotWritten)
{
    // From 9998 the next three sentences reach 9999, 10000 and 10001. 10000 is not written, so the
    // file keeps 9999 until 10001 replaces it.
    root.write(TimerFile, fileWith(0, 9998));
    SensorUpTimer timer;
    timer.slotIncMsgCount();
    EXPECT_EQ(root.read(TimerFile), fileWith(0, 9999));
    timer.slotIncMsgCount();
    EXPECT_EQ(root.read(TimerFile), fileWith(0, 9999));
    timer.slotIncMsgCount();
    EXPECT_EQ(root.read(TimerFile), fileWith(0, 10001));

    // A restart reads back the last count that was written.
    SensorUpTimer restarted;
    EXPECT_EQ(restarted.getMsgCount(), 10001);
}

TEST_F(UpTime, AWriteIntervalByTheClockSpacesTheCountedWrites)
{
    Clock::setFixedMs(1000000);
    SensorUpTimer timer; // the first-start write happens now
    // From here a counted write waits until 60000 ms have passed since the last write, which was
    // the construction at 1000000.
    timer.setMinimumWriteIntervalMs(60000);
    timer.slotIncMsgCount();
    EXPECT_EQ(root.read(TimerFile), Defaults);
    Clock::advanceMs(59999);
    timer.slotIncMsgCount();
    EXPECT_EQ(root.read(TimerFile), Defaults);
    Clock::advanceMs(1);
    timer.slotIncMsgCount();
    EXPECT_EQ(root.read(TimerFile), fileWith(0, 3));
    timer.slotIncMsgCount();
    EXPECT_EQ(root.read(TimerFile), fileWith(0, 3));
    ASSERT_TRUE(timer.setHourCount(5)); // setters always write
    EXPECT_EQ(root.read(TimerFile), fileWith(5, 4));
}

TEST_F(UpTime, ANewSensorStartsFromZero)
{
    root.write(TimerFile, fileWith(28, 500, "150000"));
    SensorUpTimer timer;
    timer.slotIncMsgCount(3);

    // Setting the same serial keeps the hours and the delta. Only a different serial zeroes hours,
    // count and delta and writes the file.
    timer.setSerialNumber(QStringLiteral("150000"));
    EXPECT_EQ(timer.getHourCount(), 28);
    EXPECT_EQ(timer.getDelta(), 3);

    timer.setSerialNumber(QStringLiteral("160123"));
    EXPECT_EQ(timer.getHourCount(), 0);
    EXPECT_EQ(timer.getMsgCount(), 0);
    EXPECT_EQ(timer.getDelta(), 0);
    EXPECT_EQ(root.read(TimerFile), fileWith(0, 0, "160123"));
}

TEST_F(UpTime, TheRecordForDisplaysCarriesSerialHoursAndCount)
{
    root.write(TimerFile, fileWith(42, 1234, "150777"));
    SensorUpTimer timer;
    EXPECT_EQ(timer.getSensorTimerMsgParameters(), (QList<int>{150777, 42, 1234}));
    // A serial that is not a number is sent as NMEA_NA_INT. Being a new serial, it also zeroes the
    // hours and the count.
    timer.setSerialNumber(QStringLiteral("SN-1"));
    EXPECT_EQ(timer.getSensorTimerMsgParameters(), (QList<int>{NMEA_NA_INT, 0, 0}));
}

TEST_F(UpTime, DefaultsOnlyFromLevelTwo)
{
    root.write(TimerFile, fileWith(14, 10, "150001"));
    SensorUpTimer timer;
    // Levels 0 and 1 leave the counts alone; level 2 restores the defaults and writes them.
    timer.getDefaults(0);
    timer.getDefaults(1);
    EXPECT_EQ(timer.getHourCount(), 14);
    timer.getDefaults(2);
    EXPECT_EQ(root.read(TimerFile), Defaults);
}

struct TimerFileRow
{
    const char* name;
    QByteArray file;
    int hours;
    int count;
    QByteArray after;
};

class TimerFiles : public UpTime, public ::testing::WithParamInterface<TimerFileRow>
{
};

TEST_P(TimerFiles, UnusableOrOutOfRangeFilesAreRepaired)
{
    const TimerFileRow& row = GetParam();
    // Negative values become zero. 180005 sentences carry two rollovers, giving 1 + 28 = 29 hours
    // and 5 left over. A file with a missing key is read but left byte for byte as it was.
    root.write(TimerFile, row.file);
    SensorUpTimer timer;
    EXPECT_EQ(timer.getHourCount(), row.hours);
    EXPECT_EQ(timer.getMsgCount(), row.count);
    EXPECT_EQ(root.read(TimerFile), row.after);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TimerFiles,
    ::testing::Values(TimerFileRow{"garbage_gives_defaults", "hours", 0, 0, Defaults},
                      TimerFileRow{"negative_counts_to_zero", fileWith(-4, -1), 0, 0, fileWith(0, 0)},
                      TimerFileRow{"count_of_more_than_14_hours_carried", fileWith(1, 180005), 29, 5,
                                   fileWith(29, 5)},
                      TimerFileRow{"missing_keys_keep_defaults", R"({ "msgCount" : 12 })", 0, 12,
                                   R"({ "msgCount" : 12 })"}),
    rowName<TimerFileRow>);

TEST_F(UpTime, SettersRefuseCountsOutOfRange)
{
    SensorUpTimer timer;
    // The count must stay within 0..89999, one below a rollover, and the hours may not be
    // negative. An accepted setter writes at once.
    EXPECT_FALSE(timer.setMsgCount(90000));
    EXPECT_FALSE(timer.setMsgCount(-1));
    EXPECT_FALSE(timer.setHourCount(-14));
    EXPECT_TRUE(timer.setMsgCount(89999));
    EXPECT_EQ(root.read(TimerFile), fileWith(0, 89999));
}
