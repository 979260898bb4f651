/*
 * Gathers GPS course, speed, heading and rate of turn into varFloat values stamped with the
 * receive time, storing the NMEA no-value marker where a sentence flags its data as not valid.
 * Every handled sentence counts towards a burst. The first starts a single-shot 300 ms timer. The
 * third sentence or the timeout, whichever comes first, resets the count, stops the timer,
 * resolves the speed into ship axes and emits one signal.
 */
#include "gps_input.h"

#include "clock.h"
#include "msghdt.h"
#include "msgrot.h"
#include "msgths.h"
#include "msgvtg.h"
#include "nmeafield.h"
#include "unitconverter.h"
#include "unittimer.h"

#include <cmath>
#include <numbers>

GPS_Input* GPS_Input::getInstance()
{
    // A function-local static is initialised once, even with concurrent first calls; the instance
    // has no parent.
    static GPS_Input* instance = new GPS_Input();
    return instance;
}

GPS_Input::GPS_Input(QObject* parent) : QObject(parent), receivingTimer(new UnitTimer(this))
{
    // Only these four are averaged over 5 s; the magnetic track and the speeds keep varFloat's own
    // settings.
    for (varFloat* v :
         {&rateOfTurnFromROT, &headingDegreesFromTHS, &boatHeadingRad, &trackDegreesTrueFromVTG}) {
        v->setUseAverage(true);
        v->setOutputFrom(MOVING_AVERAGE);
        v->setDefaultAveragingPeriodS(AveragingPeriodS);
    }
    // The angular period makes averages wrap around the circle: 360 for the degree values, 2π for
    // radians.
    headingDegreesFromTHS.setAngular(360.0f);
    trackDegreesTrueFromVTG.setAngular(360.0f);
    boatHeadingRad.setAngular(static_cast<float>(2.0 * std::numbers::pi));
    receivingTimer->setSingleShot(true);
    receivingTimer->setInterval(BurstTimeoutMs);
    connect(receivingTimer, &UnitTimer::timeout, this, &GPS_Input::receivinTimerTimeout);
}

namespace {

float unlessMarked(float value, bool markedInvalid)
{
    return markedInvalid ? NMEA_NA_FLOAT : value;
}

} // namespace

void GPS_Input::handleVTG(const MsgVTG* msg)
{
    if (msg == nullptr)
        return;
    m_receivedTimeStamp = static_cast<quint64>(Clock::nowMs());
    // Mode "N" flags the whole VTG sentence, so all four values are stored as missing together.
    const bool notValid = msg->modeIndicator == QLatin1String("N");
    trackDegreesTrueFromVTG.setValue(unlessMarked(msg->trackDegresTrue, notValid), m_receivedTimeStamp);
    trackDegreesMagneticFromVTG.setValue(unlessMarked(msg->trackDegresMagnetic, notValid),
                                         m_receivedTimeStamp);
    speedKnotsFromVTG.setValue(unlessMarked(msg->speedKnots, notValid), m_receivedTimeStamp);
    speedKmhFromVTG.setValue(unlessMarked(msg->speedKilometers, notValid), m_receivedTimeStamp);
    inputReceived();
}

void GPS_Input::handleROT(const MsgROT* msg)
{
    if (msg == nullptr)
        return;
    m_receivedTimeStamp = static_cast<quint64>(Clock::nowMs());
    rateOfTurnFromROT.setValue(unlessMarked(msg->rateOfTurn, msg->status == QLatin1String("V")),
                               m_receivedTimeStamp);
    inputReceived();
}

void GPS_Input::handleTHS(const MsgTHS* msg)
{
    if (msg == nullptr)
        return;
    m_receivedTimeStamp = static_cast<quint64>(Clock::nowMs());
    setHeading(unlessMarked(msg->headingDegrees, msg->modeIndicator == QLatin1String("V")));
    inputReceived();
}

void GPS_Input::handleHDT(const MsgHDT* msg)
{
    if (msg == nullptr)
        return;
    m_receivedTimeStamp = static_cast<quint64>(Clock::nowMs());
    // HDT carries no validity flag here, so its heading is always taken as given.
    setHeading(msg->headingDegrees);
    inputReceived();
}

void GPS_Input::setHeading(float degrees)
{
    headingDegreesFromTHS.setValue(degrees, m_receivedTimeStamp);
    // The marker is passed through rather than converted, since a converted marker would look like
    // a real angle.
    boatHeadingRad.setValue(degrees == NMEA_NA_FLOAT ? NMEA_NA_FLOAT : UnitConverter::degToRad(degrees),
                            m_receivedTimeStamp);
}

void GPS_Input::calculateSpeedProjections()
{
    if (!speedKnotsFromVTG.getValidity() || !headingDegreesFromTHS.getValidity() ||
        !trackDegreesTrueFromVTG.getValidity() || !boatHeadingRad.getValidity())
        return;
    const float speed = speedKnotsFromVTG.getValue();
    // Ten knots on a track of 90 degrees with heading 60 degrees gives a = 30 degrees, so about
    // 8.66 kn longitudinal and 5.0 kn transverse.
    const float a = UnitConverter::degToRad(trackDegreesTrueFromVTG.getValue()) - boatHeadingRad.getValue();
    speedLongKnots.setValue(speed * std::cos(a), m_receivedTimeStamp);
    speedTransKnots.setValue(speed * std::sin(a), m_receivedTimeStamp);
}

void GPS_Input::inputReceived()
{
    // A running timer is not restarted, so the 300 ms count from the first sentence of the burst.
    if (!receivingTimer->isActive())
        receivingTimer->start();
    if (++m_inputCounter >= BurstLength)
        finishBurst();
}

void GPS_Input::finishBurst()
{
    m_inputCounter = 0;
    // On the timeout path the timer has already stopped, and stopping it again does nothing.
    receivingTimer->stop();
    calculateSpeedProjections();
    emit signalGPS_InputReceived();
}

void GPS_Input::receivinTimerTimeout()
{
    finishBurst();
}

void GPS_Input::slotIncreaseTimeCounter()
{
    for (varFloat* v : {&rateOfTurnFromROT, &headingDegreesFromTHS, &boatHeadingRad, &trackDegreesTrueFromVTG,
                        &trackDegreesMagneticFromVTG, &speedKnotsFromVTG, &speedKmhFromVTG, &speedLongKnots,
                        &speedTransKnots})
        v->increaseTimeCounter();
}
