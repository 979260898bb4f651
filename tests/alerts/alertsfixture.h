// An alert controller on a system setup under a temporary root, with every output it makes
// recorded: sentences per channel as text, the relays and the beeper.
#pragma once

#include "alarmcontroller.h"
#include "clock.h"
#include "ip_handler.h"
#include "nmeamessage.h"
#include "sandboxnetinterfacesource.h"
#include "sandboxroot.h"
#include "sentencesettings.h"
#include "systemconfiguration.h"
#include "systemsetup.h"

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Google Test looks up a PrintTo overload for each value it prints, so failed QString comparisons
// show the text in double quotes rather than raw bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Every list grows in the order the controller emits, so a test can compare whole sequences.
// clear() empties all seven lists together, so expectations after it see only what the following
// calls emit.
class AlertRecorder : public QObject
{
    Q_OBJECT
public:
    explicit AlertRecorder(AlarmController* controller)
    {
        connect(controller, &AlarmController::sigSendSingleOnUdp, this, &AlertRecorder::onUdp);
        connect(controller, &AlarmController::sigSendOnNmeaOutput, this, &AlertRecorder::onNmea);
        // Each relay or beeper emission is appended, even when it repeats the last value; that is
        // how tests prove a value is sent only on a change.
        connect(controller, &AlarmController::sigSetAlarmAuxOutput, this, [this](bool on) { relay << on; });
        connect(controller, &AlarmController::sigSetSpeedLimitAuxOutput, this,
                [this](bool on) { speedRelay << on; });
        connect(controller, &AlarmController::sigSilenceAlarmBeepOutput, this,
                [this](bool silence) { beeperSilenced << silence; });
    }

    // Sentences sent on the network whose text contains `type` (",ALR," style is not needed:
    // the address carries it, "VDALF" or "PTRVALRS").
    QStringList lan(const QString& type = QString()) const { return filtered(udp, type); }
    // Channel 1 reads nmea1; any other number, not only 2, reads nmea2.
    QStringList nmea(int channel, const QString& type = QString()) const
    {
        return filtered(channel == 1 ? nmea1 : nmea2, type);
    }
    void clear()
    {
        udp.clear();
        nmea1.clear();
        nmea2.clear();
        destinations.clear();
        relay.clear();
        speedRelay.clear();
        beeperSilenced.clear();
    }

    QStringList udp;
    QStringList nmea1;
    QStringList nmea2;
    // Filled only by onUdp, one entry per udp line, so destinations.last() belongs to udp.last().
    QStringList destinations;
    QList<bool> relay;
    QList<bool> speedRelay;
    QList<bool> beeperSilenced;

private:
    // An empty type returns every line. Otherwise the type must start at offset 3, just after '$'
    // and a two-letter talker ("$VDALR" gives "ALR"), or at offset 1 for a proprietary address
    // ("$PTRVALRS" gives "PTRVALRS"). Because it is a prefix test, "ALR" at offset 3 would also
    // take any address whose sentence type only begins with ALR.
    static QStringList filtered(const QStringList& lines, const QString& type)
    {
        if (type.isEmpty())
            return lines;
        QStringList out;
        for (const QString& line : lines) {
            if (line.mid(3, type.size()) == type || line.mid(1, type.size()) == type)
                out << line;
        }
        return out;
    }
    void onUdp(NmeaMessage* message)
    {
        // The unique_ptr deletes the emitted message when the slot returns, after its text and
        // destination are copied out.
        std::unique_ptr<NmeaMessage> owned(message);
        udp << owned->getMsgBuffer();
        destinations << owned->getDestSFI();
    }
    void onNmea(int channel, NmeaMessage* message)
    {
        std::unique_ptr<NmeaMessage> owned(message);
        (channel == 1 ? nmea1 : nmea2) << owned->getMsgBuffer();
    }
};

class AlertsFixture : public ::testing::Test
{
protected:
    // Fixed starting time for the frozen clock; escalation tests move forward from it with
    // Clock::advanceMs.
    static constexpr qint64 START_MS = 1'700'000'000'000;

    // The clock is frozen and the global settings are reset before anything is built, so no state
    // leaks in from an earlier test. The network file must exist before readIterfaces runs,
    // because SystemSetup is built on the IP_handler that read it. The environment lambdas capture
    // this, so a test that changes testAlarmOutput, mode or stamp later is seen by the controller
    // at its next call.
    AlertsFixture()
    {
        Clock::setFixedMs(START_MS);
        SentenceSettings::reset();
        SystemConfiguration::reset();
        root.write(
            QStringLiteral("/sim/net.json"),
            R"({"eth0": {"address": "172.16.5.20", "netmask": "255.255.255.0", "mac": "00:1E:C0:12:34:56"}})");
        root.mkdir(QStringLiteral("/etc/network"));
        ip = std::make_unique<IP_handler>(std::make_unique<SandboxNetInterfaceSource>());
        ip->readIterfaces();
        setup = std::make_unique<SystemSetup>(ip.get());
        AlarmController::Environment env;
        env.ids = &setup->getAlarmIDsSetup();
        env.limits = &setup->getAlarmLimitsSetup();
        env.channels = &setup->getOutputChannelsSetup();
        env.alarmDestination = [] { return QStringLiteral("AL0001"); };
        env.testAlarmOutputOn = [this] { return testAlarmOutput; };
        env.simulatorType = [this] { return mode; };
        env.timeStamp = [this] { return stamp; };
        controller = std::make_unique<AlarmController>(env);
        recorder = std::make_unique<AlertRecorder>(controller.get());
    }
    // Teardown goes in reverse order of dependence. The recorder is dropped before the controller
    // it listens to. The controller is dropped before the SystemSetup whose objects its
    // environment points at. Only then are the global configuration and the fixed clock undone.
    ~AlertsFixture() override
    {
        recorder.reset();
        controller.reset();
        setup.reset();
        SystemConfiguration::reset();
        Clock::setFixedMs(-1);
    }

    // ALR style with identifiers 234 (STW high) to 238 (system), or ALF style with 10234..10238.
    void useAlr(bool on) { ASSERT_TRUE(setup->getAlarmIDsSetup().setUseALR(on)); }
    // The two trailing zeros passed to setAlarmLimits are the last two limit values, which no test
    // here sets.
    void limits(float stwHigh, float stwLow, float sogHigh, float sogLow, float levelHigh = 0,
                float levelLow = 0)
    {
        ASSERT_TRUE(setup->getAlarmLimitsSetup().setAlarmLimits(stwHigh, stwLow, sogHigh, sogLow, levelHigh,
                                                                levelLow, 0, 0));
    }
    // Dereferences the pointer with no check, so a source the controller does not hold would crash
    // the test.
    AlarmInstance& instance(AlarmSource source) { return *controller->getAlarmInstance(source); }

    SandboxRoot root;
    std::unique_ptr<IP_handler> ip;
    std::unique_ptr<SystemSetup> setup;
    std::unique_ptr<AlarmController> controller;
    std::unique_ptr<AlertRecorder> recorder;
    bool testAlarmOutput = true;
    int mode = 0;
    QString stamp = QStringLiteral("120000.00");
};
