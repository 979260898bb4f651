/*
 * Builds one GPIO per entry of the fixed pin table and sets the start state: the line drivers
 * enabled and each receive-polarity line pulsed high then low.
 */
#include "boardlines.h"

#include <QString>

const std::array<BoardLines::Pin, BoardLines::LINE_COUNT> BoardLines::PINS{{
    {SEN_OFF_PC21, "C21", "85", GPIO_OUTPUT},
    {E_OFF_PC20, "C20", "84", GPIO_OUTPUT},
    {RX2DPOL_PE31, "E31", "159", GPIO_OUTPUT},
    {RX2DPOL_PB26, "B26", "58", GPIO_OUTPUT},
    {RX2DPOL_PB27, "B27", "59", GPIO_OUTPUT},
    {CAN_RX_PD14, "D14", "110", GPIO_INPUT},
    {RV1_LED_PE24, "E24", "152", GPIO_INPUT},
}};

BoardLines::BoardLines()
{
    // Each entry's line value indexes m_lines, so the table has to list every Line once for line()
    // to find a built GPIO.
    for (const Pin& pin : PINS)
        m_lines[pin.line] = std::make_unique<GPIO>(QString::fromLatin1(pin.name),
                                                   QString::fromLatin1(pin.number), pin.direction);
}

void BoardLines::setStartState()
{
    line(E_OFF_PC20).setState(true);
    for (Line polarity : {RX2DPOL_PE31, RX2DPOL_PB26, RX2DPOL_PB27}) {
        line(polarity).setState(true);
        line(polarity).setState(false);
    }
}
