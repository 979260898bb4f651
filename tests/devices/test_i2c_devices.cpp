// Temperature sensor, ID EEPROM, extension switch and LED expander on the simulated bus, and
// what each says when its chip does not answer.
#include "ad7997.h"
#include "boardtestsupport.h"
#include "i2c.h"
#include "i2c_led.h"
#include "i2c_switch.h"
#include "temperature.h"
#include "uniqideeprom.h"

#include <functional>

namespace {
// One row per raw register word and the degrees it must read as.
struct TemperatureRow
{
    const char* name;
    quint16 word;
    float celsius;
};

// Makes gtest print only the row's name when a parameter is shown in a failure.
void PrintTo(const TemperatureRow& row, std::ostream* out)
{
    *out << row.name;
}

// The words fit a 12-bit two's-complement count in sixteenths of a degree held in the top bits,
// with the low nibble dropped. For example, 0x1900 → 0x190 = 400 → 25.0, 0xFF00 → 0xFF0 = -16 →
// -1.0, 0x7FF0 → 2047 → 127.9375, and 0x8000 → -2048 → -128.0.
const TemperatureRow temperatureRows[] = {
    {"TwentyFiveDegrees", 0x1900, 25.0f},     {"MinusSixteenStepsIsMinusOne", 0xFF00, -1.0f},
    {"OneStepIsASixteenth", 0x0010, 0.0625f}, {"LowNibbleIsIgnored", 0x190F, 25.0f},
    {"HighestReading", 0x7FF0, 127.9375f},    {"LowestReading", 0x8000, -128.0f},
    {"MinusTwentyFive", 0xE700, -25.0f},
};

class TemperatureWord : public BoardTest, public ::testing::WithParamInterface<TemperatureRow>
{
};
} // namespace

TEST_P(TemperatureWord, ReadsDegrees)
{
    // The word is set before the bus and sensor exist, so the first read already returns it.
    board->setTemperatureWord(GetParam().word);
    I2C bus(board.get());
    Temperature sensor(board.get());
    ASSERT_TRUE(sensor.init(bus.init()));
    // Seeded with 99 so a read that never stores a result shows up as a mismatch.
    float celsius = 99.0f;
    ASSERT_TRUE(sensor.readTemperature(&celsius));
    EXPECT_FLOAT_EQ(celsius, GetParam().celsius);
}

// The generator turns each row's name into the test name, so names must stay valid gtest
// identifiers.
INSTANTIATE_TEST_SUITE_P(Words, TemperatureWord, ::testing::ValuesIn(temperatureRows),
                         [](const ::testing::TestParamInfo<TemperatureRow>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(BoardTest, EepromGivesTheUniqueIdMostSignificantByteFirst)
{
    // The ID sits in EEPROM bytes 0xFA–0xFD, most significant byte first, and readID assembles
    // them into one 32-bit value.
    board->setUniqueId(0x12345678);
    I2C bus(board.get());
    UniqIdEEPROM eeprom(board.get());
    ASSERT_TRUE(eeprom.init(bus.init()));
    EXPECT_EQ(eeprom.readID(), 0x12345678u);
    EXPECT_EQ(board->eepromBytes(0xFA, 4), QByteArray::fromHex("12345678"));
}

TEST_F(BoardTest, EepromHardwareVersionIsWrittenAsOneZeroFilledBlockAndReadBack)
{
    board->setHardwareVersion(QStringLiteral("C7"));
    I2C bus(board.get());
    UniqIdEEPROM eeprom(board.get());
    ASSERT_TRUE(eeprom.init(bus.init()));
    EXPECT_EQ(eeprom.readHardwareVersion(), QStringLiteral("C7"));

    ASSERT_TRUE(eeprom.writeHardwareVersion());
    // The hex is 19 bytes long. left(17) keeps the offset byte 00 plus a 16-byte block, where "D1"
    // comes first and zeros fill the rest.
    const QByteArray expected = QByteArray::fromHex("00"
                                                    "4431"
                                                    "00000000000000000000000000000000")
                                    .left(17);
    // The whole block must go out in one transfer, not byte by byte.
    ASSERT_EQ(board->eepromWrites().size(), 1);
    EXPECT_EQ(board->eepromWrites().first(), expected);
    // mid(1) drops the offset byte, leaving the block as stored at address 0.
    EXPECT_EQ(board->eepromBytes(0, 16), expected.mid(1));
    EXPECT_EQ(eeprom.readHardwareVersion(), QStringLiteral("D1"));
}

TEST_F(BoardTest, EepromVersionThatIsNotTextReadsEmpty)
{
    const struct
    {
        const char* name;
        QByteArray block;
        QString version;
    } rows[] = {
        {"BlankPart", QByteArray(16, '\xFF'), QString()},
        {"SixteenCharactersWithoutZero", QByteArray("ABCDEFGHIJKLMNOP"), QStringLiteral("ABCDEFGHIJKLMNOP")},
        {"ControlCharacter", QByteArray("D\x01\0", 3), QString()},
        {"EmptyText", QByteArray(16, '\0'), QString()},
    };
    I2C bus(board.get());
    UniqIdEEPROM eeprom(board.get());
    ASSERT_TRUE(eeprom.init(bus.init()));
    // All rows share one EEPROM object, so each row sets the block at address 0 just before it is
    // read.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        board->setEepromBytes(0, row.block);
        EXPECT_EQ(eeprom.readHardwareVersion(), row.version);
    }
}

TEST_F(BoardTest, EepromIdAreaIsNotOverwritten)
{
    board->setUniqueId(0xCAFEF00D);
    I2C bus(board.get());
    UniqIdEEPROM eeprom(board.get());
    const int fd = bus.init();
    ASSERT_TRUE(eeprom.init(fd));
    // A raw write whose first byte is offset 0xFA, followed by four data bytes, sent straight
    // through the board without UniqIdEEPROM. The board must leave the ID untouched.
    I2cTransfer write;
    write.kind = I2cTransfer::Write;
    write.data = QByteArray::fromHex("FA01020304");
    // The slave address must be set on fd before the transfer, or the write would not go to the
    // EEPROM.
    ASSERT_TRUE(board->setOption(fd, I2cOption::SlaveAddress, UniqIdEEPROM::Address));
    ASSERT_TRUE(board->transfer(fd, write));
    EXPECT_EQ(eeprom.readID(), 0xCAFEF00Du);
}

TEST_F(BoardTest, SwitchControlBytes)
{
    I2C bus(board.get());
    I2C_Switch sw(board.get());
    const int fd = bus.init();
    EXPECT_TRUE(sw.resetSwitchOnExtension(fd));
    EXPECT_TRUE(sw.enableSwitchOnExtension(fd, 0));
    EXPECT_TRUE(sw.enableSwitchOnExtension(fd, 1));
    // Reset writes 0x00, and channel n writes 1 << n, so channel 0 gives 0x01 and channel 1 gives
    // 0x02.
    EXPECT_EQ(board->switchControlWrites(), (QList<quint8>{0x00, 0x01, 0x02}));

    LogWatch log;
    // A negative channel is refused with a log line, and nothing more reaches the switch: the
    // count stays at 3.
    EXPECT_FALSE(sw.enableSwitchOnExtension(fd, -1));
    EXPECT_TRUE(log.has(QStringLiteral("ERROR, I2C enable error for SWITCH extension")));
    EXPECT_EQ(board->switchControlWrites().size(), 3);
}

TEST_F(BoardTest, LedExpanderIsConfiguredThenShowsEachPattern)
{
    I2C bus(board.get());
    // I2C_LED is a process-wide instance, so its bus is set for this test and cleared to nullptr
    // before the board goes away.
    I2C_LED* leds = I2C_LED::getInstance();
    leds->setBus(board.get());
    ASSERT_TRUE(leds->init(bus.init()));
    EXPECT_TRUE(leds->setLeds(28));
    EXPECT_TRUE(leds->setLeds(60));
    EXPECT_TRUE(leds->setLeds(0));
    leds->setBus(nullptr);

    using W = SimulatedBoard::RegisterWrite;
    // Init writes register 3 with 0x83 once, then each setLeds writes its pattern to register 1.
    EXPECT_EQ(board->ledRegisterWrites(), (QList<W>{W{3, 0x83}, W{1, 28}, W{1, 60}, W{1, 0}}));
    EXPECT_EQ(board->ledPatterns(), (QList<quint8>{28, 60, 0}));
}

TEST_F(BoardTest, RecordsReachTheBoardLog)
{
    I2C bus(board.get());
    const int fd = bus.init();
    AD7997 adc(board.get());
    ASSERT_TRUE(adc.init(fd));
    I2C_LED* leds = I2C_LED::getInstance();
    leds->setBus(board.get());
    ASSERT_TRUE(leds->init(fd));
    ASSERT_TRUE(leds->setLeds(0x1C));
    leds->setBus(nullptr);

    QFile log(board->recordPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Each record is a tag followed by hex fields, one per line, in the order the devices were
    // driven.
    EXPECT_EQ(log.readAll(), QByteArray("adc-config 0FF0\nled 03 83\nled 01 1C\n"));
}

namespace {
struct MissingRow
{
    const char* name;
    SimulatedBoard::Device device;
    const char* logLine;
    // Runs against the board with the device marked absent. The operation must return true only
    // when the failure was reported.
    std::function<bool(SimulatedBoard*, int)> operation; // true when it reported failure
};

void PrintTo(const MissingRow& row, std::ostream* out)
{
    *out << row.name;
}

const MissingRow missingRows[] = {
    {"AdcInit", SimulatedBoard::Adc, "ERROR, I2C ioctl error for AD7997",
     [](SimulatedBoard* b, int fd) { return !AD7997(b).init(fd); }},
    {"Temperature", SimulatedBoard::TemperatureSensor, "ERROR, I2C ioctl error for temperature IC",
     [](SimulatedBoard* b, int fd) {
         Temperature t(b);
         t.init(fd);
         float celsius = 42.0f;
         // Besides returning false, a failed read must leave the output variable at its seeded 42.
         return !t.readTemperature(&celsius) && celsius == 42.0f;
     }},
    {"EepromId", SimulatedBoard::IdEeprom, "ERROR, I2C ioctl error for ID IC",
     [](SimulatedBoard* b, int fd) {
         UniqIdEEPROM e(b);
         e.init(fd);
         // A failed ID read yields 0.
         return e.readID() == 0;
     }},
    {"EepromVersion", SimulatedBoard::IdEeprom, "ERROR, I2C ioctl error for ID IC",
     [](SimulatedBoard* b, int fd) {
         UniqIdEEPROM e(b);
         e.init(fd);
         // A failed version read gives an empty string, and the write must fail too.
         return e.readHardwareVersion().isEmpty() && !e.writeHardwareVersion();
     }},
    {"SwitchReset", SimulatedBoard::ExtensionSwitch, "ERROR, I2C ioctl error for SWITCH extension",
     [](SimulatedBoard* b, int fd) { return !I2C_Switch(b).resetSwitchOnExtension(fd); }},
    {"SwitchEnable", SimulatedBoard::ExtensionSwitch, "ERROR, I2C ioctl error for SWITCH extension",
     [](SimulatedBoard* b, int fd) { return !I2C_Switch(b).enableSwitchOnExtension(fd, 0); }},
    {"LedInit", SimulatedBoard::LedExpander, "ERROR, I2C ioctl error 1 for init leds",
     [](SimulatedBoard* b, int fd) {
         // Each LED row sets the singleton's bus and clears it again before returning.
         I2C_LED::getInstance()->setBus(b);
         const bool failed = !I2C_LED::getInstance()->init(fd);
         I2C_LED::getInstance()->setBus(nullptr);
         return failed;
     }},
    {"LedPattern", SimulatedBoard::LedExpander, "ERROR, setLeds error 1",
     [](SimulatedBoard* b, int fd) {
         I2C_LED::getInstance()->setBus(b);
         I2C_LED::getInstance()->init(fd);
         const bool failed = !I2C_LED::getInstance()->setLeds(28);
         I2C_LED::getInstance()->setBus(nullptr);
         return failed;
     }},
};

class MissingDevice : public BoardTest, public ::testing::WithParamInterface<MissingRow>
{
};
} // namespace

TEST_P(MissingDevice, FailsWithItsLogLine)
{
    // The device is marked absent before the bus opens. The bus itself still opens, which the
    // ASSERT_GE below requires.
    board->setPresent(GetParam().device, false);
    I2C bus(board.get());
    const int fd = bus.init();
    ASSERT_GE(fd, 0);
    LogWatch log;
    EXPECT_TRUE(GetParam().operation(board.get(), fd));
    EXPECT_TRUE(log.has(QString::fromLatin1(GetParam().logLine)))
        << log.lines().join(QLatin1Char('|')).toStdString();
    // No row may leave an LED pattern or an EEPROM write behind.
    EXPECT_TRUE(board->ledPatterns().isEmpty());
    EXPECT_TRUE(board->eepromWrites().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Devices, MissingDevice, ::testing::ValuesIn(missingRows),
                         [](const ::testing::TestParamInfo<MissingRow>& row) {
                             return std::string(row.param.name);
                         });
