/*
 * Dispatches each parsed incoming sentence by type. Sensor DAT data goes into the system variables
 * and the RV2 handler; navigation sentences update GPS, heading, time and depth variables;
 * distance commands set or reset trip and total; ICM and IDM commands are routed to setup,
 * calibration and diagnostics, and the rest become signals. handleReceived is the entry point and
 * takes ownership: each path deletes the message, wraps it in a unique_ptr or passes it on through
 * handOver. In standby only standby ICM commands get through. Sensor and navigation data are
 * stored only after setSensorDataPath has supplied the variables.
 */
#include "receivednmeahandler.h"

#include "clock.h"
#include "commandrunner.h"
#include "errorcounter.h"
#include "gps_input.h"
#include "handover.h"
#include "heading.h"
#include "ip_handler.h"
#include "logger.h"
#include "msgcommands.h"
#include "nmeamessage.h"
#include "rv2_handler.h"
#include "sentences/msgack.h"
#include "sentences/msgacn.h"
#include "sentences/msgblnk.h"
#include "sentences/msgcfg.h"
#include "sentences/msgdat.h"
#include "sentences/msgddc.h"
#include "sentences/msgdpt.h"
#include "sentences/msgerrorcode.h"
#include "sentences/msgerrortable.h"
#include "sentences/msggcf.h"
#include "sentences/msggga.h"
#include "sentences/msggll.h"
#include "sentences/msghdg.h"
#include "sentences/msghdt.h"
#include "sentences/msgicm.h"
#include "sentences/msgidm.h"
#include "sentences/msgmaca.h"
#include "sentences/msgrmc.h"
#include "sentences/msgrot.h"
#include "sentences/msgrsh.h"
#include "sentences/msgrsto.h"
#include "sentences/msgrstt.h"
#include "sentences/msgsaf.h"
#include "sentences/msgscf.h"
#include "sentences/msgsfs.h"
#include "sentences/msgslp.h"
#include "sentences/msgsnf.h"
#include "sentences/msgstl.h"
#include "sentences/msgths.h"
#include "sentences/msgvbw.h"
#include "sentences/msgver.h"
#include "sentences/msgvmpcgter.h"
#include "sentences/msgvtg.h"
#include "sentences/msgzda.h"
#include "sentences/msgztg.h"
#include "systemsetup.h"
#include "systemvariables.h"

#include <QLoggingCategory>
#include <QMetaMethod>
#include <cmath>
#include <memory>

Q_LOGGING_CATEGORY(lcReceived, "core.receivednmeahandler", QtInfoMsg)

namespace {
constexpr int ErrTooLong = 74;
constexpr int ErrFormat = 76;

// Commands 7 to 17, 25, 33, 39 and the standby negotiation count as setup commands and go to the
// system setup handler.
bool isSetupCommand(int command)
{
    return (command >= 7 && command <= 17) || command == 25 || command == 33 || command == 39 ||
           command == StandbyNegotiation;
}
} // namespace

ReceivedNmeaHandler::ReceivedNmeaHandler(SystemSetup* setup, QObject* parent)
    : QObject(parent), m_setup(setup)
{}

NmeaErrorCounter* ReceivedNmeaHandler::errorCounter()
{
    // Created on first use and never deleted, so the pointer stays valid for the whole run.
    static NmeaErrorCounter* counter = new NmeaErrorCounter();
    return counter;
}

template <typename T, typename Signal> void ReceivedNmeaHandler::handOver(Signal signal, T* message)
{
    // Ownership moves into a unique_ptr that goes to handover::handOver together with the signal.
    handover::handOver(this, signal, std::unique_ptr<T>(message));
}

void ReceivedNmeaHandler::handleReceived(NmeaMessage* message)
{
    if (!message)
        return;
    // In standby only error-free ICM standby and standby-negotiation commands pass; everything
    // else is deleted unhandled.
    if (m_setup->getSystemInStandby()) {
        const auto* icm = dynamic_cast<const MsgICM*>(message);
        const bool allowed = icm && icm->errorType() == NO_ERROR &&
                             (icm->commandID == SystemStandby || icm->commandID == StandbyNegotiation);
        if (!allowed) {
            delete message;
            return;
        }
    }
    if (message->errorType() != NO_ERROR) {
        // Parse errors are counted under one of two codes: ERR_MAX_LENGTH maps to ErrTooLong, any
        // other error to ErrFormat.
        errorCounter()->emitSigError(message->errorType() == ERR_MAX_LENGTH ? ErrTooLong : ErrFormat);
        delete message;
        return;
    }
    handleMessages(message);
}

void ReceivedNmeaHandler::handleMessages(NmeaMessage* message)
{
    // Each case takes over the message: it is deleted, held in a unique_ptr or handed over, so no
    // case may return while still holding it raw.
    switch (message->messageTypeHash()) {
    case MsgDAT::DAThash:
        handleDAT(message);
        return;
    case MsgSNF::SNFhash:
    case MsgCFG::CFGhash:
        // The sensor answered: its self test and the first-contact bookkeeping take note.
        emit sigSensorAnswered(message->messageType());
        delete message;
        return;
    case MsgRMC::RMChash:
    case MsgVTG::VTGhash:
    case MsgVBW::VBWhash:
    case MsgGGA::GGAhash:
    case MsgGLL::GLLhash:
    case MsgZDA::ZDAhash:
    case MsgZTG::ZTGhash:
    case MsgHDT::HDThash:
    case MsgHDG::HDGhash:
    case MsgTHS::THShash:
    case MsgROT::ROThash:
    case MsgDPT::DPThash:
        handleNavigation(message);
        return;
    case MsgICM::ICMhash:
        handleICM(static_cast<MsgICM*>(message));
        return;
    case MsgIDM::IDMhash:
        handleIDM(static_cast<MsgIDM*>(message));
        return;
    case MsgGCF::GCFhash:
        delete message;
        emit sigServiceConfigurationRequest();
        return;
    case MsgSCF::SCFhash: {
        std::unique_ptr<MsgSCF> scf(static_cast<MsgSCF*>(message));
        // The unique_ptr frees the sentence when the case returns, after updateConnectionInfo has
        // read its fields.
        m_setup->updateConnectionInfo(scf->systemName, scf->ip, scf->sfi, scf->destSfi, scf->group);
        return;
    }
    case MsgVER::VERhash: {
        std::unique_ptr<MsgVER> ver(static_cast<MsgVER*>(message));
        // Only the exact text Request turns version reporting on; nothing here turns it off.
        if (ver->uniqueIdentifier == QLatin1String("Request"))
            m_setup->setSendVersionInfo(true);
        return;
    }
    case MsgSLP::SLPhash:
        handOver(&ReceivedNmeaHandler::sigSendSingleOnUdpOutput, message);
        return;
    case MsgACK::ACKhash:
        handOver(&ReceivedNmeaHandler::sigAckReceived, message);
        return;
    case MsgACN::ACNhash:
        handOver(&ReceivedNmeaHandler::sigAcnReceived, message);
        return;
    case MsgBLNK::BLNKhash: {
        std::unique_ptr<MsgBLNK> blnk(static_cast<MsgBLNK*>(message));
        // Any pingOnOff other than ON or OFF is ignored.
        if (blnk->pingOnOff == QLatin1String("ON"))
            emit sigSynchRequest(true);
        else if (blnk->pingOnOff == QLatin1String("OFF"))
            emit sigSynchRequest(false);
        return;
    }
    case MsgSAF::SAFhash: {
        std::unique_ptr<MsgSAF> saf(static_cast<MsgSAF*>(message));
        // Output source values outside 0..2 are dropped without a signal.
        if (saf->outputFrom >= 0 && saf->outputFrom <= 2)
            emit sigSetOutputFrom(saf->outputFrom);
        return;
    }
    case MsgSFS::SFShash: {
        std::unique_ptr<MsgSFS> sfs(static_cast<MsgSFS*>(message));
        emit sigSendTST(sfs->simCommand, sfs->speedLong, sfs->speedTrans);
        return;
    }
    case MsgSTL::STLhash:
    case MsgRSTT::RSTThash:
    case MsgRSTO::RSTOhash:
    case MsgRSH::RSHhash:
        handleDistances(message);
        return;
    case MsgVMPCGTER::VMPCGTERhash:
    case MsgMACA::MACAhash:
        handleService(message);
        return;
    case MsgDDC::DDChash:
        // A dimming command from the bridge reaches the displays only when the unit is set
        // to pass it on; status reports stay here.
        if (static_cast<MsgDDC*>(message)->statusFlag == QLatin1String("C") &&
            m_setup->getMx44Setup().getRemoteDDC() == QLatin1String("ON"))
            handOver(&ReceivedNmeaHandler::sigSendSingleOnUdpOutput, message);
        else
            delete message;
        return;
    default:
        // VHW, HBT (display heartbeats arrive as IDM 40) and anything else.
        qCDebug(lcReceived) << "not handled:" << message->messageType();
        delete message;
        return;
    }
}

bool ReceivedNmeaHandler::typeRecognized(const QString& type) const
{
    // Built once on first call; it lists exactly the types handleMessages has a case for, so VHW
    // and HBT, which fall to its default branch, are not in it.
    static const QSet<QString> known = {
        QStringLiteral("DAT"),     QStringLiteral("SNF"), QStringLiteral("CFG"),  QStringLiteral("RMC"),
        QStringLiteral("VTG"),     QStringLiteral("VBW"), QStringLiteral("GGA"),  QStringLiteral("GLL"),
        QStringLiteral("ZDA"),     QStringLiteral("ZTG"), QStringLiteral("HDT"),  QStringLiteral("HDG"),
        QStringLiteral("THS"),     QStringLiteral("ROT"), QStringLiteral("DPT"),  QStringLiteral("ICM"),
        QStringLiteral("IDM"),     QStringLiteral("GCF"), QStringLiteral("SCF"),  QStringLiteral("VER"),
        QStringLiteral("ACK"),     QStringLiteral("ACN"), QStringLiteral("BLNK"), QStringLiteral("SAF"),
        QStringLiteral("SFS"),     QStringLiteral("SLP"), QStringLiteral("STL"),  QStringLiteral("RSTT"),
        QStringLiteral("RSTO"),    QStringLiteral("RSH"), QStringLiteral("MACA"), QStringLiteral("DDC"),
        QStringLiteral("VMPCGTER")};
    return known.contains(type);
}

bool ReceivedNmeaHandler::satLog() const
{
    // Mode 2 is SAT LOG in the output-mode numbering that OutputContext uses.
    return m_setup->getRv2Setup().getOutputParamsToInt() == 2;
}

void ReceivedNmeaHandler::handleDAT(NmeaMessage* message)
{
    std::unique_ptr<NmeaMessage> owned(message);
    const SimulationParameters& sim = m_setup->getSimulationParameters();
    const bool unitSimulation =
        sim.getSimulationModeOn() &&
        (sim.getSimulationSource() == MX_44_FIXED_SPEED || sim.getSimulationSource() == GPS_SPEED);
    // While the unit simulates, or relays GPS without a sensor, sensor data must not mix in.
    if (unitSimulation || satLog() || !m_values)
        return;
    // A sensor that sends data is not muted.
    emit sigSynchConfirmed(false);
    m_values->sendOutputWithoutDAT = false;
    emit sigSensorMsgReceived();
    // The sensor message count grows by one for each accepted DAT.
    m_setup->getSensorTimer().slotIncMsgCount(1);

    auto* dat = static_cast<MsgDAT*>(owned.get());
    if (sim.getSimulationModeOn() && sim.getSimulationSource() == SENSOR_FIXED_SPEED) {
        // The sensor's own simulation must echo the speeds it was given; one that keeps
        // disagreeing is switched off rather than shown as real.
        const float lon = sim.getFixedSpeedLong();
        const float tra = sim.getFixedSpeedTra();
        // The expected speed is the magnitude of the fixed components; e.g. 3 and 4 give 5.
        const float expected = std::sqrt(lon * lon + tra * tra);
        // The tolerance is the larger of 0.5 and 5 percent: 0.5 for an expected 5, and 1.0 for an
        // expected 20.
        const float tolerance = std::max(0.5f, expected * 0.05f);
        // Magnitude of two components, missing if either one is missing.
        auto both = [](float a, float b) {
            return a == NMEA_NA_FLOAT || b == NMEA_NA_FLOAT ? NMEA_NA_FLOAT : std::sqrt(a * a + b * b);
        };
        const float water = both(dat->fwdSpeedWater, dat->aftSpeedWater);
        const float ground = both(dat->fwdSpeedGround, dat->aftSpeedGround);
        // Counts DATs since the simulation check started, capped at 100; the first 60 are never
        // judged.
        sensorSimulationStarted = std::min(sensorSimulationStarted + 1, 100);
        // Only an excess above the expected speed counts as wrong, so a slower reading passes; the
        // ground speed is checked only for systemID 4.
        const bool wrong = (water != NMEA_NA_FLOAT && water - expected > tolerance) ||
                           (dat->systemID == 4 && ground != NMEA_NA_FLOAT && ground - expected > tolerance);
        if (sensorSimulationStarted > 60 && wrong) {
            ++sensorSimulationValueWrong;
            // After more than 10 wrong DATs, simulation mode is switched off and the confirmation
            // is sent. The counters restart with the wrong count at 1, so if simulation is
            // switched on again, another trip needs 10 more wrong readings after a further 60
            // DATs.
            if (sensorSimulationValueWrong > 10) {
                SimulationParameters& params = m_setup->getSimulationParameters();
                params.setSimulationModeOn(false);
                handOver(&ReceivedNmeaHandler::sigSendSingleOnUdpOutput,
                         static_cast<NmeaMessage*>(params.simParamsChangeConfirm()));
                sensorSimulationStarted = 0;
                sensorSimulationValueWrong = 1;
            }
        }
    }
    const quint64 now = static_cast<quint64>(Clock::nowMs());
    // systemID 5 goes to msgDAT5; every other id goes to msgDAT4.
    if (dat->systemID == 5)
        m_values->msgDAT5->setNmeaMessage(dat, now);
    else
        m_values->msgDAT4->setNmeaMessage(dat, now);
    if (m_rv2Handler)
        m_rv2Handler->handleDatMsg(dat, now);
    // With DATR enabled on some output channel, each accepted DAT triggers an output cycle right
    // away.
    if (m_setup->getOutputChannelsSetup().isEnabledByAny(QStringLiteral("DATR")))
        emit sigSendOutputMessages();
}

// Splits a ground speed along the bow using the angle track minus true heading: heading 90, track
// 120 and 10 kn give a longitudinal 8.66 and a transverse 5.0. Without a valid track or heading
// the angle is 0, so the whole speed is longitudinal; a missing speed blanks all three values.
void ReceivedNmeaHandler::storeGroundVector(float speed, float track, varFloat* lon, varFloat* tra,
                                            varFloat* res, quint64 now)
{
    varFloat* heading = Heading::getHeadingTrue(*m_values);
    double a = 0.0;
    if (track != NMEA_NA_FLOAT && heading->getValidity())
        a = (static_cast<double>(track) - static_cast<double>(heading->getValue())) * M_PI / 180.0;
    res->setValue(speed, now);
    if (speed == NMEA_NA_FLOAT) {
        lon->setValue(NMEA_NA_FLOAT, now);
        tra->setValue(NMEA_NA_FLOAT, now);
        return;
    }
    lon->setValue(static_cast<float>(speed * std::cos(a)), now);
    tra->setValue(static_cast<float>(speed * std::sin(a)), now);
}

namespace {
bool navigationTalker(const QString& talker)
{
    // These talkers count as navigation sources; each sentence below decides what a non-navigation
    // talker may still set.
    return talker == QLatin1String("GP") || talker == QLatin1String("IN") || talker == QLatin1String("RA") ||
           talker == QLatin1String("GN");
}
} // namespace

void ReceivedNmeaHandler::handleNavigation(NmeaMessage* message)
{
    std::unique_ptr<NmeaMessage> owned(message);
    if (!m_values)
        return;
    SystemVariables& v = *m_values;
    const quint64 now = static_cast<quint64>(Clock::nowMs());
    const QString talker = message->talkerId();
    switch (message->messageTypeHash()) {
    case MsgVTG::VTGhash: {
        const auto* vtg = static_cast<const MsgVTG*>(message);
        // A VTG flagged N is dropped unless it comes from a navigation talker.
        if (vtg->modeIndicator == QLatin1String("N") && !navigationTalker(talker))
            return;
        v.trackDegreesTrue_GPS->setValue(vtg->trackDegresTrue, now);
        storeGroundVector(vtg->speedKnots, vtg->trackDegresTrue, v.longSpeedToGround_GPS_VTG,
                          v.tranSpeedToGround_GPS_VTG, v.resSpeedToGround_GPS_VTG, now);
        if (m_gps)
            m_gps->handleVTG(vtg);
        return;
    }
    case MsgRMC::RMChash: {
        const auto* rmc = static_cast<const MsgRMC*>(message);
        // RMC fills its own ground-vector variables; unlike VTG it does not update the track.
        v.utcTime_RMC->setValue(rmc->time, now);
        storeGroundVector(rmc->speedOverGround, rmc->courseOverGround, v.longSpeedToGround_GPS_RMC,
                          v.tranSpeedToGround_GPS_RMC, v.resSpeedToGround_GPS_RMC, now);
        return;
    }
    case MsgVBW::VBWhash: {
        const auto* vbw = static_cast<const MsgVBW*>(message);
        // A ground status other than A is accepted only from a navigation talker.
        if (vbw->statusGroundSpeed != QLatin1String("A") && !navigationTalker(talker))
            return;
        const float lon = vbw->longitudinalGroundSpeed;
        const float tra = vbw->transverseGroundSpeed;
        v.longSpeedToGround_GPS_VBW->setValue(lon, now);
        v.tranSpeedToGround_GPS_VBW->setValue(tra, now);
        if (lon == NMEA_NA_FLOAT || tra == NMEA_NA_FLOAT) {
            v.resSpeedToGround_GPS_VBW->setValue(NMEA_NA_FLOAT, now);
            return;
        }
        // The resultant is the vector magnitude, e.g. 3 and 4 give 5.
        v.resSpeedToGround_GPS_VBW->setValue(std::sqrt(lon * lon + tra * tra), now);
        // The track is the ground vector's angle from the bow turned by the true heading.
        varFloat* heading = Heading::getHeadingTrue(v);
        if (heading->getValidity()) {
            double track = static_cast<double>(heading->getValue()) + std::atan2(tra, lon) * 180.0 / M_PI;
            // Heading 350 with a purely transverse 5 kn gives 350 + 90 = 440, folded to 80; the
            // added 360 keeps a negative sum such as 10 - 90 = -80 at 280.
            track = std::fmod(track + 360.0, 360.0);
            v.trackDegreesTrue_GPS->setValue(static_cast<float>(track), now);
        }
        return;
    }
    case MsgGGA::GGAhash: {
        const auto* gga = static_cast<const MsgGGA*>(message);
        // Only a fix with a known quality above 0 is stored; quality 0 or missing leaves the
        // previous GGA in place.
        if (gga->gpsQualityIndicator != NMEA_NA_INT && gga->gpsQualityIndicator > 0) {
            v.utcTime_GGA->setValue(gga->time, now);
            v.msgGGA->setNmeaMessage(gga, now);
        }
        return;
    }
    case MsgGLL::GLLhash: {
        const auto* gll = static_cast<const MsgGLL*>(message);
        if (gll->status == QLatin1String("A"))
            v.msgGLL->setNmeaMessage(gll, now);
        return;
    }
    case MsgZDA::ZDAhash:
        v.utcTime_ZDA->setValue(static_cast<const MsgZDA*>(message)->time, now);
        return;
    case MsgZTG::ZTGhash:
        v.utcTime_ZDG->setValue(static_cast<const MsgZTG*>(message)->time, now);
        return;
    case MsgHDT::HDThash: {
        const auto* hdt = static_cast<const MsgHDT*>(message);
        // Talker HE feeds the gyro heading and navigation talkers the satellite heading; any other
        // talker is only forwarded to GPS input.
        if (talker == QLatin1String("HE"))
            v.headingTrue_Gyro->setValue(hdt->headingDegrees, now);
        else if (navigationTalker(talker))
            v.headingTrue_SatLog->setValue(hdt->headingDegrees, now);
        if (m_gps)
            m_gps->handleHDT(hdt);
        return;
    }
    case MsgHDG::HDGhash: {
        const auto* hdg = static_cast<const MsgHDG*>(message);
        // Only talker HC with a sensor heading is used.
        if (talker != QLatin1String("HC") || hdg->magneticSensorHeading == NMEA_NA_FLOAT)
            return;
        float heading = hdg->magneticSensorHeading;
        if (hdg->magneticVariation != NMEA_NA_FLOAT) {
            if (hdg->magneticVariationEW == QLatin1String("E"))
                heading += hdg->magneticVariation;
            else if (hdg->magneticVariationEW == QLatin1String("W"))
                heading -= hdg->magneticVariation;
        }
        // The variation is added for E and subtracted for W, e.g. 355 + 10 E gives 365, folded to
        // 5, and 5 - 10 W gives 355.
        v.headingTrue_MagCompass->setValue(std::fmod(heading + 360.0f, 360.0f), now);
        return;
    }
    case MsgTHS::THShash: {
        const auto* ths = static_cast<const MsgTHS*>(message);
        const QString& mode = ths->modeIndicator;
        // Any other mode drops the sentence before it reaches the heading variables or GPS input.
        if (mode != QLatin1String("A") && mode != QLatin1String("E") && mode != QLatin1String("M") &&
            mode != QLatin1String("S"))
            return;
        if (talker == QLatin1String("HE"))
            v.headingTrue_Gyro_THS->setValue(ths->headingDegrees, now);
        else if (talker == QLatin1String("HC"))
            v.headingTrue_MagCompass_THS->setValue(ths->headingDegrees, now);
        else if (navigationTalker(talker))
            v.headingTrue_SatLog_THS->setValue(ths->headingDegrees, now);
        if (m_gps)
            m_gps->handleTHS(ths);
        return;
    }
    case MsgROT::ROThash: {
        const auto* rot = static_cast<const MsgROT*>(message);
        // Only status A updates the rate of turn, but GPS input still sees every ROT.
        if (rot->status == QLatin1String("A"))
            v.rateOfTurn->setValue(rot->rateOfTurn, now);
        if (m_gps)
            m_gps->handleROT(rot);
        return;
    }
    case MsgDPT::DPThash:
        // The unit's own depth coming back is not an external sounder.
        if (talker != QLatin1String("VD"))
            v.msgDPT_SD->setNmeaMessage(message, now);
        return;
    default:
        return;
    }
}

void ReceivedNmeaHandler::handleDistances(NmeaMessage* message)
{
    std::unique_ptr<NmeaMessage> owned(message);
    TripTotal_Setup& tripTotal = m_setup->getTripTotalSetup();
    // Any mode text but "SOG + STW" and "SAT LOG" means the water speed comes from the RV1 log.
    const bool rv1 = m_setup->getRv2Setup().getOutputParamsToInt() == 0;
    const quint64 now = static_cast<quint64>(Clock::nowMs());
    switch (message->messageTypeHash()) {
    case MsgSTL::STLhash: {
        const auto* stl = static_cast<const MsgSTL*>(message);
        // A missing or negative trip or total rejects the whole sentence with a warning, and
        // nothing is stored.
        if (stl->tripValue == NMEA_NA_FLOAT || stl->totalValue == NMEA_NA_FLOAT || stl->tripValue < 0 ||
            stl->totalValue < 0) {
            Logger::instance()->append(QStringLiteral("STL refused: trip and total must be numbers from 0"),
                                       LOG_WARNING);
            return;
        }
        tripTotal.setTotalTrip(stl->totalValue, stl->tripValue);
        if (m_values) {
            m_values->totalCumulativeWaterDistance->setValue(stl->totalValue, now);
            m_values->waterDistanceSinceReset->setValue(stl->tripValue, now);
        }
        // In RV1 mode the RV1 log also gets the new values, trip first, unlike setTotalTrip above.
        if (rv1)
            emit sigSetTripTotalRV1(stl->tripValue, stl->totalValue);
        return;
    }
    case MsgRSTT::RSTThash:
        // Resets the setup trip and all three trip variables; in RV1 mode the log then gets trip 0
        // with its unchanged RV1 total.
        tripTotal.setTrip(0.0f);
        if (m_values) {
            m_values->waterDistanceSinceReset->setValue(0.0, now);
            m_values->groundDistanceSinceReset->setValue(0.0, now);
            m_values->waterDistanceSinceResetRV1->setValue(0.0, now);
        }
        if (rv1 && m_values)
            emit sigSetTripTotalRV1(
                0.0f, static_cast<float>(m_values->totalCumulativeWaterDistanceRV1->getValue()));
        return;
    case MsgRSTO::RSTOhash:
        // Resets the setup total and all three total variables; in RV1 mode the log keeps its RV1
        // trip and gets total 0.
        tripTotal.setTotal(0.0f);
        if (m_values) {
            m_values->totalCumulativeWaterDistance->setValue(0.0, now);
            m_values->totalCumulativeGroundDistance->setValue(0.0, now);
            m_values->totalCumulativeWaterDistanceRV1->setValue(0.0, now);
        }
        if (rv1 && m_values)
            emit sigSetTripTotalRV1(static_cast<float>(m_values->waterDistanceSinceResetRV1->getValue()),
                                    0.0f);
        return;
    case MsgRSH::RSHhash:
        // Both the sensor's hour count and its message count are zeroed.
        m_setup->getSensorTimer().setHourCount(0);
        m_setup->getSensorTimer().setMsgCount(0);
        return;
    default:
        return;
    }
}

void ReceivedNmeaHandler::handleService(NmeaMessage* message)
{
    std::unique_ptr<NmeaMessage> owned(message);
    if (message->messageTypeHash() == MsgMACA::MACAhash) {
        const QString mac = static_cast<const MsgMACA*>(message)->macAddress;
        // The checks run in order and stop at the first failure: interfaces present, address
        // valid, change applied, then saved. Any failure logs the same warning, even when only the
        // save failed after the change was applied.
        if (!m_interfaces || !IP_handler::macAddressValid(mac) || !m_interfaces->changeMacAddress(mac) ||
            !m_interfaces->saveInterface()) {
            Logger::instance()->append(QStringLiteral("MAC address invalid!"), LOG_WARNING);
        }
        return;
    }
    // VMPCGTER: the error report a display asks for: 0 the latest error, 1 the table, 9 both.
    const int what = static_cast<const MsgVMPCGTER*>(message)->msgComand;
    ErrorCounter* counter = ErrorCounter::getInstance();
    QList<NmeaMessage*> report;
    const uint latest = counter->getLatestErrorCode();
    if (what == 0 || what == 9)
        report << new MsgERRORCODE(latest, counter->getErrorCountByID(static_cast<int>(latest)));
    if (what == 1 || what == 9) {
        const QList<uint> ids = counter->getListOfErrorCodes();
        const QList<uint> counts = counter->getListOfErrorCounts();
        report << new MsgERRORTABLE(QList<unsigned int>(ids.begin(), ids.end()),
                                    QList<unsigned int>(counts.begin(), counts.end()));
    }
    // Any other request value produces no report.
    if (report.isEmpty())
        return;
    // With nothing connected the report is deleted here; otherwise the list is emitted and this
    // handler no longer frees it.
    if (isSignalConnected(QMetaMethod::fromSignal(&ReceivedNmeaHandler::sigSendGroupOnUdpOutput)))
        emit sigSendGroupOnUdpOutput(report);
    else
        qDeleteAll(report);
}

void ReceivedNmeaHandler::handleICM(MsgICM* message)
{
    const int command = message->commandID;
    // The AUCL setup command is tested first, so it goes to the aux handler even if its number
    // also matches a later test.
    if (command == AUCLsetupCommand) {
        handOver(&ReceivedNmeaHandler::sigAuxSetupMessage, static_cast<NmeaMessage*>(message));
    } else if (isSetupCommand(command)) {
        handOver(&ReceivedNmeaHandler::sigSystemSetupMessage, static_cast<NmeaMessage*>(message));
    } else if (command == CalibrationCommand || command == CalibrationPointCommand ||
               command == CurrentCalibrationpoints) {
        handOver(&ReceivedNmeaHandler::sigCalibrationCommandReceived, message);
    } else if (command == SendMeConfigurationCommand) {
        // A missing or zero first parameter gives false; any other value gives true.
        emit sigSendConfigurationToDisplay(!message->msgParameters.isEmpty() &&
                                           message->msgParameters.first() != 0);
        delete message;
    } else if (command == FitnessConfirmCommand) {
        // A first parameter of 1 also raises the user acknowledge; every fitness confirm emits the
        // pulse.
        if (!message->msgParameters.isEmpty() && message->msgParameters.first() == 1)
            emit sigUserAcknowledge();
        emit sigFittnesPulseReceived();
        delete message;
    } else if (command == Reboot) {
        // The message is freed before the reboot command runs.
        delete message;
        CommandRunner::run(QStringLiteral("reboot"), {});
    } else {
        // Any other ICM command is dropped.
        delete message;
    }
}

void ReceivedNmeaHandler::setSensorDataPath(SystemVariables* sysVar, RV2_Handler* handler)
{
    // Once m_values is non-null, later calls keep it, while the RV2 handler is replaced on every
    // call.
    if (!m_values)
        m_values = sysVar;
    m_rv2Handler = handler;
}

void ReceivedNmeaHandler::handleIDM(MsgIDM* message)
{
    std::unique_ptr<MsgIDM> owned(message);
    const QStringList& p = message->msgParameters;
    if (message->commandID == JBsetupCommand) {
        // The JB setup goes on as a clone because owned deletes the original when the method
        // returns.
        handOver(&ReceivedNmeaHandler::sigSystemSetupMessage, message->clone());
    } else if (message->commandID == ProprietaryHeartbeat) {
        // QStringList::value returns an empty string for a missing index, so a short sentence
        // passes empty fields instead of failing.
        emit sigDisplayHeartBeatReceived(p.value(0), p.value(1));
    } else if (message->commandID == CommunicationDiagnostics) {
        // Parameter 0 names the channel and parameter 1 the action; unknown actions are ignored.
        const QString& what = p.value(1);
        if (what == QLatin1String("StartInput"))
            setMonitorChannelInput(p.value(0), true);
        else if (what == QLatin1String("StopInput"))
            setMonitorChannelInput(p.value(0), false);
        else if (what == QLatin1String("StartOutput"))
            setMonitorChannelOutput(p.value(0), true);
        else if (what == QLatin1String("StopOutput"))
            setMonitorChannelOutput(p.value(0), false);
    } else if (message->commandID == StartDiagnosticsTest) {
        emit sigDiagnosticsTest(p.value(0), p.value(1));
    }
}

void ReceivedNmeaHandler::setMonitorChannelInput(const QString& channel, bool on)
{
    // A set holds each channel once, so repeated starts or stops of the same channel change
    // nothing.
    if (on)
        m_monitorInput.insert(channel);
    else
        m_monitorInput.remove(channel);
}

void ReceivedNmeaHandler::setMonitorChannelOutput(const QString& channel, bool on)
{
    if (on)
        m_monitorOutput.insert(channel);
    else
        m_monitorOutput.remove(channel);
}

bool ReceivedNmeaHandler::monitorChannelInput(const QString& channel) const
{
    return m_monitorInput.contains(channel);
}

bool ReceivedNmeaHandler::monitorChannelOutput(const QString& channel) const
{
    return m_monitorOutput.contains(channel);
}
