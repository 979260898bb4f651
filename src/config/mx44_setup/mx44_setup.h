// Owner of the main unit's identity ("mx44_setup"): its network address, system function
// identifiers, transmission group, name and serial number. The local identifier and the
// unit name are handed on at once to the sentence identity and to the service log.
#pragma once

#include "mx44_setup_s.h"
#include "setupowner.h"

class IP_handler;

// Lives in the main thread as a member of the system setup (as does the interface handler).
class MX44_Setup : public SetupOwner<MX44_Setup_S>
{
public:
    static constexpr const char* FileName = "mx44_setup";
    // Given to changeIpAddress: the address stored in the record.
    static constexpr const char* UseExisting = "UseExisting";
    static constexpr quint32 SerialNumberWhenZero = 99999;
    static constexpr const char* SoftwareVersion = "1.0.14.5";

    // Reads the file (defaults at first start), then takes the address configured on the
    // interface. ipHandler: where the address is read from and changed; the process's
    // handler when null.
    explicit MX44_Setup(IP_handler* ipHandler = nullptr);

    QString getIpAddress() const { return m_record.getIpAddress(); }
    QString getLocalID() const { return m_record.getLocalID(); }
    QString getGroup() const { return m_record.getGroup(); }
    QString getAlarmID() const { return m_record.getAlarmID(); }
    QString getUnitName() const { return m_record.getUnitName(); }
    quint32 getSerialNumber() const { return m_record.getSerialNumber(); }
    QString getHwVersion() const { return m_record.getHwVersion(); }
    QString getRemoteDDC() const { return m_record.getRemoteDDC(); }
    bool getLowSpeedGPS_Correction() const { return m_record.getLowSpeedGPS_Correction(); }
    bool getFirstRunLowSpeedGps() const { return m_record.getFirstRunLowSpeedGps(); }
    bool getUpdateModeOn() const { return m_record.getUpdateModeOn(); }

    // Each setter checks, stores and writes at once; false when the value is refused
    // (record unchanged, logged) or could not be saved. Addresses are four octets 0-255
    // (stored without leading zeros), identifiers two capital letters and four digits
    // (a shorter number is padded: "VD7" is stored as "VD0007"), the group one of the
    // transmission groups, the unit name a plain file name and sentence field, the hardware
    // revision and the dimming setting short sentence texts.
    // The address is only stored: changeIpAddress gives it to the interface.
    bool setIpAddress(const QString& value);
    // Remembers the identifier it replaces (getOldLocalId).
    bool setLocalID(const QString& value);
    bool setGroup(const QString& value);
    bool setAlarmID(const QString& value);
    bool setUnitName(const QString& value);
    bool setSerialNumber(quint32 value);
    bool setHwVersion(const QString& value);
    bool setRemoteDDC(const QString& value);
    bool setLowSpeedGPS_Correction(bool value);
    bool setFirstRunLowSpeedGps(bool value);
    bool setUpdateModeOn(bool value);

    // The main-unit setup command's values: all checked first, then all stored (received
    // flag set, one write) or none. The address is only stored, as by setIpAddress.
    bool setMx44(const QString& ipAddress, const QString& localID, const QString& group,
                 const QString& alarmID, quint32 serialNumber, const QString& hwVersion);

    // Gives the unit's interface the address (or, for "UseExisting", the record's address)
    // with its default gateway and saves the network configuration, when it differs from the
    // interface's current address. A malformed address is refused before it reaches the
    // network configuration. True when the interface holds the address afterwards.
    bool changeIpAddress(const QString& text);

    QString getOldLocalId() const { return m_oldLocalId; }
    QString getSoftwareVersion() const { return m_softwareVersion; }
    QString getSystemType() const { return m_systemType; }

    // Level 0 and 1: alert destination, hardware revision, low-speed GPS correction. Level 2
    // and 7 add identifier, group, name, dimming and the first-run marker; level 2 also the
    // address, which the interface then takes. The serial number and the update mode are
    // never reset. False (nothing changed) for a level that does not exist.
    bool getDefaults(int level);
    // What a reset of that level does to this record (the same as getDefaults).
    bool resetToDefault(int level);

protected:
    void applyReadFailureDefaults() override;
    bool applyStartRules() override;
    void publish() override;

private:
    IP_handler* ipHandler() const;

    IP_handler* const m_ipHandler;
    QString m_oldLocalId;
    const QString m_softwareVersion = QString::fromLatin1(SoftwareVersion);
    const QString m_systemType = QStringLiteral("MX_44");
};
