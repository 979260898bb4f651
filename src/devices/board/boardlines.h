// The main unit's fixed GPIO lines: sensor power, the serial drivers' enable and polarity, the
// CAN receive line and the older log's LED, each with its kernel name, number and direction.
// Lives in the main thread.
#pragma once

#include "gpio.h"

#include <array>
#include <memory>

class BoardLines
{
public:
    enum Line
    {
        SEN_OFF_PC21, // sensor power: set = on
        E_OFF_PC20,
        RX2DPOL_PE31,
        RX2DPOL_PB26,
        RX2DPOL_PB27,
        CAN_RX_PD14,
        RV1_LED_PE24,
        LINE_COUNT
    };

    struct Pin
    {
        Line line;
        const char* name;
        const char* number;
        GpioDirection direction;
    };
    static const std::array<Pin, LINE_COUNT> PINS;

    BoardLines();
    GPIO& line(Line which) { return *m_lines[which]; }

    // The state the drivers need at start: line drivers enabled, each receive polarity pulsed
    // once so the latches start from a known level.
    void setStartState();

private:
    std::array<std::unique_ptr<GPIO>, LINE_COUNT> m_lines;
};
