// The supply ADC: raw readings to volts and milliamps, the valid ranges, and what goes on the bus.
#include "ad7997.h"
#include "boardtestsupport.h"
#include "i2c.h"

#include <cmath>

namespace {
// raw is the simulated reading for the channel; value and valid are what readAdc must report for
// it.
struct AdcRow
{
    const char* name;
    int channel; // 0-based
    int raw;
    float value;
    bool valid;
};

void PrintTo(const AdcRow& row, std::ostream* out)
{
    *out << row.name;
}

// Each boundary pair straddles a range end from AdcRangeEndsAreInclusive. Channel 0 scales raw by
// about 0.03879, so 587 gives 22.7711, just under 22.8, and 588 gives 22.8099. Channels 1 to 3
// scale by about 0.00645, so channel 1 at 811 gives 5.2323, inside 5.23.
const AdcRow adcRows[] = {
    {"Supply24FullScaleIsOutOfRange", 0, 1023, 39.6846f, false},
    {"Supply24At700IsAboveItsRange", 0, 700, 27.1547f, false},
    {"Supply24At650IsInRange", 0, 650, 25.2151f, true},
    {"Supply24JustBelowLowEnd", 0, 587, 22.7711f, false},
    {"Supply24LowestValid", 0, 588, 22.8099f, true},
    {"Supply24HighestValid", 0, 696, 26.9995f, true},
    {"Supply5V5JustBelowLowEnd", 1, 810, 5.2258f, false},
    {"Supply5V5LowestValid", 1, 811, 5.2323f, true},
    {"Supply5V5HighestValid", 1, 895, 5.7742f, true},
    {"Supply5V5JustAboveHighEnd", 1, 896, 5.7806f, false},
    {"Supply5VJustBelowLowEnd", 2, 736, 4.7484f, false},
    {"Supply5VLowestValid", 2, 737, 4.7548f, true},
    {"Supply5VHighestValid", 2, 813, 5.2452f, true},
    {"Supply5VJustAboveHighEnd", 2, 814, 5.2516f, false},
    {"Supply5VAuxJustBelowLowEnd", 3, 581, 3.7484f, false},
    {"Supply5VAuxLowestValid", 3, 582, 3.7548f, true},
    {"Supply5VAuxHighestValid", 3, 968, 6.2452f, true},
    {"Supply5VAuxJustAboveHighEnd", 3, 969, 6.2516f, false},
    {"Supply3V3JustBelowLowEnd", 4, 720, 3.0968f, false},
    {"Supply3V3LowestValid", 4, 721, 3.1011f, true},
    {"Supply3V3HighestValid", 4, 804, 3.4581f, true},
    {"Supply3V3JustAboveHighEnd", 4, 805, 3.4624f, false},
    {"Current5VZeroIsInRange", 5, 0, 0.0f, true},
    {"Current5VAuxFullScaleIsInRange", 6, 1023, 1.2791f, true},
    {"SensorCurrentFullScaleIsInRange", 7, 1023, 1.2791f, true},
};

class AdcConversion : public BoardTest, public ::testing::WithParamInterface<AdcRow>
{
};
} // namespace

TEST_P(AdcConversion, ReadsVoltsAndValidity)
{
    const AdcRow& row = GetParam();
    // Only the row's channel is set; the other channels keep the simulator's values and are not
    // checked.
    board->setAdcRaw(row.channel, row.raw);
    I2C bus(board.get());
    AD7997 adc(board.get());
    ASSERT_TRUE(adc.init(bus.init()));

    // The arrays start zeroed and only the row's 0-based index is compared.
    bool valid[8] = {};
    float values[8] = {};
    ASSERT_TRUE(adc.readAdc(valid, values));
    EXPECT_NEAR(values[row.channel], row.value, 0.0005f);
    EXPECT_EQ(valid[row.channel], row.valid);
}

INSTANTIATE_TEST_SUITE_P(Channels, AdcConversion, ::testing::ValuesIn(adcRows),
                         [](const ::testing::TestParamInfo<AdcRow>& row) {
                             return std::string(row.param.name);
                         });

// nextafter gives the nearest float just outside each end, so both ends must be accepted and the
// floats beside them rejected. Channels 5 to 7 run from 0 to 1000.
TEST_F(BoardTest, AdcRangeEndsAreInclusive)
{
    const struct
    {
        int channel;
        float low;
        float high;
    } ends[] = {{0, 22.8f, 27.0f}, {1, 5.23f, 5.78f},  {2, 4.75f, 5.25f},  {3, 3.75f, 6.25f},
                {4, 3.1f, 3.46f},  {5, 0.0f, 1000.0f}, {6, 0.0f, 1000.0f}, {7, 0.0f, 1000.0f}};
    for (const auto& e : ends) {
        SCOPED_TRACE(e.channel);
        EXPECT_TRUE(AD7997::isInRange(e.channel, e.low));
        EXPECT_TRUE(AD7997::isInRange(e.channel, e.high));
        EXPECT_FALSE(AD7997::isInRange(e.channel, std::nextafter(e.low, -1.0f)));
        EXPECT_FALSE(AD7997::isInRange(e.channel, std::nextafter(e.high, 2000.0f)));
    }
}

TEST_F(BoardTest, AdcInitSelectsAllEightChannelsOnTheWire)
{
    I2C bus(board.get());
    AD7997 adc(board.get());
    ASSERT_TRUE(adc.init(bus.init()));
    // Initialising writes exactly one configuration word, and its value is pinned here.
    EXPECT_EQ(board->adcConfigurationWords(), QList<quint16>{0x0FF0});
}

TEST_F(BoardTest, AdcReadsEveryChannelOfTheSequence)
{
    const int raws[8] = {650, 853, 775, 600, 767, 1, 512, 1023};
    for (int i = 0; i < 8; ++i)
        board->setAdcRaw(i, raws[i]);
    I2C bus(board.get());
    AD7997 adc(board.get());
    ASSERT_TRUE(adc.init(bus.init()));

    bool valid[8] = {};
    float values[8] = {};
    ASSERT_TRUE(adc.readAdc(valid, values));
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(values[i], AD7997::convert(i, raws[i])) << "channel " << i + 1;
}

TEST_F(BoardTest, AdcBusErrorLeavesValuesAlone)
{
    I2C bus(board.get());
    AD7997 adc(board.get());
    ASSERT_TRUE(adc.init(bus.init()));
    // The ADC is taken off the bus after a good init. The arrays are seeded with 1 to 8 and true,
    // so any write by the failing read would show.
    board->setPresent(SimulatedBoard::Adc, false);

    bool valid[8] = {true, true, true, true, true, true, true, true};
    float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(adc.readAdc(valid, values));
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[7], 8.0f);
    EXPECT_TRUE(valid[3]);
}

TEST_F(BoardTest, PowerOffIsAnAdcThatNoLongerAnswers)
{
    I2C bus(board.get());
    AD7997 adc(board.get());
    // Before init there is no bus to ask, so isPowerOff stays false; it turns true only once the
    // initialised device stops answering.
    EXPECT_FALSE(adc.isPowerOff()) << "no bus yet: nothing says the supply is gone";
    ASSERT_TRUE(adc.init(bus.init()));
    EXPECT_FALSE(adc.isPowerOff());
    board->setPresent(SimulatedBoard::Adc, false);
    EXPECT_TRUE(adc.isPowerOff());
}
