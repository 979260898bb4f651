/*
 * Keeps the main unit's identity record and turns requests into stored values. The single-field
 * setters and the multi-field setters go through the base's setField and setFields, with the Rules
 * below given to the base. Command 10 is decoded into SetupCommandValues by decodeSetupCommand and
 * rebuilt from the record by setupCommandParameters, using the same value positions. m_oldLocalId
 * keeps the local identifier that a change replaced. getDefaults resets fields by level, publishes
 * the identity, writes the file, and for address resets hands the address to the interface.
 */
#include "mx44_setup.h"

#include "ip_handler.h"
#include "logger.h"
#include "multicastgroups.h"
#include "netinterface.h"
#include "nmeafield.h"
#include "resetlevel.h"
#include "systemconfiguration.h"

namespace {
// Pairs each text key of the record with its check; serialNumber and the boolean keys have no
// entry here.
const SetupValueCheck::FieldRule Rules[] = {
    {"ipAddress", &SetupValueCheck::checkIpv4},      {"localID", &SetupValueCheck::checkIdentifier},
    {"group", &SetupValueCheck::checkGroup},         {"alarmID", &SetupValueCheck::checkIdentifier},
    {"unitName", &SetupValueCheck::checkUnitName},   {"hwVersion", &SetupValueCheck::checkShortText},
    {"remoteDDC", &SetupValueCheck::checkShortText},
};
} // namespace

MX44_Setup::MX44_Setup(IP_handler* ipHandler)
    : SetupOwner(FileName, false, false, Rules), m_ipHandler(ipHandler)
{
    // The file is read before m_oldLocalId is taken, so the old identifier starts equal to the
    // stored one rather than empty.
    readSetup();
    m_oldLocalId = getLocalID();
}

IP_handler* MX44_Setup::ipHandler() const
{
    // A null handler given to the constructor means the process-wide instance, looked up on each
    // call rather than kept.
    return m_ipHandler ? m_ipHandler : IP_handler::getInstance();
}

bool MX44_Setup::setIpAddress(const QString& value)
{
    return setField("ipAddress", value);
}

bool MX44_Setup::setLocalID(const QString& value)
{
    // The check comes first so that a refused identifier leaves both the record and m_oldLocalId
    // untouched.
    if (SetupValueCheck::identifier(value).isEmpty())
        return SetupValueCheck::refuse(getFileName(), "localID", value);
    // Taken before the store, because afterwards getLocalID returns the new value.
    m_oldLocalId = getLocalID();
    return setField("localID", value);
}

bool MX44_Setup::setGroup(const QString& value)
{
    return setField("group", value);
}

bool MX44_Setup::setAlarmID(const QString& value)
{
    return setField("alarmID", value);
}

bool MX44_Setup::setUnitName(const QString& value)
{
    return setField("unitName", value);
}

// serialNumber has no entry in Rules.
bool MX44_Setup::setSerialNumber(quint32 value)
{
    return setField("serialNumber", value);
}

bool MX44_Setup::setHwVersion(const QString& value)
{
    return setField("hwVersion", value);
}

bool MX44_Setup::setRemoteDDC(const QString& value)
{
    return setField("remoteDDC", value);
}

bool MX44_Setup::setLowSpeedGPS_Correction(bool value)
{
    return setField("lowSpeedGPS_Correction", value);
}

bool MX44_Setup::setFirstRunLowSpeedGps(bool value)
{
    return setField("firstRunLowSpeedGps", value);
}

bool MX44_Setup::setUpdateModeOn(bool value)
{
    return setField("updateModeOn", value);
}

bool MX44_Setup::setMx44(const QString& ipAddress, const QString& localID, const QString& group,
                         const QString& alarmID, quint32 serialNumber, const QString& hwVersion)
{
    // setFields stores all or none, so the identifier is compared before and after the store.
    // Stored VD0101 and a command giving VD0007 sets m_oldLocalId to VD0101; a refused command or
    // the same identifier leaves it as it was.
    const QString before = getLocalID();
    // true sets the received flag; setConnectionInfo and setUnitNames pass false.
    const bool stored = setFields({{"ipAddress", ipAddress},
                                   {"localID", localID},
                                   {"group", group},
                                   {"alarmID", alarmID},
                                   {"serialNumber", serialNumber},
                                   {"hwVersion", hwVersion}},
                                  true);
    if (getLocalID() != before)
        m_oldLocalId = before;
    return stored;
}

bool MX44_Setup::setMx44(const SetupCommandValues& values)
{
    return setMx44(values.ipAddress, values.localID, values.group, values.alarmID, values.serialNumber,
                   values.hwVersion);
}

bool MX44_Setup::setConnectionInfo(const QString& ipAddress, const QString& localID, const QString& unitName,
                                   const QString& group)
{
    const QString before = getLocalID();
    const bool stored = setFields(
        {{"ipAddress", ipAddress}, {"localID", localID}, {"unitName", unitName}, {"group", group}}, false);
    if (getLocalID() != before)
        m_oldLocalId = before;
    return stored;
}

bool MX44_Setup::setUnitNames(const QString& unitName, const std::optional<QString>& remoteDDC,
                              std::optional<bool> lowSpeedGpsCorrection)
{
    // unitName is always stored; the optional values join the same all-or-none store only when
    // present, so an absent one keeps its stored value.
    QList<std::pair<const char*, QVariant>> values{{"unitName", unitName}};
    if (remoteDDC)
        values.append({"remoteDDC", *remoteDDC});
    if (lowSpeedGpsCorrection)
        values.append({"lowSpeedGPS_Correction", *lowSpeedGpsCorrection});
    return setFields(values, false);
}

std::optional<MX44_Setup::SetupCommandValues> MX44_Setup::decodeSetupCommand(const QList<int>& p,
                                                                             QString* fault) const
{
    // Length alone picks the table. Exactly 15 values means a three-part software version, which
    // moves the hardware revision from 14/15 to 13/14. Any other length is checked against the
    // 16-entry table.
    const bool shortForm = p.size() == SetupCommandShortLength;
    const std::span<const CommandField> table = shortForm ? std::span<const CommandField>(SetupCommandShort)
                                                          : std::span<const CommandField>(SetupCommand);
    // Empty when the values pass the table's checks; otherwise this is the reason, and nothing
    // below is decoded.
    QString why = CommandTable::check(p, table);
    SetupCommandValues v;
    if (why.isEmpty()) {
        const int hwAt = shortForm ? 13 : 14;
        v.ipAddress = QStringLiteral("%1.%2.%3.%4").arg(p[0]).arg(p[1]).arg(p[2]).arg(p[3]);
        // The command carries only the number; the talker letters come from the stored identifier.
        // Stored VD0101 and p[4] = 7 give "VD7", which is padded to VD0007.
        v.localID = SetupValueCheck::identifier(getLocalID().left(2) + QString::number(p[4]));
        // The group index, checked to 0-7, picks a multicast group name; value() gives an empty
        // string for an index past the list's end.
        v.group = MulticastGroups::names().value(p[PosGroup]);
        // Two letter codes and a number: 65, 83, 101 gives "AS101", padded to AS0101.
        v.alarmID = SetupValueCheck::identifier(QString(QChar(p[6])) + QChar(p[7]) + QString::number(p[8]));
        v.serialNumber = static_cast<quint32>(p[9]);
        // A letter code and a digit: 66, 1 gives "B1".
        v.hwVersion = QString(QChar(p[hwAt])) + QString::number(p[hwAt + 1]);
        // The address is judged only when the identifier is usable, so a single fault is reported.
        if (v.localID.isEmpty())
            why = QStringLiteral("local identifier of talker ") + getLocalID().left(2);
        else
            why = addressFault(v.ipAddress);
    }
    // fault may be null; the reason is then dropped, but nullopt still signals the failure.
    if (!why.isEmpty()) {
        if (fault)
            *fault = why;
        return std::nullopt;
    }
    return v;
}

QList<int> MX44_Setup::setupCommandParameters() const
{
    // Every position is overwritten below except the named serial number at 9.
    QList<int> p = commandParameters(SetupCommand);
    const QStringList octets = getIpAddress().split(QLatin1Char('.'));
    // A stored address that does not have four parts sends all four octets as not available rather
    // than part of an address.
    for (int i = 0; i < 4; ++i)
        p[i] = octets.size() == 4 ? octets[i].toInt() : NMEA_NA_INT;
    bool ok = false;
    // Drops the two talker letters: VD0101 gives 101.
    const int local = getLocalID().mid(2).toInt(&ok);
    p[4] = ok ? local : NMEA_NA_INT;
    // indexOf gives -1 for a group that is not in the list, and that -1 is sent as it is.
    p[PosGroup] = static_cast<int>(MulticastGroups::names().indexOf(getGroup()));
    const QString alarmID = getAlarmID();
    // AS0101 gives 65, 83 and 101; a missing letter or an unreadable number is sent as not
    // available.
    p[6] = alarmID.size() > 0 ? alarmID.at(0).unicode() : NMEA_NA_INT;
    p[7] = alarmID.size() > 1 ? alarmID.at(1).unicode() : NMEA_NA_INT;
    const int alarmNumber = alarmID.mid(2).toInt(&ok);
    p[8] = ok ? alarmNumber : NMEA_NA_INT;
    const QStringList version = getSoftwareVersion().split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i)
        p[10 + i] = i < version.size() ? version[i].toInt() : NMEA_NA_INT;
    const QString hw = getHwVersion();
    const int hwNumber = hw.mid(1).toInt(&ok);
    // Only a letter followed by one readable number goes back as two values: B1 gives 66, 1.
    // Anything else sends 63 in both positions, which lies outside the table's A-Z and 0-9 ranges.
    const bool twoCharacters = hw.size() == 2 && ok;
    p[14] = twoCharacters ? hw.at(0).unicode() : UnknownRevision;
    p[15] = twoCharacters ? hwNumber : UnknownRevision;
    return p;
}

QString MX44_Setup::addressFault(const QString& address) const
{
    // The address is judged against the netmask of the interface it would go on.
    return NetInterface::hostAddressFault(address, ipHandler()->primaryInterface().getNetmask());
}

bool MX44_Setup::changeIpAddress(const QString& text)
{
    const bool existing = text == QLatin1String(UseExisting);
    const QString canonical = SetupValueCheck::ipv4(existing ? getIpAddress() : text);
    if (canonical.isEmpty())
        return SetupValueCheck::refuse(getFileName(), "ipAddress", existing ? getIpAddress() : text);
    IP_handler* handler = ipHandler();
    // When the interface already holds the address, nothing is changed and the network
    // configuration is not rewritten.
    if (handler->primaryInterface().getIpAddress() == canonical)
        return true;
    return handler->changeIpAddress(canonical);
}

bool MX44_Setup::getDefaults(int level)
{
    // An unknown level returns before any field is touched.
    if (!ResetLevel::isKnown(level))
        return SetupValueCheck::refuse(getFileName(), "reset level", level);
    // A newly built record carries the default values from its member initialisers.
    const MX44_Setup_S defaults;
    if (ResetLevel::resetsAddress(level))
        m_record.setIpAddress(defaults.getIpAddress());
    if (ResetLevel::resetsIdentity(level)) {
        m_record.setLocalID(defaults.getLocalID());
        m_record.setGroup(defaults.getGroup());
        m_record.setUnitName(defaults.getUnitName());
        m_record.setRemoteDDC(defaults.getRemoteDDC());
        m_record.setFirstRunLowSpeedGps(defaults.getFirstRunLowSpeedGps());
    }
    // These three are reset at every known level.
    m_record.setAlarmID(defaults.getAlarmID());
    m_record.setHwVersion(defaults.getHwVersion());
    m_record.setLowSpeedGPS_Correction(defaults.getLowSpeedGPS_Correction());
    // Publishing comes before the write, so the sentence identity and the log name follow the
    // reset even if the file cannot be saved.
    publish();
    const bool written = writeSetup();
    // The interface takes the address only after the file has been written; the outcome of that
    // change does not affect the result.
    if (ResetLevel::resetsAddress(level))
        changeIpAddress(QString::fromLatin1(UseExisting));
    return written;
}

bool MX44_Setup::resetToDefault(int level)
{
    return getDefaults(level);
}

void MX44_Setup::applyReadFailureDefaults()
{
    // A record that could not be read is reset as at a first start, which also writes the file.
    getDefaults(ResetLevel::FIRST_START);
}

bool MX44_Setup::applyStartRules()
{
    bool changed = false;
    IP_handler* handler = ipHandler();
    // On a main unit with no working connection, the default interfaces are created and read back
    // first, so the address taken below comes from them.
    if (SystemConfiguration::getSystemType() == SystemConfiguration::MainUnitType &&
        !handler->checkConnection()) {
        handler->createDefaultInterfaces(SystemConfiguration::MainUnitType);
        handler->readIterfaces();
    }
    // primaryInterface() is the second interface on a board whose first has no address.
    // With no address on either, the stored address stays: it is the one to configure.
    const QString configured = SetupValueCheck::ipv4(handler->primaryInterface().getIpAddress());
    if (!configured.isEmpty() && configured != getIpAddress()) {
        m_record.setIpAddress(configured);
        changed = true;
    }
    // 0, the record's default meaning none, is replaced by 99999.
    if (m_record.getSerialNumber() == 0) {
        m_record.setSerialNumber(SerialNumberWhenZero);
        changed = true;
    }
    // One-shot: the correction is switched on once after a first start or an identity reset;
    // what a display chooses afterwards stays.
    if (m_record.getFirstRunLowSpeedGps()) {
        m_record.setFirstRunLowSpeedGps(false);
        m_record.setLowSpeedGPS_Correction(true);
        changed = true;
    }
    return changed;
}

void MX44_Setup::publish()
{
    // Hands the identifier to the system configuration and the name to the logger; getDefaults
    // calls this before writing.
    SystemConfiguration::setMainUnitLocalID(getLocalID());
    Logger::instance()->setUnitName(getUnitName());
}
