// A board root with one Ethernet interface, every setup owner of the unit, and the texts of
// their files: at first start, and after every field was changed by a display.
#pragma once

#include "alarmids_setup.h"
#include "alarmlimits_setup.h"
#include "calibration.h"
#include "ip_handler.h"
#include "logger.h"
#include "mx44_aux_handler_setup.h"
#include "mx44_aux_setup.h"
#include "mx44_setup.h"
#include "rows.h"
#include "rv2_setup.h"
#include "sandboxnetinterfacesource.h"
#include "sandboxroot.h"
#include "systemconfiguration.h"
#include "triptotal_setup.h"
#include "vp_k_200_setup.h"

#include <QMap>
#include <QRegularExpression>
#include <memory>
#include <utility>

namespace setuptest {
// Rows print as their names (found by argument-dependent lookup in the rows' namespace).
using ::PrintTo;

// The constructor writes this to /sim/net.json before the interface handler reads its interfaces.
// Mx44Default expects this address in place of its built-in one.
inline const QByteArray NetJson =
    R"({"eth0": {"address": "172.16.5.20", "netmask": "255.255.255.0", "mac": "00:1E:C0:12:34:56"}})";
inline const QByteArray Restart = "/etc/init.d/S40network restart\n";

// Maps a file name into the root, e.g. "rv2_setup" gives "/opt/setup_files/rv2_setup".
inline QString setupPath(const QString& name)
{
    return QStringLiteral("/opt/setup_files/") + name;
}

// Every owner, in the order the system setup builds them.
struct Owners
{
    // Only the MX44 owner is given the interface handler; the others are default constructed.
    // Members are built in declaration order, which is the order this struct keeps.
    explicit Owners(IP_handler* ip) : mx44(ip) {}
    AlarmIDs_Setup alarmIds;
    AlarmLimits_Setup alarmLimits;
    VP_K_200_Setup vp;
    RV2_Setup rv2;
    MX44_Setup mx44;
    TripTotal_Setup trip;
    MX44_Aux_Setup aux;
    calibration calib;
    MX44_Aux_Handler_Setup auxHandler;
};

// The four storage operations of one owner, reached from a table row.
struct OwnerAccess
{
    bool (*saveToFile)(Owners&, const QString&);
    bool (*loadFromFile)(Owners&, const QString&);
    bool (*writeSetup)(Owners&);
    bool (*resetToDefault)(Owners&, int);
};

// Member is a pointer to a member of Owners, such as &Owners::rv2. Each function applies one
// storage call to that member, so every owner type must offer saveToFile, loadFromFile, writeSetup
// and resetToDefault with these signatures.
template <auto Member> struct Access
{
    static bool save(Owners& o, const QString& s) { return (o.*Member).saveToFile(s); }
    static bool load(Owners& o, const QString& s) { return (o.*Member).loadFromFile(s); }
    static bool write(Owners& o) { return (o.*Member).writeSetup(); }
    static bool reset(Owners& o, int level) { return (o.*Member).resetToDefault(level); }
};

// There is one constant table per member pointer, so a row can store its address and call an owner
// without knowing its type.
template <auto Member>
inline constexpr OwnerAccess accessOf{&Access<Member>::save, &Access<Member>::load, &Access<Member>::write,
                                      &Access<Member>::reset};

// The base text with the values of some keys replaced (values written as in the file).
inline QByteArray withValues(QByteArray text,
                             std::initializer_list<std::pair<const char*, const char*>> values)
{
    // For each key, the pattern matches "key" : followed by a quoted string or a run up to a
    // comma, brace or space. The given value replaces it verbatim, so a string value must carry
    // its quotes. For example, ("draft", "1.5") turns "draft" : 0, into "draft" : 1.5,. A key
    // missing from the text fails the test, but the text is still returned unchanged for that key.
    for (const auto& [key, value] : values) {
        const QRegularExpression pattern(
            QStringLiteral("\"%1\" : (\"[^\"]*\"|[^,} ]+)").arg(QLatin1String(key)));
        QString s = QString::fromUtf8(text);
        EXPECT_TRUE(pattern.match(s).hasMatch()) << key;
        s.replace(pattern, QStringLiteral("\"%1\" : %2").arg(QLatin1String(key), QLatin1String(value)));
        text = s.toUtf8();
    }
    return text;
}

// ---------------------------------------------------------------------------------------
// First start

inline const QByteArray Rv2Default =
    R"({ "averagingTime" : 20, "currentCorrection" : 2, "deepWaterPingLenght" : 8, "depthPingChangeLimit" : 3, )"
    R"("draft" : 0, "gpsStillAveragingTime" : 60, "lowSpeedAveragingTime" : 10, "newDepthSwitch" : true, )"
    R"("outputParams" : "SOG only", "samplingDistance" : 0, "sensorDistanceFromBow" : 4, )"
    R"("shalowWaterPingLenght" : 2, "sogLostBottom" : true, "stwAveragingTime" : 30, )"
    R"("stwLowSpeedAveragingTime" : 15, "stwOn" : true, "tonnage" : 1000, "useTwoDecimals" : true, )"
    R"("vesselLength" : 148, "vesselMaxSpeed" : 22 })";
// The address is the interface's, not the default 172.16.1.101.
inline const QByteArray Mx44Default =
    R"({ "alarmID" : "AS0101", "firstRunLowSpeedGps" : false, "group" : "NAVD", "hwVersion" : "B1", )"
    R"("ipAddress" : "172.16.5.20", "localID" : "VD0101", "lowSpeedGPS_Correction" : true, "remoteDDC" : "OFF", )"
    R"("serialNumber" : 99999, "unitName" : "Main Unit", "updateModeOn" : false })";
// The display's ipAddress stays 172.16.1.102. Unlike the MX44 record, it does not take the
// interface address.
inline const QByteArray VpDefault =
    R"({ "configParallelSystems" : false, "group" : "NAVD", "ipAddress" : "172.16.1.102", "localID" : "II0102", )"
    R"("pairedID" : "VD0101", "remoteDimmDdc" : "RX", "screenOrientation" : 1, "seccondSystemType" : 0, )"
    R"("seccondystemMenu" : false, "serialNumber" : 99999, "softwareUpdate" : "Not available.", )"
    R"("standbyBrightnessLevel" : 2, "standbyColorLevel" : 255, "systemInStandby" : false, "systemType" : 1, )"
    R"("thirdSystemMenu" : false, "thirdSystemType" : 0, "unitName" : "Display", "unitsDepth" : 0, )"
    R"("unitsSpeed" : 0, "vesselIndex" : 3 })";
inline const QByteArray AlarmIdsDefault =
    R"({ "escalationTime" : 5, "sogHighAlarmID" : 236, "sogLowAlarmID" : 237, "stwHighAlarmID" : 234, )"
    R"("stwLowAlarmID" : 235, "systemAlarmID" : 238, "useALR" : true })";
inline const QByteArray AlarmLimitsDefault =
    R"({ "sogHighLimit" : 0, "sogLowLimit" : 0, "speedLevelHigh1" : 5, "speedLevelHigh2" : 10, )"
    R"("speedLevelLow1" : 0, "speedLevelLow2" : 0, "stwHighLimit" : 0, "stwLowLimit" : 0 })";
inline const QByteArray TripDefault = R"({ "totalDistance" : 0, "tripDistance" : 0 })";
inline const QByteArray CalibrationDefault =
    R"({ "STW_offsetAngle" : 0, "instalationAngle" : 0, "is_STW_offsetOn" : false, "measuredTemp1" : 5, )"
    R"("measuredTemp2" : 20, "pitch" : 0, "realTemp1" : 5, "realTemp2" : 20, "roll" : 0, )"
    R"("satLogAngleOffsetDegrees" : 0, "stopOnGPS" : false })";
// This file holds an array of four entries rather than a single object. Only Aux4 (pin A21) has
// direction 1.
inline const QByteArray AuxDefault =
    R"([ { "auxDirection" : 0, "auxName" : "Aux1", "functionName" : "SogPulseOutput", "pinName" : "A20", )"
    R"("pinNumber" : 20 }, { "auxDirection" : 0, "auxName" : "Aux2", "functionName" : "StwPulseOutput", )"
    R"("pinName" : "A16", "pinNumber" : 16 }, { "auxDirection" : 0, "auxName" : "Aux3", )"
    R"("functionName" : "PowerFailureOutput", "pinName" : "A17", "pinNumber" : 17 }, { "auxDirection" : 1, )"
    R"("auxName" : "Aux4", "functionName" : "Alarm acknowledge", "pinName" : "A21", "pinNumber" : 21 } ])";
inline const QByteArray AuxHandlerDefault = R"({ "pulsesPerMile" : 200, "speedPulseOutputSTW" : true })";

// ---------------------------------------------------------------------------------------
// Every field changed

inline bool changeRv2(Owners& o)
{
    // The chain stops at the first setter that returns false, and the later setters then do not
    // run. Rv2Changed shows where setRv2's arguments land: 1.5 becomes draft, 25.5 vesselMaxSpeed,
    // 200 vesselLength, 10.25 sensorDistanceFromBow and 50000 tonnage.
    return o.rv2.setRv2(1.5f, 25.5f, 200.0f, 10.25f, 50000.0f, 30, 12, 1, false, false, 4, 1, 2.5f, false) &&
           o.rv2.setStwAveragingTime(40) && o.rv2.setStwLowSpeedAveragingTime(20) &&
           o.rv2.setGpsStillAveragingTime(90) && o.rv2.setNewDepthSwitch(false) &&
           o.rv2.setOutputParams(QStringLiteral("SOG + STW")) && o.rv2.setSamplingDistance(3);
}
// Floats are written without trailing zeros: 50000.0f appears as 50000 and 10.25f as 10.25.
inline const QByteArray Rv2Changed =
    R"({ "averagingTime" : 30, "currentCorrection" : 1, "deepWaterPingLenght" : 1, "depthPingChangeLimit" : 2.5, )"
    R"("draft" : 1.5, "gpsStillAveragingTime" : 90, "lowSpeedAveragingTime" : 12, "newDepthSwitch" : false, )"
    R"("outputParams" : "SOG + STW", "samplingDistance" : 3, "sensorDistanceFromBow" : 10.25, )"
    R"("shalowWaterPingLenght" : 4, "sogLostBottom" : false, "stwAveragingTime" : 40, )"
    R"("stwLowSpeedAveragingTime" : 20, "stwOn" : false, "tonnage" : 50000, "useTwoDecimals" : false, )"
    R"("vesselLength" : 200, "vesselMaxSpeed" : 25.5 })";

// The interface takes the new address too, or the next start would replace it.
inline bool changeMx44(Owners& o)
{
    // According to Mx44Changed, setMx44's arguments land in ipAddress, localID, group, alarmID,
    // serialNumber and hwVersion. firstRunLowSpeedGps is the one field left at its default.
    return o.mx44.setMx44(QStringLiteral("10.0.0.7"), QStringLiteral("VD0042"), QStringLiteral("TGTD"),
                          QStringLiteral("AB0012"), 12345, QStringLiteral("C2")) &&
           o.mx44.changeIpAddress(QStringLiteral("UseExisting")) &&
           o.mx44.setUnitName(QStringLiteral("Bridge Log")) && o.mx44.setRemoteDDC(QStringLiteral("ON")) &&
           o.mx44.setLowSpeedGPS_Correction(false) && o.mx44.setUpdateModeOn(true);
}
inline const QByteArray Mx44Changed =
    R"({ "alarmID" : "AB0012", "firstRunLowSpeedGps" : false, "group" : "TGTD", "hwVersion" : "C2", )"
    R"("ipAddress" : "10.0.0.7", "localID" : "VD0042", "lowSpeedGPS_Correction" : false, "remoteDDC" : "ON", )"
    R"("serialNumber" : 12345, "unitName" : "Bridge Log", "updateModeOn" : true })";

inline bool changeVp(Owners& o)
{
    // Every one of the 21 fields in VpChanged differs from VpDefault. For example,
    // screenOrientation goes from 1 to 0 and standbyColorLevel from 255 to 128.
    return o.vp.setVpK200(0, 2, QStringLiteral("10.0.0.8"), QStringLiteral("II0007"),
                          QStringLiteral("VD0042"), QStringLiteral("SATD"), QStringLiteral("TX"), 3, true, 4,
                          true, QStringLiteral("Ready"), 5, 2, 1) &&
           o.vp.setUnitName(QStringLiteral("Wing")) && o.vp.setSerialNumber(4321) &&
           o.vp.setConfigParallelSystems(true) && o.vp.setSystemInStandby(true) &&
           o.vp.setStandbyBrightnessLevel(7) && o.vp.setStandbyColorLevel(128);
}
inline const QByteArray VpChanged =
    R"({ "configParallelSystems" : true, "group" : "SATD", "ipAddress" : "10.0.0.8", "localID" : "II0007", )"
    R"("pairedID" : "VD0042", "remoteDimmDdc" : "TX", "screenOrientation" : 0, "seccondSystemType" : 3, )"
    R"("seccondystemMenu" : true, "serialNumber" : 4321, "softwareUpdate" : "Ready", )"
    R"("standbyBrightnessLevel" : 7, "standbyColorLevel" : 128, "systemInStandby" : true, "systemType" : 2, )"
    R"("thirdSystemMenu" : true, "thirdSystemType" : 4, "unitName" : "Wing", "unitsDepth" : 2, )"
    R"("unitsSpeed" : 1, "vesselIndex" : 5 })";

inline bool changeAlarmIds(Owners& o)
{
    // Argument order, as AlarmIdsChanged shows: STW high, STW low, SOG high, SOG low, system,
    // useALR, then escalationTime (9).
    return o.alarmIds.setAlarmIDs(10011, 10012, 10013, 10014, 10015, false, 9);
}
inline const QByteArray AlarmIdsChanged =
    R"({ "escalationTime" : 9, "sogHighAlarmID" : 10013, "sogLowAlarmID" : 10014, "stwHighAlarmID" : 10011, )"
    R"("stwLowAlarmID" : 10012, "systemAlarmID" : 10015, "useALR" : false })";

inline bool changeAlarmLimits(Owners& o)
{
    // Argument order, as AlarmLimitsChanged shows: STW high, STW low, SOG high, SOG low, then
    // levels high1, low1, high2, low2. For example, 14.0f is stored as sogHighLimit 14.
    return o.alarmLimits.setAlarmLimits(12.5f, 2.25f, 14.0f, 1.0f, 6.5f, 0.5f, 11.0f, 3.0f);
}
inline const QByteArray AlarmLimitsChanged =
    R"({ "sogHighLimit" : 14, "sogLowLimit" : 1, "speedLevelHigh1" : 6.5, "speedLevelHigh2" : 11, )"
    R"("speedLevelLow1" : 0.5, "speedLevelLow2" : 3, "stwHighLimit" : 12.5, "stwLowLimit" : 2.25 })";

inline bool changeTrip(Owners& o)
{
    return o.trip.setTotalTrip(5678.25f, 12.5f);
}
inline const QByteArray TripChanged = R"({ "totalDistance" : 5678.25, "tripDistance" : 12.5 })";

inline bool changeCalibration(Owners& o)
{
    // According to CalibrationChanged, the arguments land in instalationAngle, STW_offsetAngle,
    // is_STW_offsetOn, pitch, roll, realTemp1, measuredTemp1, realTemp2, measuredTemp2 and
    // satLogAngleOffsetDegrees. The final 1 is stored as stopOnGPS true.
    return o.calib.setCalibration(1.5f, -2.25f, true, 0.5f, -0.75f, 4.0f, 4.5f, 21.0f, 20.5f, 3.25f, 1);
}
inline const QByteArray CalibrationChanged =
    R"({ "STW_offsetAngle" : -2.25, "instalationAngle" : 1.5, "is_STW_offsetOn" : true, "measuredTemp1" : 4.5, )"
    R"("measuredTemp2" : 20.5, "pitch" : 0.5, "realTemp1" : 4, "realTemp2" : 21, "roll" : -0.75, )"
    R"("satLogAngleOffsetDegrees" : 3.25, "stopOnGPS" : true })";

inline bool changeAux(Owners& o)
{
    // All four function names change, but only entry 0 gets a new pin (B5, 37). The other pins,
    // the names and the directions keep their defaults.
    return o.aux.setFunctionNames({QStringLiteral("AlarmOutput"), QStringLiteral("SpeedLimit"),
                                   QStringLiteral("SynchOut"), QStringLiteral("Mute in")}) &&
           o.aux.setPinName(0, QStringLiteral("B5")) && o.aux.setPinNumber(0, 37);
}
inline const QByteArray AuxChanged =
    R"([ { "auxDirection" : 0, "auxName" : "Aux1", "functionName" : "AlarmOutput", "pinName" : "B5", )"
    R"("pinNumber" : 37 }, { "auxDirection" : 0, "auxName" : "Aux2", "functionName" : "SpeedLimit", )"
    R"("pinName" : "A16", "pinNumber" : 16 }, { "auxDirection" : 0, "auxName" : "Aux3", )"
    R"("functionName" : "SynchOut", "pinName" : "A17", "pinNumber" : 17 }, { "auxDirection" : 1, )"
    R"("auxName" : "Aux4", "functionName" : "Mute in", "pinName" : "A21", "pinNumber" : 21 } ])";

inline bool changeAuxHandler(Owners& o)
{
    // pulsesPerMile doubles from 200 to 400, and the pulse output leaves STW.
    return o.auxHandler.setSpeedPulseOutputSTW(false) && o.auxHandler.setPulsesPerMile(400);
}
inline const QByteArray AuxHandlerChanged = R"({ "pulsesPerMile" : 400, "speedPulseOutputSTW" : false })";

// One row per setup file.
struct RecordRow
{
    // This name labels the row in test output, which is how rows print.
    const char* name;
    // The file name below /opt/setup_files/. It can differ from the row name, e.g. TripTotal is
    // stored in total_trip_setup.
    const char* file;
    const OwnerAccess* access;
    bool (*changeAll)(Owners&);
    // The meta-object of the record type that this file holds.
    const QMetaObject* record;
    // The exact file text expected at first start, and below it the text expected after changeAll.
    QByteArray firstStart;
    QByteArray changed;
};

// The row order here differs from the build order in Owners, where AlarmIds comes first.
inline const RecordRow Records[] = {
    {"Rv2", "rv2_setup", &accessOf<&Owners::rv2>, &changeRv2, &RV2_Setup_S::staticMetaObject, Rv2Default,
     Rv2Changed},
    {"Mx44", "mx44_setup", &accessOf<&Owners::mx44>, &changeMx44, &MX44_Setup_S::staticMetaObject,
     Mx44Default, Mx44Changed},
    {"VpK200", "vp_k_200_setup", &accessOf<&Owners::vp>, &changeVp, &VP_K_200_Setup_S::staticMetaObject,
     VpDefault, VpChanged},
    {"AlarmIds", "alarm_ids_setup", &accessOf<&Owners::alarmIds>, &changeAlarmIds,
     &AlarmIDs_Setup_S::staticMetaObject, AlarmIdsDefault, AlarmIdsChanged},
    {"AlarmLimits", "alarm_limits_setup", &accessOf<&Owners::alarmLimits>, &changeAlarmLimits,
     &AlarmLimits_Setup_S::staticMetaObject, AlarmLimitsDefault, AlarmLimitsChanged},
    {"TripTotal", "total_trip_setup", &accessOf<&Owners::trip>, &changeTrip,
     &TripTotal_Setup_s::staticMetaObject, TripDefault, TripChanged},
    {"Calibration", "calibration_coeff", &accessOf<&Owners::calib>, &changeCalibration,
     &calibration_s::staticMetaObject, CalibrationDefault, CalibrationChanged},
    {"AuxTable", "mx44_aux_setup", &accessOf<&Owners::aux>, &changeAux, &MX44_Aux_Setup_S::staticMetaObject,
     AuxDefault, AuxChanged},
    {"AuxHandler", "mx44_aux_handler_setup", &accessOf<&Owners::auxHandler>, &changeAuxHandler,
     &MX44_Aux_Handler_Setup_S::staticMetaObject, AuxHandlerDefault, AuxHandlerChanged},
};

// changeAll is called before ok is tested, so every row runs even after one fails. Swapping the
// operands would let && skip the remaining rows.
inline bool changeEverything(Owners& o)
{
    bool ok = true;
    for (const RecordRow& row : Records)
        ok = row.changeAll(o) && ok;
    return ok;
}
} // namespace setuptest

// A root with one interface (172.16.5.20 on eth0) and its own interface handler.
class SetupRecordsTest : public ::testing::Test
{
protected:
    // The global configuration is reset first, and net.json is written before the handler is
    // built, so readIterfaces sees eth0. /etc/network is the directory of the file that
    // interfacesFile reads.
    SetupRecordsTest()
    {
        SystemConfiguration::reset();
        root.write(QStringLiteral("/sim/net.json"), setuptest::NetJson);
        root.mkdir(QStringLiteral("/etc/network"));
        ip = std::make_unique<IP_handler>(std::make_unique<SandboxNetInterfaceSource>());
        ip->readIterfaces();
    }
    // Resetting again keeps one test's configuration from reaching the next.
    ~SetupRecordsTest() override { SystemConfiguration::reset(); }

    QByteArray setupFile(const QString& name) const { return root.read(setuptest::setupPath(name)); }
    void writeSetupFile(const QString& name, const QByteArray& text) const
    {
        root.write(setuptest::setupPath(name), text);
    }
    // Every file below the root with its contents.
    QMap<QString, QByteArray> everything() const
    {
        // Each entry from allFiles is read with a '/' put in front of it, so the keys are the
        // names exactly as allFiles lists them.
        QMap<QString, QByteArray> files;
        for (const QString& file : root.allFiles())
            files.insert(file, root.read(QLatin1Char('/') + file));
        return files;
    }
    QByteArray interfacesFile() const { return root.read(QStringLiteral("/etc/network/interfaces")); }

    SandboxRoot root;
    // Owners receives this handler as a plain pointer, so the fixture must keep it alive as long
    // as any Owners that uses it.
    std::unique_ptr<IP_handler> ip;
};
