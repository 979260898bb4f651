/*
 * Turns a sentence type key into a newly allocated NMEA message, filled from SystemVariables, a
 * ModelValues snapshot and an OutputContext. build dispatches on the type hash to per-sentence
 * helpers that apply the output mode: SogOnly substitutes the RV1 water speed and distances, and
 * SatLog can fill in GPS ground speeds and sends some sentences under the GP talker. Missing
 * values stay at the no-value marker, and status() turns them into V. The SystemVariables wrappers
 * at the end gather context and model values, then call build or dataLogging; the caller owns each
 * returned message.
 */
#include "outputsentences.h"

#include "gps_input.h"
#include "heading.h"
#include "nmeaparser.h"
#include "sentences/msgcur.h"
#include "sentences/msgdatr.h"
#include "sentences/msgdli.h"
#include "sentences/msgdlm.h"
#include "sentences/msgdlr.h"
#include "sentences/msgdpt.h"
#include "sentences/msgdptr.h"
#include "sentences/msgdtl.h"
#include "sentences/msggga.h"
#include "sentences/msggll.h"
#include "sentences/msghdt.h"
#include "sentences/msgicm.h"
#include "sentences/msginfo.h"
#include "sentences/msgmtw.h"
#include "sentences/msgrot.h"
#include "sentences/msgvbw.h"
#include "sentences/msgvbwx.h"
#include "sentences/msgvhw.h"
#include "sentences/msgvlw.h"
#include "systemsetup.h"
#include "systemvariables.h"
#include "utc_time.h"
#include "varnmeamsg.h"

#include <cmath>

namespace {

const QString VALID = QStringLiteral("A");
const QString INVALID = QStringLiteral("V");
const QString SAT_LOG_TALKER = QStringLiteral("GP");
constexpr float KnotsToKmh = 1.852f;

// A value counts as present only if it is neither the no-value marker nor NaN or infinite.
bool has(float v)
{
    return v != NMEA_NA_FLOAT && std::isfinite(v);
}

float valueOf(varFloat* v)
{
    // A null or invalid variable reads as the no-value marker, so builders can pass the result
    // straight into a sentence field.
    return v && v->getValidity() ? v->getValue() : NMEA_NA_FLOAT;
}

float valueOf(varFloat& v)
{
    return valueOf(&v);
}

const QString& status(bool valid)
{
    // Returns a reference to a file-level string, so the result stays alive after the call.
    return valid ? VALID : INVALID;
}

int scaled(float v, float factor)
{
    if (!has(v))
        return NMEA_NA_INT;
    // Rounds to the nearest integer in double precision, e.g. 3.14159 with factor 100 gives
    // 314.159 and then 314.
    const double s = std::round(static_cast<double>(v) * static_cast<double>(factor));
    // A result whose magnitude would not fit an int becomes the integer no-value marker instead of
    // overflowing the cast.
    return std::fabs(s) < 2.0e9 ? static_cast<int>(s) : NMEA_NA_INT;
}

// The ground components when the unit relays GPS instead of a sensor.
struct Ground
{
    float lon;
    float tra;
};

// Only in SatLog mode, and only when the model has neither ground component, do the GPS
// longitudinal and transverse speeds fill in; otherwise the model values pass through, missing or
// not.
Ground groundSpeeds(const ModelValues& m, const OutputContext& c)
{
    if (c.outputMode == OutputContext::SatLog && !has(m.sogLong) && !has(m.sogTra)) {
        GPS_Input* gps = GPS_Input::getInstance();
        return {valueOf(gps->speedLongKnots), valueOf(gps->speedTransKnots)};
    }
    return {m.sogLong, m.sogTra};
}

// VBW and VBWX share the same leading fields; the extended form appends the RV1 water speed with
// its own status.
NmeaMessage* buildVbw(SystemVariables& vars, const ModelValues& m, const OutputContext& c, bool extended)
{
    float waterLong = m.stwLong;
    float waterTra = m.stwTra;
    float sternWater = m.stwTraAft;
    bool sternWaterValid = has(sternWater);
    const float rv1 = valueOf(vars.speedToWater_RV1);
    // In SOG-only mode the RV1 log's single speed becomes the longitudinal water speed, and the
    // transverse and stern water speeds are emptied and marked V.
    if (c.outputMode == OutputContext::SogOnly) {
        waterLong = rv1;
        waterTra = NMEA_NA_FLOAT;
        sternWater = NMEA_NA_FLOAT;
        sternWaterValid = false;
    }
    const Ground g = groundSpeeds(m, c);
    // Each pair's status is A when at least one of its two components is present, so a pair with
    // one missing half still reports A.
    const QString& waterStatus = status(has(waterLong) || has(waterTra));
    const QString& groundStatus = status(has(g.lon) || has(g.tra));
    NmeaMessage* out;
    if (extended)
        out = new MsgVBWX(waterLong, waterTra, waterStatus, g.lon, g.tra, groundStatus, sternWater,
                          status(sternWaterValid), m.sogTraAft, status(has(m.sogTraAft)), rv1,
                          status(has(rv1)));
    else
        out = new MsgVBW(waterLong, waterTra, waterStatus, g.lon, g.tra, groundStatus, sternWater,
                         status(sternWaterValid), m.sogTraAft, status(has(m.sogTraAft)));
    // Only SatLog changes the talker; the other modes leave it as the message sets it.
    if (c.outputMode == OutputContext::SatLog)
        out->setTalkerID(SAT_LOG_TALKER);
    return out;
}

NmeaMessage* buildVhw(SystemVariables& vars, const ModelValues& m, const OutputContext& c)
{
    // SogOnly takes the RV1 water speed, the other modes take the model's resultant; the km/h
    // field is knots times 1.852, e.g. 10 kn gives 18.52, and stays empty when the speed is
    // missing.
    const float stw = c.outputMode == OutputContext::SogOnly ? valueOf(vars.speedToWater_RV1) : m.stwRes;
    return new MsgVHW(valueOf(Heading::getHeadingTrue(vars)), QStringLiteral("T"),
                      valueOf(Heading::getHeadingMagnetic(vars)), QStringLiteral("M"), stw,
                      QStringLiteral("N"), has(stw) ? stw * KnotsToKmh : NMEA_NA_FLOAT, QStringLiteral("K"));
}

NmeaMessage* buildVlw(SystemVariables& vars, const OutputContext& c)
{
    const QString nm = QStringLiteral("N");
    MsgVLW* out;
    // For simulation sources 1 and 2, all four distance fields carry fixed large values instead of
    // the stored distances.
    if (c.simulationSource == 1 || c.simulationSource == 2) {
        out = new MsgVLW(999999.0f, nm, 99999.9f, nm, 999999.0f, nm, 99999.9f, nm);
    } else {
        // SogOnly reports the RV1 total and trip; the ground-distance fields stay empty in this
        // branch.
        const bool rv1 = c.outputMode == OutputContext::SogOnly;
        varDouble* total = rv1 ? vars.totalCumulativeWaterDistanceRV1 : vars.totalCumulativeWaterDistance;
        varDouble* trip = rv1 ? vars.waterDistanceSinceResetRV1 : vars.waterDistanceSinceReset;
        out = new MsgVLW(static_cast<float>(total->getValue()), nm, static_cast<float>(trip->getValue()), nm,
                         NMEA_NA_FLOAT, nm, NMEA_NA_FLOAT, nm);
    }
    if (c.outputMode == OutputContext::SatLog)
        out->setTalkerID(SAT_LOG_TALKER);
    return out;
}

NmeaMessage* buildDpt(const ModelValues& m, const OutputContext& c)
{
    // The depth field is filled only when the bottom is tracked and the forward depth is present,
    // and then holds depthFwd minus the draft, e.g. 12.0 with a draft of 2.5 gives 9.5; the draft
    // goes out as the offset and MaximumDepth as the range.
    const bool bottom = m.bottomValid && has(m.depthFwd);
    return new MsgDPT(bottom ? m.depthFwd - c.draft : NMEA_NA_FLOAT, c.draft, OutputSentences::MaximumDepth);
}

NmeaMessage* buildDptr(SystemVariables& vars, const ModelValues& m, const OutputContext& c)
{
    float depthSD = NMEA_NA_FLOAT;
    float offsetSD = NMEA_NA_FLOAT;
    // The external sounder's last DPT is used only if its variable is valid and the stored message
    // really is a MsgDPT; otherwise both fields stay missing.
    if (vars.msgDPT_SD->getValidity()) {
        if (const auto* dpt = dynamic_cast<const MsgDPT*>(vars.msgDPT_SD->getNmeaMessage())) {
            depthSD = dpt->waterDepth;
            offsetSD = dpt->transducerOffset;
        }
    }
    return new MsgDPTR(m.depthFwd, c.draft, depthSD, offsetSD, UTC_Time::getTimeStample(vars));
}

NmeaMessage* buildCur(SystemVariables& vars, const ModelValues& m)
{
    // Status is A only when both the speed and the direction of the current are present.
    const bool valid = has(m.wcRes) && has(m.wcCourse);
    return new MsgCUR(status(valid), 1, 1, m.depthFwd, m.wcCourse, QStringLiteral("T"), m.wcRes,
                      OutputSentences::CurrentReferenceLayer, valueOf(Heading::getHeadingTrue(vars)),
                      QStringLiteral("T"), vars.bSOG_fromGPS ? QStringLiteral("P") : QStringLiteral("B"));
}

NmeaMessage* buildDatr(SystemVariables& vars, const OutputContext& c)
{
    float lat = NMEA_NA_FLOAT;
    float lon = NMEA_NA_FLOAT;
    QString ns;
    QString ew;
    // Position prefers a valid GGA and falls back to a valid GLL; with neither, latitude and
    // longitude stay missing and the hemisphere strings stay empty.
    const NmeaMessage* gga = vars.msgGGA->getValidity() ? vars.msgGGA->getNmeaMessage() : nullptr;
    const NmeaMessage* gll = vars.msgGLL->getValidity() ? vars.msgGLL->getNmeaMessage() : nullptr;
    if (const auto* g = dynamic_cast<const MsgGGA*>(gga)) {
        lat = g->latitude;
        ns = g->northOrSouth;
        lon = g->longitude;
        ew = g->eastOrWest;
    } else if (const auto* l = dynamic_cast<const MsgGLL*>(gll)) {
        lat = l->latitude;
        ns = l->northOrSouth;
        lon = l->longitude;
        ew = l->eastOrWest;
    }
    // The integer no-value marker is translated into the float one so the pulse field goes out
    // empty.
    const float pulse =
        c.waterTrackPulseLength == NMEA_NA_INT ? NMEA_NA_FLOAT : static_cast<float>(c.waterTrackPulseLength);
    return new MsgDATR(lat, ns, lon, ew, UTC_Time::getTimeStample(vars), vars.getSOG_R_GPS(),
                       valueOf(vars.trackDegreesTrue_GPS), pulse, vars.nCurrentSeaCalibLeg,
                       vars.nCurrentSeaCalibDistance, 0);
}

NmeaMessage* buildDlr(SystemVariables& vars, const ModelValues& m, const OutputContext& c)
{
    float gLong = m.sogLong;
    float gTra = m.sogTra;
    float gRes = m.sogRes;
    bool usedGps = false;
    // The ground block changes only outside simulation when SOG is GPS-derived: with the
    // lost-bottom option the GPS speeds replace it and the GPS flag is set, otherwise all three
    // ground values are blanked.
    if (vars.bSOG_fromGPS && c.simulationSource < 0) {
        if (c.gpsSogOnLostBottom) {
            GPS_Input* gps = GPS_Input::getInstance();
            gLong = valueOf(gps->speedLongKnots);
            gTra = valueOf(gps->speedTransKnots);
            gRes = valueOf(gps->speedKnotsFromVTG);
            usedGps = true;
        } else {
            gLong = gTra = gRes = NMEA_NA_FLOAT;
        }
    }
    return new MsgDLR(m.stwLong, m.stwTra, m.stwRes, gLong, gTra, gRes, valueOf(vars.speedToWater_RV1),
                      usedGps, vars.bWC_fromGPS);
}

NmeaMessage* buildDli(SystemVariables& vars, const ModelValues& m, const OutputContext& c)
{
    // The UTC time instance supplies the hours and minutes for the last two fields.
    UTC_Time utc;
    utc.getTimeInstance(vars);
    const bool rv1 = c.outputMode == OutputContext::SogOnly;
    varDouble* total = rv1 ? vars.totalCumulativeWaterDistanceRV1 : vars.totalCumulativeWaterDistance;
    varDouble* trip = rv1 ? vars.waterDistanceSinceResetRV1 : vars.waterDistanceSinceReset;
    int code = 1;
    // The status code is built by multiplying: start at 1, times 10 if the aft water speed was
    // replaced, then times 2 for two-axis depth or 4 otherwise; e.g. replaced aft water with
    // two-axis depth gives 20, or 21 when too shallow.
    if (m.aftWaterReplaced)
        code *= 10;
    float fwd = NMEA_NA_FLOAT;
    float side = NMEA_NA_FLOAT;
    float average = NMEA_NA_FLOAT;
    if (vars.bTwoAxisDepth) {
        code *= 2;
        fwd = m.depthFwd;
        side = m.depthSide;
        // With both depths, the average is their mean, e.g. 10 and 12 give 11; otherwise it is
        // whichever one is present, possibly still the no-value marker.
        if (has(fwd) && has(side))
            average = (fwd + side) / 2.0f;
        else
            average = has(fwd) ? fwd : side;
    } else {
        code *= 4;
    }
    // The too-shallow state has no field of its own in DLI; it marks the status code odd, so a
    // display that knows the codes 1 to 80 still reads the depth type from code & ~1.
    if (m.tooShallow)
        code += 1;
    return new MsgDLI(static_cast<float>(total->getValue()), static_cast<float>(trip->getValue()),
                      static_cast<unsigned char>(code), fwd, side, NMEA_NA_FLOAT, NMEA_NA_FLOAT, average,
                      m.temperatureWithOffset, utc.hours, utc.minuts);
}

NmeaMessage* buildDlm(SystemVariables& vars, const ModelValues& m, const OutputContext& c)
{
    // The draft becomes a sign code, e.g. -0.5 gives 1, 0.0 gives 0 and 1.8 gives 2.
    const int draftSign = c.draft == 0.0f ? 0 : (c.draft < 0.0f ? 1 : 2);
    return new MsgDLM(valueOf(vars.rateOfTurn), valueOf(Heading::getHeadingTrue(vars)), m.stwTraAft,
                      m.sogTraAft, m.wcRes, m.wcCourse, draftSign, vars.getSOG_R_GPS(), m.rollLast,
                      m.pitchLast, valueOf(vars.trackDegreesTrue_GPS));
}

NmeaMessage* buildIcm(int record, SystemVariables& vars, const ModelValues& m)
{
    // Each record scales its values by 100 into integers, so 1.23 goes out as 123 and a missing
    // value as the integer marker; an unknown record number returns null, which build turns into
    // the INFO message.
    switch (record) {
    case 22:
        return new MsgICM(22, {scaled(vars.getSOG_R_GPS(), 100), scaled(m.sogRes, 100), scaled(m.stwRes, 100),
                               scaled(m.sogResUncalibrated, 100), scaled(m.stwResUncalibrated, 100)});
    case 29:
        return new MsgICM(29, {scaled(m.temperatureAvg, 100), scaled(m.temperatureWithOffset, 100)});
    case 30:
        return new MsgICM(30, {scaled(m.pitchAvg, 100), scaled(m.pitchMax, 100), scaled(m.pitchMin, 100),
                               scaled(m.rollAvg, 100), scaled(m.rollMax, 100), scaled(m.rollMin, 100),
                               scaled(m.pitchLast, 100), scaled(m.rollLast, 100)});
    default:
        return nullptr;
    }
}

} // namespace

NmeaMessage* OutputSentences::build(unsigned long typeHash, int record, SystemVariables& vars,
                                    const ModelValues& m, const OutputContext& c)
{
    NmeaMessage* out = nullptr;
    // Any case that leaves out null, including ICM with an unknown record, ends at the INFO
    // message below, so build never returns null.
    switch (typeHash) {
    case MsgHDT::HDThash:
        out = new MsgHDT(valueOf(Heading::getHeadingTrue(vars)), QStringLiteral("T"));
        break;
    case MsgROT::ROThash: {
        // A missing rate of turn is marked "V": "A" would present it as a valid zero.
        const float rot = valueOf(vars.rateOfTurn);
        out = new MsgROT(rot, status(has(rot)));
        break;
    }
    case MsgMTW::MTWhash:
        out = new MsgMTW(m.temperatureWithOffset, QStringLiteral("C"));
        break;
    case MsgVHW::VHWhash:
        out = buildVhw(vars, m, c);
        break;
    case MsgVBW::VBWhash:
        out = buildVbw(vars, m, c, false);
        break;
    case MsgVBWX::VBWXhash:
        out = buildVbw(vars, m, c, true);
        break;
    case MsgVLW::VLWhash:
        out = buildVlw(vars, c);
        break;
    case MsgDPT::DPThash:
        out = buildDpt(m, c);
        break;
    case MsgDPTR::DPTRhash:
        out = buildDptr(vars, m, c);
        break;
    case MsgCUR::CURhash:
        out = buildCur(vars, m);
        break;
    case MsgDATR::DATRhash:
        out = buildDatr(vars, c);
        break;
    case MsgDLR::DLRhash:
        out = buildDlr(vars, m, c);
        break;
    case MsgDLI::DLIhash:
        out = buildDli(vars, m, c);
        break;
    case MsgDLM::DLMhash:
        out = buildDlm(vars, m, c);
        break;
    case MsgICM::ICMhash:
        out = buildIcm(record, vars, m);
        break;
    default:
        break;
    }
    if (!out)
        out = new MsgINFO(2, QStringLiteral("Sending of Nmea sentence not implemented!"));
    return out;
}

NmeaMessage* OutputSentences::dataLogging(SystemVariables& vars, const ModelValues& m)
{
    // Only the row chosen by the smoothing index carries the resultant water and ground speeds,
    // and the other rows stay 0; e.g. smoothing 1 fills pair[1]. An index outside 0..2 falls back
    // to row 0.
    float pair[3][2] = {{0, 0}, {0, 0}, {0, 0}};
    const int slot = m.smoothing >= 0 && m.smoothing <= 2 ? m.smoothing : 0;
    pair[slot][0] = m.stwRes;
    pair[slot][1] = m.sogRes;
    return new MsgDTL(vars.getSOG_R_GPS(), pair[0][0], pair[0][1], pair[1][0], pair[1][1], pair[2][0],
                      pair[2][1]);
}

NmeaMessage* OutputSentences::noSensorData()
{
    return new MsgICM(32, QList<int>(12, NMEA_NA_INT));
}

// SystemVariables' output face: the table above over the current values and the setup.

OutputContext SystemVariables::outputContext() const
{
    // simulationSource stays -1 unless simulation mode is on, and waterTrackPulseLength keeps its
    // default marker.
    OutputContext c;
    RV2_Setup& rv2 = SysSetup->getRv2Setup();
    c.outputMode = rv2.getOutputParamsToInt();
    c.draft = rv2.getDraft();
    c.gpsSogOnLostBottom = rv2.isEnabledGpsSogOnLostBottom();
    const SimulationParameters& sim = SysSetup->getSimulationParameters();
    if (sim.getSimulationModeOn())
        c.simulationSource = static_cast<int>(sim.getSimulationSource());
    return c;
}

ModelValues SystemVariables::outputModelValues() const
{
    // The sensor data models hand their values in here once they exist; without them every
    // model value is missing.
    return ModelValues();
}

NmeaMessage* SystemVariables::getOutputMsgByHash(unsigned long hash, int record)
{
    // Each call builds a fresh context and model snapshot, so a sentence reflects the setup at the
    // moment it is requested.
    return OutputSentences::build(hash, record, *this, outputModelValues(), outputContext());
}

NmeaMessage* SystemVariables::getOutputMsgByName(const QString& name, int record)
{
    // The name is hashed the same way build's switch keys are, so lookups by name and by hash give
    // the same sentence.
    return getOutputMsgByHash(NmeaParser::calculateMessageTypeHash(name), record);
}

NmeaMessage* SystemVariables::getDataLoggingMessage()
{
    return OutputSentences::dataLogging(*this, outputModelValues());
}
