// The older reporting style: one ALR per alert change, every alert repeated every 15 ticks,
// and ACK from the bridge.
#pragma once

#include "alarmtypes.h"

class AlarmController;
class MsgALR;
class MsgACK;

// Lives in the main thread with its controller.
class ALR_Controller
{
public:
    explicit ALR_Controller(AlarmController* controller) : m_controller(controller) {}

    void notifyChangedState(AlarmSource source);
    void periodicalTestAndSend();
    // The controller keeps the sentence.
    void handleACK(const MsgACK& ack);

    MsgALR* createALR(AlarmSource source) const;
    static MsgALR* createEmptyALR();

private:
    AlarmController* m_controller;
    int nALR_reportingTimerCounter = 0;
};
