// How the bytes the unit sends are cut into what the emulated sensor acts on.
#include "inputframer.h"
#include "temproot.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Kind = InputFramer::Kind;

struct Expected
{
    // Compared through kindName so that a mismatch prints names instead of numbers.
    Kind kind;
    QByteArray bytes;
};

struct FramerCase
{
    const char* name;
    // chunks are fed in order to a single framer; frames lists every frame expected in order, and
    // pending holds what must be left over.
    std::vector<QByteArray> chunks;
    std::vector<Expected> frames;
    QByteArray pending;
};

void PrintTo(const FramerCase& c, std::ostream* os)
{
    *os << c.name;
}

const char* kindName(Kind kind)
{
    // The return after the switch covers a value outside the listed kinds.
    switch (kind) {
    case Kind::Line:
        return "Line";
    case Kind::Control:
        return "Control";
    case Kind::Firmware:
        return "Firmware";
    case Kind::Noise:
        return "Noise";
    case Kind::Broken:
        return "Broken";
    }
    return "?";
}

// Takes an explicit length so that NUL bytes inside the text are kept.
QByteArray bytes(const char* text, int length)
{
    return QByteArray(text, length);
}

// Twelve bytes: the text, NUL, 0x13 and 0x10. It contains the mute byte but must still be framed
// as one firmware frame.
const QByteArray RELOAD = bytes("$PTRVFIRM\x00\x13\x10", 12);
const QByteArray SNF_REQUEST = "$PTRVSNF,1,*6A\r\n";

// Control sequences are "$", one control byte, "$"; they are framed whole even when they arrive
// split across three chunks.
const FramerCase CASES[] = {
    {"mute_sequence", {bytes("$\x13$", 3)}, {{Kind::Control, bytes("$\x13$", 3)}}, {}},
    {"unmute_then_a_line",
     {bytes("$\x11$", 3) + SNF_REQUEST},
     {{Kind::Control, bytes("$\x11$", 3)}, {Kind::Line, SNF_REQUEST}},
     {}},
    {"sync_sequence", {bytes("$\x14$", 3)}, {{Kind::Control, bytes("$\x14$", 3)}}, {}},
    {"control_sequence_in_pieces", {"$", bytes("\x13", 1), "$"}, {{Kind::Control, bytes("$\x13$", 3)}}, {}},
    {"reload_frame_is_firmware_not_a_mute", {RELOAD}, {{Kind::Firmware, RELOAD}}, {}},
    {"reload_frame_in_pieces",
     {"$PTR", bytes("VFIRM\x00", 6), bytes("\x13", 1), bytes("\x10", 1)},
     {{Kind::Firmware, RELOAD}},
     {}},
    {"reload_frame_then_a_line",
     {RELOAD + SNF_REQUEST},
     {{Kind::Firmware, RELOAD}, {Kind::Line, SNF_REQUEST}},
     {}},
    {"noise_before_a_line",
     {bytes("ab\x13", 3) + SNF_REQUEST},
     {{Kind::Noise, bytes("ab\x13", 3)}, {Kind::Line, SNF_REQUEST}},
     {}},
    {"line_cut_short_by_the_next_start",
     {"$PTRVCFG,4" + SNF_REQUEST},
     {{Kind::Broken, "$PTRVCFG,4"}, {Kind::Line, SNF_REQUEST}},
     {}},
    {"control_byte_without_closing_dollar",
     {bytes("$\x13X", 3)},
     {{Kind::Noise, bytes("$\x13", 2)}, {Kind::Noise, "X"}},
     {}},
    {"partial_line_waits", {"$PTRVCFG,4,3"}, {}, "$PTRVCFG,4,3"},
    {"overlong_line_dropped",
     {"$" + QByteArray(InputFramer::MAX_LINE, 'A')},
     {{Kind::Broken, "$" + QByteArray(InputFramer::MAX_LINE, 'A')}},
     {}},
    {"firmware_frame_cut_short",
     {"$PTRVFIRM" + bytes("\x01\x02", 2) + SNF_REQUEST},
     {{Kind::Broken, "$PTRVFIRM" + bytes("\x01\x02", 2)}, {Kind::Line, SNF_REQUEST}},
     {}},
};

class InputFraming : public TempRootTestWithParam<FramerCase>
{
};

TEST_P(InputFraming, CutsTheStreamIntoFrames)
{
    const FramerCase& c = GetParam();
    InputFramer framer;
    QList<InputFramer::Frame> frames;
    // Frames from all feeds are gathered before checking, so a frame split across chunks counts
    // once.
    for (const QByteArray& chunk : c.chunks)
        frames += framer.feed(chunk);
    ASSERT_EQ(frames.size(), static_cast<qsizetype>(c.frames.size()));
    for (size_t k = 0; k < c.frames.size(); ++k) {
        EXPECT_STREQ(kindName(frames[qsizetype(k)].kind), kindName(c.frames[k].kind)) << k;
        EXPECT_EQ(frames[qsizetype(k)].bytes, c.frames[k].bytes) << k;
    }
    EXPECT_EQ(framer.pending(), c.pending);
}

INSTANTIATE_TEST_SUITE_P(SensorEmulator, InputFraming, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<FramerCase>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
