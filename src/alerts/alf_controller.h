// The bridge alert management style: one ALF per alert change, the list of current alerts as
// ALC every 10 ticks, and ACN commands from the bridge (acknowledge, responsibility transfer,
// repeat, silence).
#pragma once

#include "alarmtypes.h"

#include <QList>

class AlarmController;
class MsgACN;
class MsgALC;
class MsgALF;

// Lives in the main thread with its controller.
class ALF_controller
{
public:
    static constexpr const char* Mnemonic = "TRV";

    explicit ALF_controller(AlarmController* controller) : m_controller(controller) {}

    void notifyChangedState(AlarmSource source);
    void periodicalTestAndSend();
    // The controller keeps the sentence.
    void handleACN(const MsgACN& acn);

    MsgALF* createALF(AlarmSource source) const;
    // The current alerts as one ALC, or several when one would be longer than a sentence may be.
    QList<MsgALC*> createALC();
    static QString stateLetter(bool active, bool waitsOnAck, bool responsibilityTransferred);

private:
    AlarmController* m_controller;
    int nACN_reportingTimerCounter = 0;
    int m_sequentialIdentifier = 0;
};
