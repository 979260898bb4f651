// The RV1 extension on the simulated SPI link: command frames, the trip/total bytes and which
// replies are taken.
#include "boardtestsupport.h"
#include "spiextension.h"

#include <QHash>
#include <cerrno>
#include <cstring>
#include <functional>

namespace {
QByteArray frame(const char* hexStart)
{
    // Pads the given start with zero bytes up to FrameSize. The start must not be longer than a
    // frame.
    QByteArray bytes = QByteArray::fromHex(hexStart);
    bytes.append(QByteArray(SpiExtension::FrameSize - bytes.size(), '\0'));
    return bytes;
}
} // namespace

namespace {
// A link whose n-th configuration request fails; it records the settings written.
class RefusingLink : public SpiLink
{
public:
    // failingRequest counts from 1, so 0 never fails. openLink always succeeds with fd 7.
    explicit RefusingLink(int failingRequest) : m_failing(failingRequest) {}
    int openLink() override { return 7; }
    void closeLink(int) override { m_closed = true; }
    bool configure(int, SpiSetting setting, bool write, quint32& value) override
    {
        // The pre-increment makes the first request number 1, so failing = n refuses exactly the
        // n-th request.
        if (++m_requests == m_failing)
            return false;
        if (write)
            m_written.append(QStringLiteral("%1=%2").arg(int(setting)).arg(value));
        else
            value = setting == SpiSetting::BitsPerWord ? 8 : m_values.value(int(setting), 0);
        if (write)
            m_values[int(setting)] = value;
        return true;
    }
    int exchange(int, const QByteArray& tx, QByteArray& rx, quint32, quint8) override
    {
        // The reply is zero-filled to the sent length. The return value is the error code, where 0
        // means success.
        rx = QByteArray(tx.size(), '\0');
        return m_exchangeError;
    }

    int m_failing;
    int m_requests = 0;
    int m_exchangeError = 0;
    bool m_closed = false;
    QStringList m_written;
    QHash<int, quint32> m_values;
};
} // namespace

TEST_F(BoardTest, SpiInitWritesModeWordSizeAndSpeed)
{
    RefusingLink link(0);
    SpiExtension spi(&link);
    ASSERT_TRUE(spi.init());
    // Writes go to settings 0, 1 and 2 with values 0, 0 and 1000000. Six requests in total means
    // three reads as well.
    EXPECT_EQ(link.m_written,
              (QStringList{QStringLiteral("0=0"), QStringLiteral("1=0"), QStringLiteral("2=1000000")}));
    EXPECT_EQ(link.m_requests, 6);
}

TEST_F(BoardTest, SpiInitFailuresAreNumberedInOrder)
{
    for (int failing = 1; failing <= 6; ++failing) {
        SCOPED_TRACE(failing);
        RefusingLink link(failing);
        SpiExtension spi(&link);
        LogWatch log;
        EXPECT_FALSE(spi.init());
        // The number in the log line matches the position of the refused request.
        EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Error %1 SPI_IOC_MESSAGE").arg(failing)});
        EXPECT_TRUE(link.m_closed);
        // After any failed init the link is closed, so later commands fail.
        EXPECT_FALSE(spi.sendSync());
    }
}

TEST_F(BoardTest, SpiFailedTransferLogsTheErrorText)
{
    RefusingLink link(0);
    // Every exchange returns EIO, and the log must carry strerror's text for it.
    link.m_exchangeError = EIO;
    SpiExtension spi(&link);
    ASSERT_TRUE(spi.init());
    LogWatch log;
    EXPECT_FALSE(spi.getRV1Speed());
    EXPECT_TRUE(log.has(QStringLiteral("Error SPI_IOC_MESSAGE. errno: ") +
                        QString::fromLocal8Bit(std::strerror(EIO))));
}

TEST_F(BoardTest, SpiCommandFrames)
{
    const struct
    {
        const char* name;
        std::function<bool(SpiExtension&)> send;
        const char* start;
        const char* logLine;
    } rows[] = {
        {"TripAndTotalAsHundredthsIn24BitsBigEndian",
         [](SpiExtension& s) { return s.setTripTotal(12.5f, 5678.25f); }, "210200 04E2 08AA11",
         "*****************TRIP RESET<*******************"},
        {"TripTotalOfZero", [](SpiExtension& s) { return s.setTripTotal(0.0f, 0.0f); }, "2102", nullptr},
        {"TripRoundsToTheNearestHundredth", [](SpiExtension& s) { return s.setTripTotal(0.1f, 12.34f); },
         "2102 00000A 0004D2", nullptr},
        {"TotalBeyond24BitsIsHeldAtTheTop", [](SpiExtension& s) { return s.setTripTotal(-3.0f, 1e9f); },
         "2102 000000 FFFFFF", nullptr},
        {"SyncPulse", [](SpiExtension& s) { return s.sendSync(); }, "2101", "**SYNC to RV1***"},
        {"SpeedRequest", [](SpiExtension& s) { return s.getRV1Speed(); }, "4B00", nullptr},
        {"RawCommandWithData", [](SpiExtension& s) { return s.sendCommand(0x30, 0x05, "\x01\x02\x03", 3); },
         "3005010203", nullptr},
    };
    SpiExtension spi(board.get());
    ASSERT_TRUE(spi.init());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LogWatch log;
        EXPECT_TRUE(row.send(spi));
        ASSERT_FALSE(board->spiFrames().isEmpty());
        EXPECT_EQ(board->spiFrames().last().toHex(' '),
                  frame(QByteArray(row.start).replace(' ', "")).toHex(' '));
        // A null logLine means that row's log is not checked.
        if (row.logLine) {
            EXPECT_TRUE(log.has(QString::fromLatin1(row.logLine)));
        }
    }
}

TEST_F(BoardTest, SpiDataLongerThanTheFrameIsCut)
{
    SpiExtension spi(board.get());
    ASSERT_TRUE(spi.init());
    const QByteArray data(80, '\x55');
    EXPECT_TRUE(spi.sendCommand(0x30, 0x01, data.constData(), int(data.size())));
    const QByteArray sent = board->spiFrames().last();
    EXPECT_EQ(sent.size(), SpiExtension::FrameSize);
    // After the two header bytes, only 48 data bytes fit, so the frame is 50 bytes and the last 32
    // data bytes are dropped.
    EXPECT_EQ(sent.mid(2), QByteArray(48, '\x55'));
}

TEST_F(BoardTest, Rv1ReplyWithMarkerIsTaken)
{
    SimulatedBoard::Rv1Values values;
    values.speed = 12.3;
    values.forwardBeam = 12.5;
    values.aftBeam = -0.5;
    values.distanceSinceReset = 1.25;
    values.totalDistance = 5678.25;
    values.temperature = 14.2;
    board->setRv1(values);
    SpiExtension spi(board.get());
    ASSERT_TRUE(spi.init());

    LogWatch log;
    ASSERT_TRUE(spi.getRV1Speed());
    EXPECT_TRUE(spi.hasSpeedToWater_RV1());
    EXPECT_FLOAT_EQ(spi.getSpeedToWater_RV1(), 12.3f);
    EXPECT_DOUBLE_EQ(spi.getWaterDistanceSinceResetRV1(), 1.25);
    EXPECT_DOUBLE_EQ(spi.getTotalCumulativeWaterDistanceRV1(), 5678.25);
    EXPECT_FLOAT_EQ(spi.getForwardBeamRV1(), 12.5f);
    EXPECT_FLOAT_EQ(spi.getAftBeamRV1(), -0.5f);
    EXPECT_FLOAT_EQ(spi.getTemperatureRV1(), 14.2f);
    // The reply's values appear together in one log line.
    EXPECT_TRUE(log.has(QStringLiteral("RV1: 12.3, FWD: 12.5, AFT: -0.5, TEMP: 14.2")))
        << log.lines().join(QLatin1Char('|')).toStdString();
}

TEST_F(BoardTest, Rv1ReplyWithoutMarkerIsIgnored)
{
    SimulatedBoard::Rv1Values values;
    values.speed = 8.0;
    values.totalDistance = 100.0;
    values.distanceSinceReset = 2.0;
    board->setRv1(values);
    SpiExtension spi(board.get());
    ASSERT_TRUE(spi.init());
    ASSERT_TRUE(spi.getRV1Speed());

    values.speed = 20.0;
    values.totalDistance = 999.0;
    values.distanceSinceReset = 9.0;
    // A reply without the marker is rejected. getRV1Speed returns false, and every value from the
    // first reply stays in place.
    values.marker = false;
    board->setRv1(values);
    LogWatch log;
    EXPECT_FALSE(spi.getRV1Speed());
    EXPECT_FLOAT_EQ(spi.getSpeedToWater_RV1(), 8.0f);
    EXPECT_DOUBLE_EQ(spi.getTotalCumulativeWaterDistanceRV1(), 100.0);
    EXPECT_DOUBLE_EQ(spi.getWaterDistanceSinceResetRV1(), 2.0);
    // Only the first reply was counted as accepted.
    EXPECT_EQ(spi.getAcceptedReplies(), 1u);
    EXPECT_TRUE(log.lines().filter(QStringLiteral("RV1:")).isEmpty());
}

TEST_F(BoardTest, Rv1WithoutSpeedKeepsTheLastSpeedButTakesTheDistances)
{
    SimulatedBoard::Rv1Values values;
    values.speed = 6.5;
    board->setRv1(values);
    SpiExtension spi(board.get());
    ASSERT_TRUE(spi.init());
    ASSERT_TRUE(spi.getRV1Speed());

    values.speedAvailable = false;
    values.totalDistance = 42.5;
    board->setRv1(values);
    LogWatch log;
    // A reply without speed still counts as success. hasSpeedToWater_RV1 turns false, the last
    // speed stays at 6.5, and the new total is taken.
    EXPECT_TRUE(spi.getRV1Speed());
    EXPECT_FALSE(spi.hasSpeedToWater_RV1());
    EXPECT_FLOAT_EQ(spi.getSpeedToWater_RV1(), 6.5f);
    EXPECT_DOUBLE_EQ(spi.getTotalCumulativeWaterDistanceRV1(), 42.5);
    // The log shows -999.9 for the missing speed.
    EXPECT_TRUE(log.has(QStringLiteral("RV1: -999.9, FWD: 0, AFT: 0, TEMP: 0")));
}

TEST_F(BoardTest, Rv1ExtensionMissingReadsAsAnIdleLink)
{
    // Only the extension is absent, so init still succeeds on the link, but no reply is ever
    // accepted.
    board->setPresent(SimulatedBoard::Rv1Extension, false);
    SpiExtension spi(board.get());
    ASSERT_TRUE(spi.init());
    EXPECT_FALSE(spi.getRV1Speed());
    EXPECT_EQ(spi.getAcceptedReplies(), 0u);
}

TEST_F(BoardTest, SpiCommandsWithoutInitFail)
{
    SpiExtension spi(board.get());
    EXPECT_FALSE(spi.sendSync());
    EXPECT_FALSE(spi.getRV1Speed());
    // Without init, no frame reaches the board.
    EXPECT_TRUE(board->spiFrames().isEmpty());
}
