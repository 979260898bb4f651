// The simulated board's file: values a demo changes while the daemon runs.
#include "ad7997.h"
#include "boardtestsupport.h"
#include "i2c.h"
#include "spiextension.h"
#include "temperature.h"
#include "uniqideeprom.h"

#include <QFile>

namespace {
// WriteOnly truncates the file, so each call replaces the whole config.
void writeConfig(const QString& path, const QByteArray& json)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(json);
}
} // namespace

TEST_F(BoardTest, FileSetsTheBoardAndIsReadAgainWhenItChanges)
{
    writeConfig(board->configPath(), R"({
        "adc": [650, 853],
        "temperatureWord": "0xFF00",
        "uniqueId": "0x01020304",
        "hardwareVersion": "E2",
        "rv1": {"speed": 7.5, "totalDistance": 12.25, "marker": true}
    })");
    I2C bus(board.get());
    const int fd = bus.init();
    AD7997 adc(board.get());
    Temperature sensor(board.get());
    UniqIdEEPROM eeprom(board.get());
    SpiExtension spi(board.get());
    ASSERT_TRUE(adc.init(fd));
    sensor.init(fd);
    eeprom.init(fd);
    ASSERT_TRUE(spi.init());

    bool valid[8] = {};
    float values[8] = {};
    ASSERT_TRUE(adc.readAdc(valid, values));
    EXPECT_NEAR(values[0], 25.2151f, 0.0005f);
    // Entries the file leaves out keep their defaults: channel 2 stays at 775.
    EXPECT_EQ(board->adcRaw(2), 775) << "channels the file leaves out keep their values";
    float celsius = 0.0f;
    ASSERT_TRUE(sensor.readTemperature(&celsius));
    // The word 0xFF00 reads as -1 degree, as in the temperature table.
    EXPECT_FLOAT_EQ(celsius, -1.0f);
    EXPECT_EQ(eeprom.readID(), 0x01020304u);
    EXPECT_EQ(eeprom.readHardwareVersion(), QStringLiteral("E2"));
    ASSERT_TRUE(spi.getRV1Speed());
    EXPECT_FLOAT_EQ(spi.getSpeedToWater_RV1(), 7.5f);
    EXPECT_DOUBLE_EQ(spi.getTotalCumulativeWaterDistanceRV1(), 12.25);

    // No reload call precedes these reads, so the rewritten file must be picked up on access. A
    // reading of 1023 comes back as not valid, "temperature" is taken in plain degrees, a null
    // speed clears hasSpeedToWater_RV1, and an "absent" eeprom makes readID return 0.
    writeConfig(board->configPath(), R"({"adc": [1023], "temperature": 25, "rv1": {"speed": null},
                                         "absent": ["eeprom"]})");
    ASSERT_TRUE(adc.readAdc(valid, values));
    EXPECT_FALSE(valid[0]);
    ASSERT_TRUE(sensor.readTemperature(&celsius));
    EXPECT_FLOAT_EQ(celsius, 25.0f);
    EXPECT_EQ(eeprom.readID(), 0u);
    ASSERT_TRUE(spi.getRV1Speed());
    EXPECT_FALSE(spi.hasSpeedToWater_RV1());
}

TEST_F(BoardTest, MalformedFileOrEntriesLeaveValuesAlone)
{
    const struct
    {
        const char* name;
        QByteArray json;
    } rows[] = {
        {"NotJson", "{adc: [1"},
        {"NotAnObject", "[1, 2, 3]"},
        {"WrongTypes",
         R"({"adc": "high", "temperature": "warm", "uniqueId": -4, "rv1": 3, "absent": "all"})"},
        {"WrongEntries", R"({"adc": ["x", null], "temperatureWord": 70000, "uniqueId": "0xZZ"})"},
        {"Empty", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        writeConfig(board->configPath(), row.json);
        // reload is called explicitly here, and every value must keep its default afterward.
        board->reload();
        EXPECT_EQ(board->adcRaw(0), 619);
        EXPECT_EQ(board->temperatureWord(), 0x1900);
        EXPECT_EQ(board->eepromBytes(0xFA, 4), QByteArray("MX44"));
        EXPECT_TRUE(board->rv1().speedAvailable);
        EXPECT_TRUE(board->isPresent(SimulatedBoard::Adc));
    }
}

TEST_F(BoardTest, ExtensionTakesOverTheTripAndTotalItIsSent)
{
    SpiExtension spi(board.get());
    ASSERT_TRUE(spi.init());
    // The extension reports back exactly the trip and total it was sent, with no scaling.
    ASSERT_TRUE(spi.setTripTotal(12.5f, 5678.25f));
    ASSERT_TRUE(spi.getRV1Speed());
    EXPECT_DOUBLE_EQ(spi.getWaterDistanceSinceResetRV1(), 12.5);
    EXPECT_DOUBLE_EQ(spi.getTotalCumulativeWaterDistanceRV1(), 5678.25);
}
