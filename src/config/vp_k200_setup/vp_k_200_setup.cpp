/*
 * Keeps the display-unit record. The rule table pairs field names with value checks, and each
 * setter hands one field by name to setField, which checks, stores and writes it. setVpK200 sets
 * the display's values in one setFields call and also clears standby with fixed levels. Resets
 * rebuild the record from a fresh VP_K_200_Setup_S, carry over what the level keeps, then publish
 * and write. A serial number of zero becomes 99999 through the start rules, and publish hands the
 * local and paired identifiers to SystemConfiguration.
 */
#include "vp_k_200_setup.h"

#include "resetlevel.h"
#include "systemconfiguration.h"

namespace {
// Depth and speed units accept 0, 1 or 2; any other number, such as 3 or -1, is refused. An
// accepted value is returned as given.
std::optional<QVariant> checkUnitIndex(const QVariant& value)
{
    const int n = value.toInt();
    if (n >= 0 && n <= 2)
        return value;
    return std::nullopt;
}

// The two menu flags, configParallelSystems and systemInStandby have no entry in this table.
const SetupValueCheck::FieldRule Rules[] = {
    {"screenOrientation", &SetupValueCheck::checkNumber},
    {"systemType", &SetupValueCheck::checkNumber},
    {"ipAddress", &SetupValueCheck::checkIpv4},
    {"localID", &SetupValueCheck::checkIdentifier},
    {"pairedID", &SetupValueCheck::checkIdentifier},
    {"group", &SetupValueCheck::checkGroup},
    {"remoteDimmDdc", &SetupValueCheck::checkShortText},
    {"seccondSystemType", &SetupValueCheck::checkNumber},
    {"thirdSystemType", &SetupValueCheck::checkNumber},
    {"softwareUpdate", &SetupValueCheck::checkText},
    {"vesselIndex", &SetupValueCheck::checkNumber},
    {"unitsDepth", &checkUnitIndex},
    {"unitsSpeed", &checkUnitIndex},
    {"unitName", &SetupValueCheck::checkUnitName},
    {"serialNumber", &SetupValueCheck::checkNonNegative},
    {"standbyBrightnessLevel", &SetupValueCheck::checkNumber},
    {"standbyColorLevel", &SetupValueCheck::checkNumber},
};

// The vessel index before the file is read differs from its default.
constexpr int DefaultVesselIndex = 3;
} // namespace

// readSetup runs in the constructor, so the record is loaded before any getter can be used.
VP_K_200_Setup::VP_K_200_Setup() : SetupOwner(FileName, false, false, Rules)
{
    readSetup();
}

bool VP_K_200_Setup::setScreenOrientation(int value)
{
    return setField("screenOrientation", value);
}

bool VP_K_200_Setup::setSystemType(int value)
{
    return setField("systemType", value);
}

bool VP_K_200_Setup::setIpAddress(const QString& value)
{
    return setField("ipAddress", value);
}

bool VP_K_200_Setup::setLocalID(const QString& value)
{
    return setField("localID", value);
}

bool VP_K_200_Setup::setPairedID(const QString& value)
{
    return setField("pairedID", value);
}

bool VP_K_200_Setup::setGroup(const QString& value)
{
    return setField("group", value);
}

bool VP_K_200_Setup::setRemoteDimmDdc(const QString& value)
{
    return setField("remoteDimmDdc", value);
}

bool VP_K_200_Setup::setSeccondSystemType(int value)
{
    return setField("seccondSystemType", value);
}

// The key must match the one written by setVpK200, or the two would address different fields in
// the file.
bool VP_K_200_Setup::setSeccondystemMenu(bool value)
{
    return setField("seccondystemMenu", value);
}

bool VP_K_200_Setup::setThirdSystemType(int value)
{
    return setField("thirdSystemType", value);
}

bool VP_K_200_Setup::setThirdSystemMenu(bool value)
{
    return setField("thirdSystemMenu", value);
}

bool VP_K_200_Setup::setSoftwareUpdate(const QString& value)
{
    return setField("softwareUpdate", value);
}

bool VP_K_200_Setup::setVesselIndex(int value)
{
    return setField("vesselIndex", value);
}

bool VP_K_200_Setup::setUnitsDepth(int value)
{
    return setField("unitsDepth", value);
}

bool VP_K_200_Setup::setUnitsSpeed(int value)
{
    return setField("unitsSpeed", value);
}

bool VP_K_200_Setup::setUnitName(const QString& value)
{
    return setField("unitName", value);
}

bool VP_K_200_Setup::setSerialNumber(int value)
{
    return setField("serialNumber", value);
}

bool VP_K_200_Setup::setConfigParallelSystems(bool value)
{
    return setField("configParallelSystems", value);
}

bool VP_K_200_Setup::setSystemInStandby(bool value)
{
    return setField("systemInStandby", value);
}

bool VP_K_200_Setup::setStandbyBrightnessLevel(int value)
{
    return setField("standbyBrightnessLevel", value);
}

bool VP_K_200_Setup::setStandbyColorLevel(int value)
{
    return setField("standbyColorLevel", value);
}

QString VP_K_200_Setup::getUnitsDepthString() const
{
    // Any number other than 1 and 2, including 0, gives "m".
    switch (getUnitsDepth()) {
    case 1:
        return QStringLiteral("ftm");
    case 2:
        return QStringLiteral("ft");
    default:
        return QStringLiteral("m");
    }
}

QString VP_K_200_Setup::getUnitsSpeedString() const
{
    // Any number other than 1 and 2, including 0, gives "kn".
    switch (getUnitsSpeed()) {
    case 1:
        return QStringLiteral("mps");
    case 2:
        return QStringLiteral("miph");
    default:
        return QStringLiteral("kn");
    }
}

bool VP_K_200_Setup::setVpK200(int screenOrientation, int systemType, const QString& ipAddress,
                               const QString& localID, const QString& pairedID, const QString& group,
                               const QString& remoteDimmDdc, int seccondSystemType, bool seccondystemMenu,
                               int thirdSystemType, bool thirdSystemMenu, const QString& softwareUpdate,
                               int vesselIndex, int unitsDepth, int unitsSpeed)
{
    // The trailing true is the received flag. Since all values are checked before any is stored,
    // one refused value (for example unitsDepth 3) leaves every field unchanged.
    return setFields({{"screenOrientation", screenOrientation},
                      {"systemType", systemType},
                      {"ipAddress", ipAddress},
                      {"localID", localID},
                      {"pairedID", pairedID},
                      {"group", group},
                      {"remoteDimmDdc", remoteDimmDdc},
                      {"seccondSystemType", seccondSystemType},
                      {"seccondystemMenu", seccondystemMenu},
                      {"thirdSystemType", thirdSystemType},
                      {"thirdSystemMenu", thirdSystemMenu},
                      {"softwareUpdate", softwareUpdate},
                      {"vesselIndex", vesselIndex},
                      {"unitsDepth", unitsDepth},
                      {"unitsSpeed", unitsSpeed},
                      {"systemInStandby", false},
                      {"standbyBrightnessLevel", StandbyBrightnessLevel},
                      {"standbyColorLevel", StandbyColorLevel}},
                     true);
}

bool VP_K_200_Setup::getDefaults(int level)
{
    // An unknown level returns refuse's result before anything changes.
    if (!ResetLevel::isKnown(level))
        return SetupValueCheck::refuse(getFileName(), "reset level", level);
    // Starts from the record type's own defaults and copies back what the level keeps. The vessel
    // index is set explicitly because the type's default differs from 3.
    VP_K_200_Setup_S defaults;
    defaults.setVesselIndex(DefaultVesselIndex);
    // With level 7, for example, the address is carried over while the identifiers and group come
    // from the defaults, as the header's reset table gives.
    if (!ResetLevel::resetsAddress(level))
        defaults.setIpAddress(getIpAddress());
    if (!ResetLevel::resetsIdentity(level)) {
        defaults.setLocalID(getLocalID());
        defaults.setPairedID(getPairedID());
        defaults.setGroup(getGroup());
    }
    // The serial number, standby levels and the unstored update mode survive every level.
    defaults.setSerialNumber(getSerialNumber());
    defaults.setStandbyBrightnessLevel(getStandbyBrightnessLevel());
    defaults.setStandbyColorLevel(getStandbyColorLevel());
    defaults.setUpdateModeOn(getUpdateModeOn());
    // The whole record is replaced and published before the write, so the identifiers reach
    // SystemConfiguration even when the write fails; the result is the write's.
    m_record = defaults;
    publish();
    return writeSetup();
}

bool VP_K_200_Setup::resetToDefault(int level)
{
    if (!ResetLevel::isKnown(level))
        return SetupValueCheck::refuse(getFileName(), "reset level", level);
    // Every known level other than FIRST_START succeeds without touching the record.
    if (level != ResetLevel::FIRST_START)
        return true;
    return getDefaults(level);
}

void VP_K_200_Setup::applyReadFailureDefaults()
{
    // A failed read is treated like a first start.
    getDefaults(ResetLevel::FIRST_START);
}

bool VP_K_200_Setup::applyStartRules()
{
    // Only a stored 0 changes: it becomes 99999, the same number the USB code treats as never set,
    // and true is returned. A value such as 12345 stays, and false is returned.
    if (m_record.getSerialNumber() != 0)
        return false;
    m_record.setSerialNumber(SerialNumberWhenZero);
    return true;
}

void VP_K_200_Setup::publish()
{
    // Only the two identifiers are handed on; the group and address stay in this record.
    SystemConfiguration::setDisplayLocalID(getLocalID());
    SystemConfiguration::setPairedID(getPairedID());
}
