// The pace at which the emulator may hand bytes to the line: never faster than 4800 baud 8N1.
#include "linepacer.h"
#include "temproot.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

struct PaceCase
{
    const char* name;
    qint64 busyForMs; // the line has had data waiting since time 0
    qint64 maxBytes;  // bytes written by then at most
};

void PrintTo(const PaceCase& c, std::ostream* os)
{
    *os << c.name;
}

const PaceCase CASES[] = {
    {"first_byte_goes_at_once", 0, 1},           {"a_byte_takes_ten_bits", 2, 1},
    {"second_byte_after_2_1_ms", 3, 2},          {"one_dat_sentence_takes_about_156_ms", 156, 75},
    {"one_second_carries_480_bytes", 1000, 481},
};

class LinePace : public TempRootTestWithParam<PaceCase>
{
};

TEST_P(LinePace, AllowsNoMoreThanTheLineCarries)
{
    const PaceCase& c = GetParam();
    LinePacer pacer(4800);
    pacer.begin(0);
    qint64 written = 0;
    // Asked every millisecond, as often as any caller could.
    for (qint64 t = 0; t <= c.busyForMs; ++t) {
        const qint64 n = pacer.allowance(t);
        pacer.consume(n);
        written += n;
    }
    EXPECT_EQ(written, c.maxBytes);
}

INSTANTIATE_TEST_SUITE_P(SensorEmulator, LinePace, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<PaceCase>& row) {
                             return std::string(row.param.name);
                         });

using LinePacerTest = TempRootTest;

TEST_F(LinePacerTest, IdleLineBanksNoCredit)
{
    LinePacer pacer(4800);
    pacer.begin(0);
    pacer.consume(pacer.allowance(0));
    pacer.begin(10000);
    EXPECT_EQ(pacer.allowance(10000), 1);
}

TEST_F(LinePacerTest, BusyLineKeepsItsPaceAcrossBursts)
{
    LinePacer pacer(4800);
    pacer.begin(0);
    pacer.consume(pacer.allowance(100)); // 49 bytes, still on the wire until 102 ms
    pacer.begin(50);
    EXPECT_EQ(pacer.allowance(100), 0);
    EXPECT_EQ(pacer.allowance(110), 4);
}

TEST_F(LinePacerTest, DurationOfASentence)
{
    EXPECT_EQ(LinePacer(4800).durationMs(75), 157);
    EXPECT_EQ(LinePacer(115200).durationMs(8200), 712);
}

} // namespace
